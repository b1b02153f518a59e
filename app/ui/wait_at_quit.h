#pragma once
// Background pools that the application waits for when it quits. Screens never wait for their
// decodes when they close, but a decode still running while the program's libraries unload
// crashes it on exit; queued work is dropped and the running one finishes first.

#include <QThread>

class QThreadPool;

namespace lumetra {

void waitAtQuit(QThreadPool *pool);

// A pool of its own for one kind of background work, waited for at quit; it lives for the run.
QThreadPool *newPoolWaitedAtQuit(int threads, QThread::Priority priority = QThread::InheritPriority);

} // namespace lumetra
