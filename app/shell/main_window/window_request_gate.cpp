/*
 * Two flags hold the gate's state. Run raises busy_ around the request, AskToClose notes a refused
 * close in closePending_, and Finish_ lowers both before it calls release, so release finds the
 * gate open.
 */
#include "main_window/window_request_gate.h"

namespace vesk::qt {

bool WindowRequestGate::Run(const std::function<void()>& request, const std::function<void()>& release)
{
    busy_ = true;
    try {
        request();
    } catch (...) {
        Finish_(release);
        throw;
    }
    return Finish_(release);
}

bool WindowRequestGate::AskToClose()
{
    if (!busy_)
        return true;
    closePending_ = true;
    return false;
}

void WindowRequestGate::Forget()
{
    closePending_ = false;
}

bool WindowRequestGate::Finish_(const std::function<void()>& release)
{
    busy_ = false;
    if (!closePending_)
        return true;
    closePending_ = false;
    release();
    return false;
}

} // namespace vesk::qt
