/*
 * Converts between MIDI levels, decibels, linear gains and slider positions with plain functions
 * that keep no state. MIDI values for the player pass through MidiValue, which truncates and
 * limits them.
 */
#include "mixer/mixer_units.h"

#include <algorithm>
#include <cmath>

namespace vesk::qt::mixer_units {

namespace {

constexpr double maxMidiValue = 127.0;
constexpr double volumePerDb = 0.0575;
constexpr double sliderDbScale = 25.0;

// Truncated toward zero and held to 0-127; NaN gives 0.
uint8_t MidiValue(double value)
{
    // Negated so that NaN, which fails this comparison, also gives 0.
    if (!(value > 0.0))
        return 0;
    return static_cast<uint8_t>(std::min(maxMidiValue, std::trunc(value)));
}

double DbFromLinearGain(double gain)
{
    return 20.0 * std::log10(gain);
}

} // namespace

float ViewPanFromPlayer(uint8_t pan)
{
    return static_cast<float>(2.0 * (pan / maxMidiValue) - 1.0);
}

uint8_t PlayerPanFromView(double pan)
{
    // The centre, 0.0, gives 63.5, truncated to 63.
    return MidiValue((pan + 1.0) * 0.5 * maxMidiValue);
}

float SliderPositionFromPlayerVolume(uint8_t volume)
{
    // 127 gives 1.0, 64 gives about 0.62, and 0 gives log(0), minus infinity, and so 0.
    return static_cast<float>(std::exp(std::log(volume / maxMidiValue) / volumePerDb / sliderDbScale));
}

uint8_t PlayerVolumeFromLinearGain(double gain)
{
    return PlayerVolumeFromDb(DbFromLinearGain(gain));
}

uint8_t PlayerVolumeFromDb(double db)
{
    return MidiValue(maxMidiValue * std::exp(volumePerDb * db));
}

double LinearGainFromDb(double db)
{
    return std::pow(10.0, db / 20.0);
}

double ClickDbFromStoredGain(double gain)
{
    // The logarithm of these gains would not be a finite level.
    if (!std::isfinite(gain) || gain <= 0.0)
        return minClickVolumeDb;
    return DbFromLinearGain(gain);
}

double SliderPositionFromDb(double db)
{
    return std::exp(db / sliderDbScale);
}

double TempoScaleFromSlider(double percent)
{
    // 10 gives 1.1 and -25 gives 0.75.
    return 1.0 + 0.01 * percent;
}

int SemitonesFromSlider(double value)
{
    return static_cast<int>(std::trunc(value));
}

} // namespace vesk::qt::mixer_units
