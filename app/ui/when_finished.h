#pragma once
// Runs a handler on the UI thread when a future from a worker finishes, for as long as the
// receiver lives. QFutureWatcher is used rather than QFuture::then(context, …): with the latter, a
// worker that finishes while the receiver is being destroyed posts to a dead object (a screen
// closed during a decode crashed the program at random).

#include <QFutureWatcher>
#include <QObject>
#include <utility>

namespace lumetra {

template <typename T, typename Handler>
void whenFinished(QObject *receiver, QFuture<T> future, Handler handler)
{
    auto *watcher = new QFutureWatcher<T>(receiver);
    QObject::connect(watcher, &QFutureWatcherBase::finished, receiver,
                     [watcher, handler = std::move(handler)]() mutable {
                         watcher->deleteLater();
                         if constexpr (std::is_void_v<T>)
                             handler();
                         else
                             handler(watcher->future().result());
                     });
    watcher->setFuture(std::move(future));
}

} // namespace lumetra
