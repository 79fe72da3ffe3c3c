/*
 * Produces MIDI time code through a generator that matches the controller's frame rate. The
 * settings are read at each call, so a change takes effect at the next one.
 */
#include "playback_time_code.h"

#include "vesk_midi/midi_time_code_controller.h"

PlaybackTimeCode::PlaybackTimeCode(const MidiTimeCodeController& controller)
    : controller_(controller)
{
}

bool PlaybackTimeCode::IsActive() const
{
    return controller_.GetIsActive();
}

std::array<uint8_t, 10> PlaybackTimeCode::FullFrame(double seconds)
{
    return Generator().FullFrame(seconds);
}

void PlaybackTimeCode::QuarterFrames(double fromSeconds, double toSeconds,
                                     std::vector<sequencer::QuarterFrame>& out)
{
    if (!IsActive()) {
        // Removes what an earlier call left in the caller's vector.
        out.clear();
        return;
    }
    Generator().QuarterFrames(fromSeconds, toSeconds, out);
}

sequencer::TimeCodeGenerator& PlaybackTimeCode::Generator()
{
    const FrameRate rate = controller_.GetFrameRate();
    // Built at first use and again only when the rate differs.
    if (!generator_ || generator_->Rate() != rate)
        generator_ = std::make_unique<sequencer::TimeCodeGenerator>(rate);
    return *generator_;
}
