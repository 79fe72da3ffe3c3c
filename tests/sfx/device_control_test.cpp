/*
 * Checks where the list of output devices comes from and how its entries are filtered. A list
 * injected by a test comes first, then the one in the environment variable, then the machine's
 * own. The conversion from ALSA hints is tested as a plain function, without a sound card. Both
 * the injected list and the variable belong to the whole process, so the fixture clears them after
 * each of its tests.
 */
#include "sfx/device_control_win32.h"
#include "sfx/output_device_hints.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using vesk::audio::AudioDevice;
using vesk::audio::DeviceControlWin32;
using vesk::audio::DeviceHint;

class DeviceControlTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        vesk::audio::ClearFakeOutputDevicesForTesting();
        ::unsetenv("VESK_FAKE_AUDIO_OUTPUTS");
    }

    // A new control for each call, so the result reflects the sources as they are at that moment.
    std::vector<AudioDevice> Devices() { return DeviceControlWin32().GetOutputDevices(); }
};

// The machine's own list, whatever it holds (none without a sound card), comes without an error.
TEST_F(DeviceControlTest, WithoutFakesTheMachinesOutputsAreListed)
{
    ::unsetenv("VESK_FAKE_AUDIO_OUTPUTS");
    std::vector<AudioDevice> devices;
    // The list is declared outside the macro so that it can still be examined after the check.
    ASSERT_NO_THROW(devices = Devices());
    for (const AudioDevice& device : devices) {
        EXPECT_FALSE(device.id.empty());
        EXPECT_FALSE(device.name.empty());
        // The audio settings window uses this text for its own first entry, so no device may bear
        // it.
        EXPECT_NE(device.name, "(default)");
    }
}

TEST(OutputDeviceHintsTest, OutputsAreTakenInOrderWithTheirDescriptionAsName)
{
    const std::optional<std::string> none;
    // Each hint is an id, a description and a direction. A missing direction counts as an output,
    // while "Input" and the "null" device are left out. So are hints whose id is missing or empty,
    // and the one described as "(default)".
    const std::vector<DeviceHint> hints{
        {"default", "Default ALSA Output (currently PipeWire Media Server)", none},
        {"hw:CARD=PCH,DEV=0", "HDA Intel PCH, ALC3246 Analog\nDirect hardware device without conversions",
         none},
        {"dsnoop:CARD=PCH,DEV=0", "HDA Intel PCH\nDirect sample snooping device", "Input"},
        {"front:CARD=USB,DEV=0", "USB Audio\nFront output / input\n", "Output"},
        {"null", "Discard all samples (playback) or generate zero samples (capture)", none},
        {"plughw:CARD=PCH,DEV=3", "", none},
        {none, "No name", none},
        {"", "Empty name", none},
        {"sysdefault", "(default)", none},
    };
    // Here the name comes first, then the id. Line breaks within a description become ", " and the
    // one at its end goes; an empty description is replaced by the id.
    const std::vector<AudioDevice> expected{
        {"Default ALSA Output (currently PipeWire Media Server)", "default"},
        {"HDA Intel PCH, ALC3246 Analog, Direct hardware device without conversions", "hw:CARD=PCH,DEV=0"},
        {"USB Audio, Front output / input", "front:CARD=USB,DEV=0"},
        {"plughw:CARD=PCH,DEV=3", "plughw:CARD=PCH,DEV=3"},
    };
    EXPECT_EQ(vesk::audio::OutputDevicesFromHints(hints), expected);
}

TEST_F(DeviceControlTest, EnvironmentListIsParsedInOrderSkippingBadEntries)
{
    ::setenv("VESK_FAKE_AUDIO_OUTPUTS", "hw:1=USB Interface;broken;=No Id;hw:0=Built-in;x=(default);", 1);
    // The id stands before the equals sign and the name after it. Dropped are the entry without
    // the sign, the one with an empty id and the one named "(default)"; the closing semicolon adds
    // no entry.
    EXPECT_EQ(Devices(), (std::vector<AudioDevice>{{"USB Interface", "hw:1"}, {"Built-in", "hw:0"}}));
}

TEST_F(DeviceControlTest, TestingListWinsOverTheEnvironmentUntilCleared)
{
    ::setenv("VESK_FAKE_AUDIO_OUTPUTS", "env=From Environment", 1);
    vesk::audio::SetFakeOutputDevicesForTesting({{"Stage Left", "sl"}, {"Stage Right", "sr"}});
    EXPECT_EQ(Devices(), (std::vector<AudioDevice>{{"Stage Left", "sl"}, {"Stage Right", "sr"}}));

    // An injected list that is empty still counts as a list: the result is no devices, not those
    // of the environment.
    vesk::audio::SetFakeOutputDevicesForTesting({});
    EXPECT_TRUE(Devices().empty());

    vesk::audio::ClearFakeOutputDevicesForTesting();
    EXPECT_EQ(Devices(), (std::vector<AudioDevice>{{"From Environment", "env"}}));
}

} // namespace
