#pragma once
// Runs a handler on the receiver's thread when a future finishes, for as long as the receiver
// lives. QFutureWatcher is used rather than QFuture::then(context, …): with the latter, a worker
// that finishes while the receiver is being destroyed posts to a dead object (a screen closed
// during a decode crashed the program at random). Every result that reaches a QObject takes this
// road.

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <type_traits>
#include <utility>

namespace lumetra {

// handler(QFuture<T>) sees the finished future: a result, a failure (waitForFinished
// rethrows it) or a cancel.
template <typename T, typename Handler>
void whenSettled(QObject *receiver, QFuture<T> future, Handler handler)
{
    auto *watcher = new QFutureWatcher<T>(receiver);
    QObject::connect(watcher, &QFutureWatcherBase::finished, receiver,
                     [watcher, handler = std::move(handler)]() mutable {
                         watcher->deleteLater();
                         handler(watcher->future());
                     });
    watcher->setFuture(std::move(future));
}

// handler(result), or handler() for QFuture<void>; for futures that do not fail.
template <typename T, typename Handler>
void whenFinished(QObject *receiver, QFuture<T> future, Handler handler)
{
    whenSettled(receiver, std::move(future), [handler = std::move(handler)](const QFuture<T> &done) mutable {
        if constexpr (std::is_void_v<T>)
            handler();
        else
            handler(done.result());
    });
}

} // namespace lumetra
