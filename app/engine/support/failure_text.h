#pragma once
// The one-line reason a piece of background work failed. QtConcurrent hands on an exception that
// is not a QException wrapped in QUnhandledException, whose own text says nothing: the original
// is unwrapped first.

#include <QException>
#include <QFuture>
#include <QString>
#include <exception>
#include <optional>

namespace lumetra {

inline QString failureText(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const QUnhandledException &wrapped) {
        if (wrapped.exception())
            return failureText(wrapped.exception());
    } catch (const std::exception &failure) {
        return QString::fromUtf8(failure.what());
    } catch (...) {
    }
    return QStringLiteral("unknown error");
}

// The reason the settled future failed, or nullopt when it did not fail (a result or a cancel).
template <typename T>
std::optional<QString> failureOf(const QFuture<T> &settled)
{
    try {
        QFuture<T>(settled).waitForFinished();
    } catch (...) {
        return failureText(std::current_exception());
    }
    return std::nullopt;
}

} // namespace lumetra
