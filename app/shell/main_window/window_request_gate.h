#pragma once

// The requests of a window that wait in a local event loop. While one runs, the window's other
// requests are to be ignored, and a close it asks for is put off until the request is over: the
// window's controller must outlive its request, since a deferred deletion asked for inside the
// local event loop would happen inside that loop.

#include <functional>

namespace vesk::qt {

class WindowRequestGate {
public:
    bool IsBusy() const { return busy_; }

    // Runs the request; an exception passes on once the gate is open again. Returns false when
    // the window asked to close meanwhile: `release` then ran once the request was over.
    bool Run(const std::function<void()>& request, const std::function<void()>& release);

    // The window asks to close: true when it may be released now; otherwise it is released when
    // the running request is over.
    bool AskToClose();

    // The window was released: a close put off is forgotten.
    void Forget();

private:
    bool Finish_(const std::function<void()>& release);

    bool busy_ = false;
    bool closePending_ = false;
};

} // namespace vesk::qt
