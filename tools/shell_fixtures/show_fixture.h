#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform_testing/show_builder.h"
#include "platform_testing/temp_folder.h"

class Interface;

namespace vesk {
class PlayerOscCallback;
}

namespace vesk::shell_test {

// Two songs of four bars at 480 ticks a quarter, with a marker in song 1 and a score page each.
fixtures::ShowBuilder TwoSongShow();

// The product's player interface over a folder, on a manual clock with its MIDI recorded, so no
// test touches a MIDI port or runs a playback thread. Its OSC cues go to `osc` (none when null).
std::unique_ptr<Interface> OpenProductInterface(const std::string& showFolder,
                                                const std::string& settingsFolder,
                                                std::shared_ptr<PlayerOscCallback> osc = nullptr);

// A valid JPEG of 4x4 pixels, as album art.
std::vector<uint8_t> SmallJpeg();

// A show folder written from a builder.
class ShowFolder {
public:
    explicit ShowFolder(const fixtures::ShowBuilder& builder = TwoSongShow());
    const std::string& Path() const { return folder_.Path(); }

private:
    fixtures::TempFolder folder_;
};

} // namespace vesk::shell_test
