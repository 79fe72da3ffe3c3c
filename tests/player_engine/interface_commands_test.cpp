/*
 * Drives the facade's transport and MIDI settings against a player double that records the calls
 * it receives. The transport tests reach the player in three ways: by a direct call, by a
 * notification through the global dispatcher, and by a message injected on a virtual input. The
 * MIDI tests set values and read them back. The virtual sources are global, so a test that needs
 * them installs them before it builds its facade.
 */
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "player_core_testing/show_folder_fixture.h"
#include "vesk_core/callback_dispatcher.h"
#include "vesk_core/notify_names.h"
#include "vesk_midi/frame_rate.h"
#include "vesk_midi/virtual_ports.h"

using vesk::fixtures::FacadeFixture;
using vesk::fixtures::TwoSongShow;
namespace ports = vesk_midi::testing;

namespace {

// Installs the source list for one scope and empties it at the end, so no names carry over into
// the next test. Declared ahead of the fixture, it outlives the facade, since locals are destroyed
// in reverse order.
class VirtualSources {
public:
    explicit VirtualSources(const std::vector<std::string>& names) { ports::SetVirtualSources(names); }
    ~VirtualSources() { ports::SetVirtualSources({}); }
};

using Calls = std::vector<std::string>;

} // namespace

TEST(FacadeTransport, OperationsReachThePlayer)
{
    struct Case {
        std::string name;
        std::function<void(Interface&)> call;
        Calls expected;
    };
    // Stop is the one operation here that makes two player calls: it ends playback and then sets
    // the volume to 1, in that order.
    const std::vector<Case> cases = {
        {"Play", [](Interface& f) { f.Play(); }, {"Play"}},
        {"Pause", [](Interface& f) { f.Pause(true); }, {"Pause true"}},
        {"Stop", [](Interface& f) { f.Stop(); }, {"StopPlayback", "SetVolume 1.000000 0"}},
        {"Continue", [](Interface& f) { f.Continue(); }, {"FlowControlExit"}},
        {"NextSong", [](Interface& f) { f.NextSong(); }, {"NextSong"}},
        {"PrevSong", [](Interface& f) { f.PrevSong(); }, {"PrevSong"}},
        {"SeekLeft", [](Interface& f) { f.SeekLeft(); }, {"SeekLeft"}},
        {"SeekRight", [](Interface& f) { f.SeekRight(); }, {"SeekRight"}},
    };
    FacadeFixture fixture(TwoSongShow());
    for (const Case& c : cases) {
        // Drops what construction and the previous case recorded, so that the comparison sees this
        // call alone.
        fixture.PlayerDouble().Log().Clear();
        c.call(fixture.Facade());
        EXPECT_EQ(fixture.PlayerDouble().Log().Calls(), c.expected) << c.name;
    }
}

TEST(FacadeTransport, LearnedCommandsRunTheTransportOperations)
{
    // Marker commands map to seeking, next to right and previous to left. The pause command passes
    // false, where the direct case above passes true.
    const std::vector<std::pair<std::string, Calls>> cases = {
        {notify::names::midiCommandPlay, {"Play"}},
        {notify::names::midiCommandPause, {"Pause false"}},
        {notify::names::midiCommandStop, {"StopPlayback", "SetVolume 1.000000 0"}},
        {notify::names::midiCommandNextSong, {"NextSong"}},
        {notify::names::midiCommandPreviousSong, {"PrevSong"}},
        {notify::names::midiCommandNextMarker, {"SeekRight"}},
        {notify::names::midiCommandPreviousMarker, {"SeekLeft"}},
        {notify::names::midiCommandContinue, {"FlowControlExit"}},
    };
    FacadeFixture fixture(TwoSongShow());
    for (const auto& [name, expected] : cases) {
        fixture.PlayerDouble().Log().Clear();
        notify::callbackDispatcher.Notify(name, nullptr);
        EXPECT_EQ(fixture.PlayerDouble().Log().Calls(), expected) << name;
    }
}

TEST(FacadeTransport, ALearnedMessageOnTheInputPlays)
{
    VirtualSources sources({"Keys", "Pads"});
    FacadeFixture fixture(TwoSongShow());
    Interface& facade = fixture.Facade();
    // Source 1 is Pads. Status 0x90 with channel 2 matches an incoming 0x92, since a MIDI status
    // byte carries the channel in its low four bits.
    facade.SetMidiSource(1);
    facade.SetMidiCommand(0, 0x90, 2, 60);

    // The last byte is the velocity. It must not be 0, because a note-on with velocity 0 counts as
    // a note-off in MIDI.
    ports::InjectMessage(1, 0x92, 60, 1);
    // The log is read once the ports are idle, so that the message has been handled by then; five
    // seconds bounds the wait.
    ASSERT_TRUE(ports::WaitForIdle(std::chrono::seconds(5)));
    EXPECT_EQ(fixture.PlayerDouble().Log().Calls(), Calls{"Play"});
}

TEST(FacadeMidi, SourceIndexOutsideTheByteIsRefused)
{
    FacadeFixture fixture(TwoSongShow());
    Interface& facade = fixture.Facade();
    // Cut to one byte, 256 would become source 0, 70000 source 112 and -1 source 255, so these
    // must be refused as ints, ahead of any narrowing.
    for (const auto& [index, message] : std::vector<std::pair<int, std::string>>{
             {256, "256 is higher than max allowable source index (255)"},
             {70000, "70000 is higher than max allowable source index (255)"},
             {-1, "-1 is not a valid source index"},
         }) {
        try {
            facade.SetMidiSource(index);
            ADD_FAILURE() << index;
        } catch (const std::out_of_range& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
        EXPECT_FALSE(facade.HasMidiSource());
    }
}

TEST(FacadeMidi, InputCommandsAndConductBeat)
{
    VirtualSources sources({"Keys", "Pads"});
    FacadeFixture fixture(TwoSongShow());
    auto& facade = fixture.Facade();
    ASSERT_EQ(facade.GetMidiSources().size(), 2u);
    EXPECT_EQ(facade.GetMidiSources()[1].GetSourceName(), "Pads");

    // Conducting needs both a learned command and a source: with the command set first, the answer
    // turns true when the source is chosen.
    facade.SetMidiCommand(midi_commands::kConductBeatCommand, 0x90, 0, 40);
    EXPECT_FALSE(facade.GetHasConductBeat());
    facade.SetMidiSource(1);
    EXPECT_TRUE(facade.HasMidiSource());
    EXPECT_EQ(facade.GetConnectedSourceIndex(), 1);
    EXPECT_TRUE(facade.GetHasConductBeat());

    EXPECT_EQ(facade.GetLearnedCommands().at(midi_commands::kConductBeatCommand).note, 40);
    facade.UnsetMidiCommand(midi_commands::kConductBeatCommand);
    EXPECT_EQ(facade.GetLearnedCommands().count(midi_commands::kConductBeatCommand), 0u);
    facade.LearnMidiCommand(3);
    EXPECT_TRUE(facade.IsMidiCommandLearning(3));

    EXPECT_EQ(facade.GetCommandNames(), midi_commands::commandNames);
    const std::vector<int> statuses = facade.GetAllowedCommandStatuses();
    EXPECT_TRUE(std::is_sorted(statuses.begin(), statuses.end()));
    EXPECT_EQ(statuses.size(), midi_commands::allowedStatuses.size());
}

TEST(FacadeMidi, TimeCodeSettings)
{
    FacadeFixture fixture(TwoSongShow());
    Interface& facade = fixture.Facade();
    facade.SetFrameRateFromString("30");
    EXPECT_EQ(facade.GetFrameRate(), FR_30);
    EXPECT_EQ(facade.GetFrameRateAsString(), "30");
    EXPECT_EQ(facade.GetFrameRateStrings(), midi_commands::frameRateStrings);
    facade.ActivateMidiTimeCode();
    EXPECT_TRUE(facade.GetMidiTimeCodeIsActive());
    facade.CancelMidiTimeCode();
    EXPECT_FALSE(facade.GetMidiTimeCodeIsActive());
    // Switching time code on and off chooses no output port; the index is absent until it is set.
    EXPECT_FALSE(facade.GetHasMidiTimeCodeOutputPortIndex());
    facade.SetMidiTimeCodeOutputPortIndex(2);
    EXPECT_TRUE(facade.GetHasMidiTimeCodeOutputPortIndex());
    EXPECT_EQ(facade.GetMidiTimeCodeOutputPortIndex(), 2u);
}
