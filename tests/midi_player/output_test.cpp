// Output selection and MIDI time code.
#include <gtest/gtest.h>

#include <algorithm>

#include "gui_update.h"
#include "midi_player_fixture.h"
#include "platform_testing/show_builder.h"
#include "platform_testing/temp_folder.h"
#include "vesk_core/active_change_log.h"
#include "vesk_core/show_data.h"
#include "vesk_midi/midi_end_point.h"
#include "vesk_midi/virtual_ports.h"

namespace midi_player_test {
namespace {

using sequencer::RecordedMessage;

// Standard error is captured over the player's whole life, from construction to destruction, and
// must hold exactly one line break and the word "silent". A second line from loading, starting or
// advancing would fail the test. The position must still reach 1000, so playback advances although
// nothing can sound.
TEST(MidiPlayerOutput, WithoutAnyDestinationPlaybackIsSilentAfterOneLine)
{
    // With a real destination the player would have somewhere to send, so the result depends on
    // the machine. The skip comes before the change log or the GUI updater is set, so there is
    // nothing to undo.
    if (!GetNonVeskMidiDestinations().empty())
        GTEST_SKIP() << "this machine has a MIDI destination";
    vesk::fixtures::TempFolder folder;
    vesk::fixtures::ShowBuilder builder("Customer", "Silent");
    builder.AddSong("1", "One").Meter(0, 4, 4).Tempo(0, 120).Note(0, 0, 60, 90, 240).Bars(1);
    const std::unique_ptr<vesk_midi::ShowData> show = builder.BuildShowData();
    builder.ActivateChangeLog();
    MidiTimeCodeController timeCode(folder / "midiTimeCodeSettings");

    // Capturing starts before the player exists, so that a line written during its construction
    // counts too.
    testing::internal::CaptureStderr();
    {
        MidiPlayer player(folder.Path(), *show, timeCode, MidiPlayerOptions{true, nullptr, 0});
        SetGuiUpdate(std::make_unique<gui::GuiUpdate>(player, player.GuiUpdatePositionSource()));
        player.LoadSong("1");
        player.Play();
        player.AdvanceTicks(1000);
        EXPECT_EQ(player.GetPosition(), 1000u);
        // The updater was built over this player and its position source, so it has to go before
        // the block ends and destroys the player.
        SetGuiUpdate(nullptr);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    // The active change log is process-wide state and outlives the test's locals, so it is reset
    // before the builder goes.
    SetActiveChangeLogForTesting(nullptr);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("silent"), std::string::npos) << err;
}

// A destination chosen while playing is taken up when playback next starts, never in the middle
// of sounding notes.
TEST(MidiPlayerOutput, AnOutputChosenLaterIsTakenUpWhenPlaybackStarts)
{
    namespace ports = vesk_midi::testing;
    // The position in this list is the destination's index: "Synth A" is 0 and "Synth B" is 1. The
    // list is shared by the process, so the test empties it again at its end.
    ports::SetVirtualDestinations({"Synth A", "Synth B"});
    vesk::fixtures::TempFolder folder;
    vesk::fixtures::ShowBuilder builder("Customer", "Ports");
    auto& song = builder.AddSong("1", "One").Meter(0, 4, 4).Tempo(0, 120).Bars(4);
    // One note on each of the 16 quarters, so an advance of 960 ticks covers two onsets. The first
    // covers 0 and 480; the note at 960 belongs to the next advance.
    for (uint32_t tick = 0; tick < 4 * 1920; tick += 480)
        song.Note(0, tick, 60, 90, 240);
    const std::unique_ptr<vesk_midi::ShowData> show = builder.BuildShowData();
    builder.ActivateChangeLog();
    MidiTimeCodeController timeCode(folder / "midiTimeCodeSettings");
    // Taking the messages also removes them, so each call counts what was sent since the one
    // before. That is why the second count is 2 again and not 4. A note-on with velocity 0 ends a
    // note in MIDI and is left out.
    const auto noteOns = [](uint8_t destination) {
        const std::vector<std::vector<uint8_t>> sent = ports::TakeSentMessages(destination);
        return std::count_if(sent.begin(), sent.end(), [](const std::vector<uint8_t>& m) {
            return m.size() == 3 && m[0] == 0x90 && m[2] > 0; // the song's channel, not the click
        });
    };
    {
        MidiPlayer player(folder.Path(), *show, timeCode, MidiPlayerOptions{true, nullptr, 0});
        SetGuiUpdate(std::make_unique<gui::GuiUpdate>(player, player.GuiUpdatePositionSource()));
        player.LoadSong("1");
        player.Play();
        player.AdvanceTicks(960);
        EXPECT_EQ(noteOns(0), 2);
        EXPECT_EQ(noteOns(1), 0);

        // The port changes while notes are playing. The onsets at 960 and 1440 must still go to
        // destination 0, with nothing reaching destination 1.
        timeCode.SetOutputPortIndex(1);
        player.AdvanceTicks(960);
        EXPECT_EQ(noteOns(0), 2);
        EXPECT_EQ(noteOns(1), 0);

        // Pausing and playing again is the start that takes up the new port: the onsets at 1920
        // and 2400 go to destination 1, and destination 0 gets no more.
        player.Pause(false);
        player.Play();
        player.AdvanceTicks(960);
        EXPECT_EQ(noteOns(0), 0);
        EXPECT_EQ(noteOns(1), 2);
        SetGuiUpdate(nullptr);
    }
    SetActiveChangeLogForTesting(nullptr);
    ports::SetVirtualDestinations({});
}

// Play and Continue take the output as it is open: a start never waits on a listing of the MIDI
// ports (tens of milliseconds with JACK).
TEST(MidiPlayerOutput, StartingPlaybackListsNoPorts)
{
    namespace ports = vesk_midi::testing;
    ports::SetVirtualDestinations({"Synth A"});
    vesk::fixtures::TempFolder folder;
    vesk::fixtures::ShowBuilder builder("Customer", "Ports");
    auto& song = builder.AddSong("1", "One").Meter(0, 4, 4).Tempo(0, 120).Bars(2);
    for (uint32_t tick = 0; tick < 2 * 1920; tick += 480)
        song.Note(0, tick, 60, 90, 240);
    const std::unique_ptr<vesk_midi::ShowData> show = builder.BuildShowData();
    builder.ActivateChangeLog();
    MidiTimeCodeController timeCode(folder / "midiTimeCodeSettings");
    {
        MidiPlayer player(folder.Path(), *show, timeCode, MidiPlayerOptions{true, nullptr, 0});
        SetGuiUpdate(std::make_unique<gui::GuiUpdate>(player, player.GuiUpdatePositionSource()));
        player.LoadSong("1");
        // The baseline is taken after construction and loading, which are free to list the ports.
        // From here on the count must stand still, through the first start as well as the one
        // after the pause.
        const size_t listings = ports::DestinationListings();
        player.Play();
        player.AdvanceTicks(960);
        player.Pause(false);
        player.Play();
        player.AdvanceTicks(960);
        EXPECT_EQ(ports::DestinationListings(), listings);
        const std::vector<std::vector<uint8_t>> sent = ports::TakeSentMessages(0);
        // The four onsets at 0, 480, 960 and 1440 prove that the output was open and in use.
        // Without this check a player that sent nothing would pass as well.
        EXPECT_EQ(std::count_if(sent.begin(), sent.end(),
                                [](const std::vector<uint8_t>& m) {
                                    return m.size() == 3 && m[0] == 0x90 && m[2] > 0;
                                }),
                  4);
        SetGuiUpdate(nullptr);
    }
    SetActiveChangeLogForTesting(nullptr);
    ports::SetVirtualDestinations({});
}

TEST(MidiPlayerOutput, TimeCodeSendsAFullFrameOnStartAndQuarterFramesWhilePlaying)
{
    // Eight quarter frames carry one time code that spans two frames, so there are four to a
    // frame: 24 frames a second give 96, 25 give 100 and 30 give 120.
    struct Case {
        FrameRate rate;
        size_t quarterFramesPerSecond;
    };
    for (const Case& c : {Case{FR_24, 96}, Case{FR_25, 100}, Case{FR_30, 120}}) {
        SCOPED_TRACE(ConvertFrameRateToString(c.rate));
        PlayerFixture f;
        f.TimeCode().SetFrameRate(c.rate);
        f.TimeCode().ActivateMidiTimeCode();
        f.Player().Seek(960); // one second into the song
        f.Player().Play();
        f.Player().AdvanceMilliseconds(1000);
        const std::vector<RecordedMessage> sent = f.Take();

        const auto fullFrame = FindFirst(sent, [](const RecordedMessage& m) { return m.bytes.size() == 10; });
        ASSERT_TRUE(fullFrame.has_value());
        // A full frame is a system exclusive message of ten bytes, with hours, minutes, seconds
        // and frames before the closing F7. Starting at tick 960, at 960 ticks a second, it reads
        // 0 h, 0 min, 1 s, 0 frames.
        const std::vector<uint8_t> expected{0xF0, 0x7F, 0x7F, 0x01, 0x01, 0, 0, 1, 0, 0xF7};
        std::vector<uint8_t> frame = sent[*fullFrame].bytes;
        // Keeping the low five bits leaves the hour alone, so one expected message serves all
        // three rates.
        frame[5] &= 0x1F; // the hour byte carries the rate code
        EXPECT_EQ(frame, expected);
        const auto quarterFrames = std::count_if(sent.begin(), sent.end(), [](const RecordedMessage& m) {
            return m.bytes.size() == 2 && m.bytes[0] == 0xF1;
        });
        // The margin of one allows for a quarter frame that falls right on the edge of the
        // measured second.
        EXPECT_NEAR(static_cast<double>(quarterFrames), static_cast<double>(c.quarterFramesPerSecond), 1.0);
        // Time code and notes leave in deadline order.
        EXPECT_TRUE(std::is_sorted(
            sent.begin() + static_cast<std::ptrdiff_t>(*fullFrame), sent.end(),
            [](const RecordedMessage& a, const RecordedMessage& b) { return a.deadline < b.deadline; }));
    }
}

TEST(MidiPlayerOutput, TimeCodeOffSendsNone)
{
    // ActivateMidiTimeCode is not called here, so the test relies on time code being off in a new
    // controller. The check is on the first byte alone, so any system exclusive message would fail
    // it, not just a full frame.
    PlayerFixture f;
    f.Player().Play();
    f.Player().AdvanceMilliseconds(500);
    // Neither full frames (F0 7F ...) nor quarter frames (F1 nn).
    for (const RecordedMessage& m : f.Take())
        EXPECT_TRUE(m.bytes[0] != 0xF0 && m.bytes[0] != 0xF1) << int(m.bytes[0]);
}

} // namespace
} // namespace midi_player_test
