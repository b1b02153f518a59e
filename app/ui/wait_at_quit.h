#pragma once
// Background pools that the application waits for when it quits. Screens never wait for their
// decodes when they close, but a decode still running while the program's libraries unload
// crashes it on exit; queued work is dropped and the running one finishes first.

class QThreadPool;

namespace lumetra {

void waitAtQuit(QThreadPool *pool);

} // namespace lumetra
