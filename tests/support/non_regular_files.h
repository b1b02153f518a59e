#pragma once
// Paths that are not regular files, for the tests of what reads and writes files.

#include <QString>
#include <chrono>
#include <functional>
#include <future>
#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumetra::test {

inline bool makeFifo(const QString &path) { return ::mkfifo(path.toLocal8Bit().constData(), 0600) == 0; }

inline bool isFifo(const QString &path)
{
    struct stat info {};
    return ::lstat(path.toLocal8Bit().constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}

// Runs action, which must not block on the FIFO at fifoPath. If it is still running after a few
// seconds, the FIFO is opened for writing and closed, which ends the blocked read, and the test
// fails instead of hanging.
inline void expectNoBlockOnFifo(const QString &fifoPath, const std::function<void()> &action)
{
    auto running = std::async(std::launch::async, action);
    if (running.wait_for(std::chrono::seconds(5)) == std::future_status::ready) {
        running.get();
        return;
    }
    ADD_FAILURE() << "blocked on the FIFO " << fifoPath.toStdString();
    for (int attempt = 0; attempt < 100 && running.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready;
         ++attempt) {
        const int fd = ::open(fifoPath.toLocal8Bit().constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    }
    running.wait();
}

} // namespace lumetra::test
#endif
