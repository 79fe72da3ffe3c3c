#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "player_chain/midi_player_options.h"
#include "sequencer/midi_sink.h"

class MidiTimeCodeController;

// Where playback goes: the sink of the options when given; otherwise the time-code output port
// when one is chosen, else the first MIDI destination; with none at all a sink that drops
// everything, after one line on standard error. The output stays open: taking it never lists
// the MIDI ports (which opens clients of the MIDI system and takes tens of milliseconds). The
// "MidiPortWatch" thread opens, off the playback path, an output chosen later or the first
// destination to appear. Thread-safe.
class PlaybackOutput {
public:
    PlaybackOutput(const MidiPlayerOptions& options, const MidiTimeCodeController& timeCode);
    ~PlaybackOutput();
    PlaybackOutput(const PlaybackOutput&) = delete;
    PlaybackOutput& operator=(const PlaybackOutput&) = delete;

    // The sink for the output chosen now. An output chosen since the last call that the watcher
    // has not opened yet is opened here.
    std::shared_ptr<sequencer::MidiSink> Follow();

private:
    // An output opened for a destination index; none: the machine had no destination.
    struct Output {
        std::optional<unsigned> destination;
        std::shared_ptr<sequencer::MidiSink> sink;
    };
    // Opens the chosen index, or else the first destination when there is one.
    static Output Open(std::optional<unsigned> chosenIndex);
    // The JACK output to a JACK port, otherwise the RtMidi port.
    static std::shared_ptr<sequencer::MidiSink> OpenDestination(unsigned index);
    // The time-code output port, when one is chosen.
    std::optional<unsigned> ChosenIndex() const;
    // True when an output should be opened for the choice: it differs from the open one, or no
    // destination was there when the open one was opened; and none is prepared for it yet.
    bool WantedLocked(std::optional<unsigned> chosen) const;
    void Watch();

    const MidiTimeCodeController& timeCode_;
    const bool fixed_;
    std::mutex mutex_;
    std::condition_variable stopWatching_;
    bool stopping_ = false;
    Output open_;
    std::optional<unsigned> openChoice_; // the chosen index open_ was opened for
    std::optional<Output> prepared_;     // opened by the watcher, taken by the next Follow
    std::optional<unsigned> preparedChoice_;
    std::thread watcher_;
};
