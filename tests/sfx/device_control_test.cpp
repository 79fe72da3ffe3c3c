#include "sfx/device_control_win32.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using vesk::audio::AudioDevice;
using vesk::audio::DeviceControlWin32;

class DeviceControlTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        vesk::audio::ClearFakeOutputDevicesForTesting();
        ::unsetenv("VESK_FAKE_AUDIO_OUTPUTS");
    }

    std::vector<AudioDevice> Devices() { return DeviceControlWin32().GetOutputDevices(); }
};

TEST_F(DeviceControlTest, WithoutFakesThereIsOneDefaultOutput)
{
    ::unsetenv("VESK_FAKE_AUDIO_OUTPUTS");
    EXPECT_EQ(Devices(), (std::vector<AudioDevice>{{"Default Output", "default"}}));
}

TEST_F(DeviceControlTest, EnvironmentListIsParsedInOrderSkippingBadEntries)
{
    ::setenv("VESK_FAKE_AUDIO_OUTPUTS", "hw:1=USB Interface;broken;=No Id;hw:0=Built-in;x=(default);", 1);
    EXPECT_EQ(Devices(), (std::vector<AudioDevice>{{"USB Interface", "hw:1"}, {"Built-in", "hw:0"}}));
}

TEST_F(DeviceControlTest, TestingListWinsOverTheEnvironmentUntilCleared)
{
    ::setenv("VESK_FAKE_AUDIO_OUTPUTS", "env=From Environment", 1);
    vesk::audio::SetFakeOutputDevicesForTesting({{"Stage Left", "sl"}, {"Stage Right", "sr"}});
    EXPECT_EQ(Devices(), (std::vector<AudioDevice>{{"Stage Left", "sl"}, {"Stage Right", "sr"}}));

    vesk::audio::SetFakeOutputDevicesForTesting({});
    EXPECT_TRUE(Devices().empty());

    vesk::audio::ClearFakeOutputDevicesForTesting();
    EXPECT_EQ(Devices(), (std::vector<AudioDevice>{{"From Environment", "env"}}));
}

}  // namespace
