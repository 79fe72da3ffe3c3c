// The mixer's conversions between the player's 0-127 values, slider positions, decibels and
// linear gains, with the clamps that keep a value sent to the player from wrapping.

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mixer/mixer_units.h"

namespace units = vesk::qt::mixer_units;

namespace {

// One conversion with its expected result. Integer results widen to double, so a single table
// covers every function, and the default tolerance of 0 demands an exact match.
struct Conversion {
    std::string name;
    std::function<double()> convert;
    double expected;
    double tolerance = 0.0;
};

TEST(MixerUnits, ConvertBetweenPlayerAndView)
{
    // NaN compares false with everything, so a plain range check can let it through. The table
    // expects finite results instead: 0 when it is sent as a volume, -15 dB when it is read as a
    // stored gain.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Values for the player are truncated and held to 0-127: view pan 0 gives 63.5 and so 63, and
    // pan 3 gives 127. The volumes fit 127 * sqrt(gain): at -80 dB the gain is 0.0001, its root
    // 0.01, and 1.27 becomes 1; at -15 dB 53.6 becomes 53. Slider positions follow exp(dB / 25),
    // so -6 dB is exp(-0.24) = 0.7866. ClickDbFromStoredGain does not cap loud gains, as 10 stays
    // +20 dB; PlayerVolumeFromDb holds them at 127. A tempo slider at -50 means a scale of 1 - 0.5
    // = 0.5.
    const std::vector<Conversion> cases = {
        {"player pan 0", [] { return units::ViewPanFromPlayer(0); }, -1.0},
        {"player pan 127", [] { return units::ViewPanFromPlayer(127); }, 1.0, 1e-6},
        {"player pan 64", [] { return units::ViewPanFromPlayer(64); }, 0.0079, 1e-4},
        {"view pan centre", [] { return units::PlayerPanFromView(0.0); }, 63},
        {"view pan left", [] { return units::PlayerPanFromView(-1.0); }, 0},
        {"view pan right", [] { return units::PlayerPanFromView(1.0); }, 127},
        {"view pan beyond left", [] { return units::PlayerPanFromView(-3.0); }, 0},
        {"view pan beyond right", [] { return units::PlayerPanFromView(3.0); }, 127},
        {"player volume 127", [] { return units::SliderPositionFromPlayerVolume(127); }, 1.0, 1e-6},
        {"player volume 64", [] { return units::SliderPositionFromPlayerVolume(64); }, 0.6208, 1e-4},
        {"player volume 0", [] { return units::SliderPositionFromPlayerVolume(0); }, 0.0},
        {"gain at -80 dB", [] { return units::PlayerVolumeFromLinearGain(0.0001); }, 1},
        {"gain at -6 dB", [] { return units::PlayerVolumeFromLinearGain(std::pow(10.0, -6.0 / 20)); }, 89},
        {"gain at 0 dB", [] { return units::PlayerVolumeFromLinearGain(1.0); }, 127},
        {"gain 0", [] { return units::PlayerVolumeFromLinearGain(0.0); }, 0},
        {"gain above 0 dB", [] { return units::PlayerVolumeFromLinearGain(4.0); }, 127},
        {"click -15 dB", [] { return units::PlayerVolumeFromDb(-15.0); }, 53},
        {"click 0 dB", [] { return units::PlayerVolumeFromDb(0.0); }, 127},
        {"click +20 dB is held", [] { return units::PlayerVolumeFromDb(20.0); }, 127},
        {"click NaN", [nan] { return units::PlayerVolumeFromDb(nan); }, 0},
        {"click gain at -15 dB", [] { return units::LinearGainFromDb(-15.0); }, 0.1778, 1e-4},
        {"stored click gain 1", [] { return units::ClickDbFromStoredGain(1.0); }, 0.0},
        {"stored click gain 10", [] { return units::ClickDbFromStoredGain(10.0); }, 20.0, 1e-9},
        {"stored click gain 0", [] { return units::ClickDbFromStoredGain(0.0); }, -15.0},
        {"stored click gain -1", [] { return units::ClickDbFromStoredGain(-1.0); }, -15.0},
        {"stored click gain NaN", [nan] { return units::ClickDbFromStoredGain(nan); }, -15.0},
        {"stored click gain infinite", [inf] { return units::ClickDbFromStoredGain(inf); }, -15.0},
        {"slider at 0 dB", [] { return units::SliderPositionFromDb(0.0); }, 1.0},
        {"slider at -6 dB", [] { return units::SliderPositionFromDb(-6.0); }, 0.7866, 1e-4},
        {"tempo -50%", [] { return units::TempoScaleFromSlider(-50); }, 0.5, 1e-12},
        {"tempo +50%", [] { return units::TempoScaleFromSlider(50); }, 1.5, 1e-12},
        {"transpose -6", [] { return units::SemitonesFromSlider(-6.0); }, -6},
        {"transpose -2.7 truncates", [] { return units::SemitonesFromSlider(-2.7); }, -2},
    };
    // EXPECT_NEAR also fails on a NaN result, as its difference is never within the tolerance. The
    // loop carries on after a failure, and the name tells which row it was.
    for (const Conversion& c : cases)
        EXPECT_NEAR(c.convert(), c.expected, c.tolerance) << c.name;
}

} // namespace
