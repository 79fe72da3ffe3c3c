#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform_testing/capturing_observer.h"
#include "platform_testing/show_builder.h"
#include "platform_testing/temp_folder.h"
#include "player_chain/midi_player.h"
#include "sequencer/recording_sink.h"
#include "vesk_midi/midi_time_code_controller.h"

namespace midi_player_test {

using vesk::fixtures::SongBuilder;

// Song "1": 480 ticks a quarter, 4/4, 120 bpm, 60 bpm from bar 3 (tick 3840), four bars (end
// 7680); piano on channel 0 (program 5, pan 30), bass on channel 1 (program 33, volume 90).
// Song "2": two bars with one note.
constexpr uint32_t kSongEnd = 7680;
constexpr uint8_t kNoteOn = 0x90;
constexpr uint8_t kNoteOff = 0x80;
constexpr uint8_t kControl = 0xB0;
constexpr uint8_t kProgram = 0xC0;

struct Notes {
    uint8_t channel;
    uint32_t tick;
    uint8_t note;
};
// The notes of song "1" (duration 240 each, the bass 960).
const std::vector<Notes>& SongOneNotes();

// A MidiPlayer over that show, recording its output, with the process's GUI updater on its
// position source, the first song loaded and the subscriptions on. Given an output, the player
// sends there instead of the recording sink.
class PlayerFixture {
public:
    using Edits = std::function<void(vesk::fixtures::ShowBuilder&)>;

    explicit PlayerFixture(const Edits& edits = {}, bool manualClock = true,
                           std::shared_ptr<sequencer::MidiSink> output = nullptr);
    ~PlayerFixture();

    MidiPlayer& Player() { return *player_; }
    sequencer::RecordingSink& Sink() { return *sink_; }
    MidiTimeCodeController& TimeCode() { return *timeCode_; }
    vesk::fixtures::CapturingObserver& Reports() { return reports_; }
    // Every report delivered so far with the code.
    std::vector<vesk::fixtures::Report> ReportsWithCode(int code);
    std::vector<sequencer::RecordedMessage> Take() { return sink_->Take(); }
    // Edits the show and makes its change log the active one (the music stays as built).
    void ReplaceChangeLog(const Edits& edits);

private:
    vesk::fixtures::TempFolder folder_;
    vesk::fixtures::ShowBuilder builder_;
    std::unique_ptr<vesk_midi::ShowData> show_;
    std::unique_ptr<MidiTimeCodeController> timeCode_;
    std::shared_ptr<sequencer::RecordingSink> sink_;
    vesk::fixtures::CapturingObserver reports_;
    std::unique_ptr<MidiPlayer> player_;
};

// Seconds from `origin` to the message's deadline.
double SecondsAfter(const sequencer::RecordedMessage& message, sequencer::PlaybackClock::time_point origin);
bool IsNoteOn(const sequencer::RecordedMessage& message);
bool IsNoteOnOf(const sequencer::RecordedMessage& message, uint8_t channel, uint8_t note);
// Values of controller `number` on the channel, in order.
std::vector<int> ControllerValues(const std::vector<sequencer::RecordedMessage>& messages, uint8_t channel,
                                  uint8_t number);
// Index of the first message that matches, or nullopt.
std::optional<size_t> FindFirst(const std::vector<sequencer::RecordedMessage>& messages,
                                const std::function<bool(const sequencer::RecordedMessage&)>& match);

} // namespace midi_player_test
