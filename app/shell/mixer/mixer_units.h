#pragma once

#include <cstdint>

// Conversions between the player's mixer values and what the mixer view shows. The player's
// volumes, pans, programs and click level are MIDI values 0 to 127; a volume slider holds the
// position p = exp(dB / 25), so 1.0 is 0 dB; a player volume v and decibels are tied by
// v = 127 * exp(0.0575 * dB); linear gains are 10 ^ (dB / 20). Every value sent to the player is
// truncated toward zero and held to 0-127, so it never wraps.
namespace vesk::qt::mixer_units {

// The lowest click volume the view offers, and the level a stored click gain that is not a
// positive finite number stands for.
inline constexpr double minClickVolumeDb = -15.0;

// -1.0 (left) to 1.0 (right).
float ViewPanFromPlayer(uint8_t pan);
uint8_t PlayerPanFromView(double pan);

float SliderPositionFromPlayerVolume(uint8_t volume);
uint8_t PlayerVolumeFromLinearGain(double gain);
uint8_t PlayerVolumeFromDb(double db);

double LinearGainFromDb(double db);
// The stored click gain in dB; minClickVolumeDb for a gain that is not positive and finite.
double ClickDbFromStoredGain(double gain);
double SliderPositionFromDb(double db);

// The tempo-scale slider's percent to a factor, and the transpose slider to semitones.
double TempoScaleFromSlider(double percent);
int SemitonesFromSlider(double value);

} // namespace vesk::qt::mixer_units
