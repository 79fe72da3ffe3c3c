#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform_testing/capturing_observer.h"
#include "platform_testing/sounding_notes.h"
#include "platform_testing/temp_folder.h"
#include "player_chain/quenta2_interface.h"
#include "player_core_testing/recording_osc_callback.h"
#include "player_osc_callback.h"
#include "sequencer/recording_sink.h"
#include "vesk_core/show_data.h"

namespace scenarios {

using sequencer::PlaybackClock;

struct NoteOn {
    uint32_t tick = 0; // the playback position when it was sent
    uint8_t channel = 0;
    uint8_t note = 0;
    uint8_t velocity = 0;
    PlaybackClock::time_point deadline;
};

// Records every message as RecordingSink does and, for each note-on, the playback position at
// which it went out. Every note of the demo show starts on a step boundary, so with one stretch
// per step that position is the note's own tick.
class StampingSink : public sequencer::RecordingSink {
public:
    void Follow(std::function<uint32_t()> position);
    void Send(const uint8_t* bytes, size_t size, PlaybackClock::time_point deadline) override;
    std::vector<NoteOn> TakeNoteOns();

private:
    std::mutex mutex_;
    std::function<uint32_t()> position_;
    std::vector<NoteOn> noteOns_;
};

using vesk::fixtures::ReceivedCue;
using vesk::fixtures::RecordingOscCallback;

using vesk::fixtures::SoundingNotes;

// The last value sent for a controller on a channel.
std::optional<uint8_t> LastController(const std::vector<sequencer::RecordedMessage>& messages,
                                      uint8_t channel, uint8_t controller);

// The product interface over a fresh copy of the demo show, on the manual clock, playing one
// stretch per step, with its MIDI, OSC cues and window reports recorded.
class DemoShowSession {
public:
    // An eighth note: the grid every note of the demo show starts on.
    static constexpr uint32_t kStep = 240;
    // The demo show's bass plays on every downbeat.
    static constexpr uint8_t kBassChannel = 2;

    DemoShowSession();
    ~DemoShowSession();

    vesk::Quenta2Interface& Facade() { return *facade_; }
    MidiPlayer& Player() { return facade_->GetMidiPlayer(); }
    StampingSink& Sink() { return *sink_; }
    RecordingOscCallback& Osc() { return *osc_; }
    // The window's reports, once every report sent so far has arrived.
    vesk::fixtures::CapturingObserver& Observer();

    // The song as the show data file holds it, without the change log's edits.
    const vesk_midi::SongData& SongData(const std::string& song) const;
    // The first tick of a bar (from 1) of a song, as the change-log editor places it.
    uint32_t BarTick(const std::string& song, int bar) const;
    // The bar of the song that starts at the tick, or 0.
    int BarStartingAt(const std::string& song, uint32_t tick) const;

    // Loads the song, moves to the bar and forgets everything recorded so far.
    void Cue(const std::string& song, int bar);
    void Steps(int count);
    // Steps until done() holds; false when it still does not after the limit.
    bool StepUntil(const std::function<bool()>& done, int limit = 600);
    bool StepUntilPosition(uint32_t tick, int limit = 600);

    // The song's bars whose downbeats were played since the last take, in order.
    std::vector<int> TakeBarsPlayed(const std::string& song);
    // The ticks at which notes started since the last take, each once, in playing order.
    std::vector<uint32_t> TakeNoteTicks();
    void ClearRecords();

private:
    vesk::fixtures::TempFolder show_;
    vesk::fixtures::TempFolder settings_;
    vesk::fixtures::CapturingObserver observer_;
    std::shared_ptr<StampingSink> sink_ = std::make_shared<StampingSink>();
    std::shared_ptr<RecordingOscCallback> osc_ = std::make_shared<RecordingOscCallback>();
    std::unique_ptr<vesk::Quenta2Interface> facade_;
    std::map<std::string, std::vector<uint32_t>> barTicks_;
    std::unique_ptr<vesk_midi::ShowData> showData_;
};

} // namespace scenarios
