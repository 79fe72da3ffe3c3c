#pragma once

#include <memory>
#include <mutex>
#include <optional>

#include "player_chain/midi_player_options.h"
#include "sequencer/midi_sink.h"

class MidiTimeCodeController;

// Where playback goes: the sink of the options when given; otherwise the time-code output port
// when one is chosen, else the first MIDI destination; with none at all a sink that drops
// everything, after one line on standard error. A destination chosen later is taken up by the
// next Follow. Thread-safe.
class PlaybackOutput {
public:
    PlaybackOutput(const MidiPlayerOptions& options, const MidiTimeCodeController& timeCode);

    // The sink for the destination chosen now; opened afresh when the choice has changed since
    // the last call.
    std::shared_ptr<sequencer::MidiSink> Follow();

private:
    // The destination index to play to; none when the machine has no destination.
    std::optional<unsigned> ChosenDestination_() const;
    // The JACK output to a JACK port, otherwise the RtMidi port.
    static std::shared_ptr<sequencer::MidiSink> OpenDestination_(unsigned index);

    const MidiTimeCodeController& timeCode_;
    const bool fixed_;
    std::mutex mutex_;
    std::shared_ptr<sequencer::MidiSink> sink_;
    std::optional<unsigned> destination_;
};
