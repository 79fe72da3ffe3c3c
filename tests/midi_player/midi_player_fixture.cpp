/*
 * Builds a show with two songs, starts a player on it whose output is recorded, and provides
 * helpers that search the recorded messages. The constructor sets up the show data, the player and
 * the GUI updates in order of dependence and ends with song "1" loaded and the report list empty.
 * The destructor takes them down so that nothing still refers to the player when it is destroyed.
 */
#include "midi_player_fixture.h"

#include "gui_update.h"
#include "vesk_core/active_change_log.h"
#include "vesk_core/gui_dispatcher.h"
#include "vesk_core/show_data.h"

namespace midi_player_test {

// Channel, tick and note of each entry, in tick order. The list is built on the first call and
// lives until the program ends, so the reference stays valid.
const std::vector<Notes>& SongOneNotes()
{
    static const std::vector<Notes> notes{
        {0, 0, 60}, {1, 480, 40}, {0, 960, 64}, {0, 1920, 65}, {0, 2880, 67}, {0, 4320, 69},
    };
    return notes;
}

PlayerFixture::PlayerFixture(const Edits& edits, bool manualClock,
                             std::shared_ptr<sequencer::MidiSink> output)
    : builder_("Customer", "Player Show")
{
    SongBuilder& one =
        builder_.AddSong("1", "One").TicksPerQuarter(480).Meter(0, 4, 4).Tempo(0, 120).Tempo(3840, 60);
    one.Track({0, "Piano", false, 100, 30, 5}).Track({1, "Bass", false, 90, 64, 33});
    for (const Notes& n : SongOneNotes())
        one.Note(n.channel, n.tick, n.note, 90, n.channel == 1 ? 960 : 240);
    one.Bars(4);
    builder_.AddSong("2", "Two")
        .TicksPerQuarter(480)
        .Meter(0, 4, 4)
        .Tempo(0, 120)
        .Note(0, 0, 72, 90, 240)
        .Bars(2);
    // Runs after both songs exist and before the show data is built, so edits can change either
    // song and still reach the player. An empty function is skipped, as calling it would throw.
    if (edits)
        edits(builder_);

    show_ = builder_.BuildShowData();
    builder_.ActivateChangeLog();
    timeCode_ = std::make_unique<MidiTimeCodeController>(folder_ / "midiTimeCodeSettings");
    sink_ = std::make_shared<sequencer::RecordingSink>();
    // With an output of the caller's own, the player does not write to sink_, which then records
    // nothing.
    player_ =
        std::make_unique<MidiPlayer>(folder_.Path(), *show_, *timeCode_,
                                     MidiPlayerOptions{manualClock, output ? std::move(output) : sink_, 0});
    SetGuiUpdate(std::make_unique<gui::GuiUpdate>(*player_, player_->GuiUpdatePositionSource()));
    GetGuiUpdate().StartUpdateGenerator();
    player_->LoadSong("1");
    player_->Start();
    // Delivers the reports still queued from loading and starting before they are cleared;
    // otherwise they would turn up among a test's own.
    notify::GuiDispatcherFlushForTesting();
    reports_.Clear();
}

PlayerFixture::~PlayerFixture()
{
    player_->Shutdown();
    GetGuiUpdate().Quit();
    notify::GuiDispatcherFlushForTesting();
    // The GUI update was built on a reference to the player, so it has to go before the player
    // does.
    SetGuiUpdate(nullptr);
    player_.reset();
    SetActiveChangeLogForTesting(nullptr);
}

void PlayerFixture::ReplaceChangeLog(const Edits& edits)
{
    // Only the change log is activated again; the show data the player was built with is not
    // rebuilt. The function must not be empty here.
    edits(builder_);
    builder_.ActivateChangeLog();
}

std::vector<vesk::fixtures::Report> PlayerFixture::ReportsWithCode(int code)
{
    // Reports arrive through the dispatcher's queue, so those still waiting are delivered before
    // the list is read.
    notify::GuiDispatcherFlushForTesting();
    return reports_.ReportsWithCode(code);
}

double SecondsAfter(const sequencer::RecordedMessage& message, sequencer::PlaybackClock::time_point origin)
{
    // Negative if the message is due before the origin.
    return std::chrono::duration<double>(message.deadline - origin).count();
}

bool IsNoteOn(const sequencer::RecordedMessage& message)
{
    // A note-on with velocity 0 means note-off in MIDI, so it is not counted as a note.
    return message.bytes.size() == 3 && (message.bytes[0] & 0xF0) == kNoteOn && message.bytes[2] > 0;
}

bool IsNoteOnOf(const sequencer::RecordedMessage& message, uint8_t channel, uint8_t note)
{
    return IsNoteOn(message) && (message.bytes[0] & 0x0F) == channel && message.bytes[1] == note;
}

std::vector<int> ControllerValues(const std::vector<sequencer::RecordedMessage>& messages, uint8_t channel,
                                  uint8_t number)
{
    std::vector<int> values;
    // The whole status byte is compared, so channel must be 0 to 15; a higher value would alter
    // the message type bits.
    for (const sequencer::RecordedMessage& m : messages)
        if (m.bytes.size() == 3 && m.bytes[0] == (kControl | channel) && m.bytes[1] == number)
            values.push_back(m.bytes[2]);
    return values;
}

std::optional<size_t> FindFirst(const std::vector<sequencer::RecordedMessage>& messages,
                                const std::function<bool(const sequencer::RecordedMessage&)>& match)
{
    // Gives an index and not a pointer, so callers can compare positions or look up the message in
    // their own list.
    for (size_t i = 0; i < messages.size(); ++i)
        if (match(messages[i]))
            return i;
    return std::nullopt;
}

} // namespace midi_player_test
