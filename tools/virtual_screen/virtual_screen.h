#pragma once

#include <optional>
#include <string>

#include "platform_testing/tied_process.h"

namespace vesk::fixtures {

// A private X server (Xvfb) with one screen of 1600x900, made the display of this process and of
// the processes it starts (DISPLAY, and QT_QPA_PLATFORM=xcb) while the object lives. It ends with
// this process however that ends (a TiedProcess): make it on the main thread.
class VirtualScreen {
public:
    VirtualScreen();
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;

    // False when Xvfb is not installed.
    bool Installed() const { return installed_; }
    // False when Xvfb is not installed, ended, or named no display within 30 seconds.
    bool Running() const { return !display_.empty(); }
    const std::string& Display() const { return display_; }

private:
    bool installed_ = true;
    std::optional<TiedProcess> process_;
    std::string display_;
};

} // namespace vesk::fixtures
