#pragma once
// What the window service tells its observers.

namespace lumetra {

class WindowListener {
public:
    virtual ~WindowListener() = default;
    virtual void onWindowClose() {}      // a close request while closing is prevented
    virtual void onWindowMaximize() {}   // the window became maximised
    virtual void onWindowUnmaximize() {} // the window left the maximised state
    virtual void onWindowRestore() {}    // the window came back from the task bar
};

} // namespace lumetra
