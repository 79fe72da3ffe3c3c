#pragma once

#include <string>

#include <sys/types.h>

namespace vesk::fixtures {

// A private X server (Xvfb) with one screen of 1600x900, made the display of this process and of
// the processes it starts (DISPLAY, and QT_QPA_PLATFORM=xcb) while the object lives.
class VirtualScreen {
public:
    VirtualScreen();
    ~VirtualScreen();
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;

    // False when Xvfb is missing or named no display within five seconds.
    bool Running() const { return !display_.empty(); }
    const std::string& Display() const { return display_; }

private:
    pid_t pid_ = 0;
    std::string display_;
};

} // namespace vesk::fixtures
