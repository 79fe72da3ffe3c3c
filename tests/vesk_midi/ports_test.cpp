/*
 * Checks how MIDI ports are listed and opened, first on a machine with no MIDI ports and then with
 * virtual ports standing in for real ones. The virtual lists are shared by the whole process, so a
 * test that sets them has to clear them again or later tests would see them. What an open output
 * sends is collected per destination index and read back with TakeSentMessages.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform_testing/temp_folder.h"
#include "vesk_midi/midi_commands.h"
#include "vesk_midi/midi_end_point.h"
#include "vesk_midi/midi_message_dispatcher.h"
#include "vesk_midi/midi_output_port.h"
#include "vesk_midi/virtual_ports.h"

namespace {

std::vector<std::string> Names(const std::vector<MidiEndPoint>& endPoints)
{
    std::vector<std::string> names;
    for (const MidiEndPoint& endPoint : endPoints)
        names.push_back(endPoint.GetSourceName());
    return names;
}

TEST(PortsTest, NoMidiSystemMeansEmptyListsQuietly)
{
    // Both captures end before the possible skip below, because googletest aborts if a capture is
    // started while an earlier one is still running.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    const std::vector<MidiEndPoint> sources = GetNonVeskMidiSources();
    const std::vector<MidiEndPoint> destinations = GetNonVeskMidiDestinations();
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    if (!sources.empty() || !destinations.empty())
        GTEST_SKIP() << "this machine has MIDI ports";

    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");

    vesk::fixtures::TempFolder folder;
    MidiMessageDispatcher dispatcher;
    midi_commands::MidiCommands commands(dispatcher, folder / "midiCommandSettings");
    EXPECT_THROW(commands.ConnectSourceByIndex(0), std::out_of_range);
    EXPECT_FALSE(dispatcher.GetIsConnected());
    vesk_midi::MidiOutputPort output;
    EXPECT_THROW(output.Open(0), std::out_of_range);
    EXPECT_FALSE(output.IsOpen());
    // The port is still closed, so the Send below passes simply by returning without an exception.
    const uint8_t noteOn[] = {0x90, 60, 100};
    output.Send(noteOn, sizeof noteOn);
}

TEST(PortsTest, VirtualPortsReplaceTheListsWhileThereAreAny)
{
    // Taken before any virtual port exists, so the last check also holds on a machine with real
    // ports.
    const std::vector<std::string> machineSources = Names(GetNonVeskMidiSources());

    vesk_midi::testing::SetVirtualDestinations({"Synth", "Lights"});
    EXPECT_EQ(Names(GetNonVeskMidiDestinations()), (std::vector<std::string>{"Synth", "Lights"}));
    // Virtual destinations alone already hide the machine's sources.
    EXPECT_TRUE(GetNonVeskMidiSources().empty());

    vesk_midi::testing::SetVirtualSources({"Keyboard"});
    EXPECT_EQ(Names(GetNonVeskMidiSources()), std::vector<std::string>{"Keyboard"});

    vesk_midi::testing::SetVirtualSources({});
    vesk_midi::testing::SetVirtualDestinations({});
    EXPECT_EQ(Names(GetNonVeskMidiSources()), machineSources);
}

TEST(PortsTest, OutputPortSendsToTheOpenDestinationOnly)
{
    vesk_midi::testing::SetVirtualDestinations({"Synth", "Lights"});
    const uint8_t noteOn[] = {0x91, 64, 90};
    const uint8_t programChange[] = {0xC1, 5};
    {
        vesk_midi::MidiOutputPort output;
        output.Send(noteOn, sizeof noteOn); // closed: dropped
        ASSERT_TRUE(output.Open(1));
        output.Send(noteOn, sizeof noteOn);
        output.Send(programChange, sizeof programChange);
        // With two destinations the valid indexes are 0 and 1, so 2 is the first one refused.
        EXPECT_THROW(output.Open(2), std::out_of_range);
        EXPECT_TRUE(output.IsOpen()) << "a refused index changes nothing";
        output.Send(noteOn, sizeof noteOn);
        output.Close();
        output.Send(noteOn, sizeof noteOn);
    }
    using Bytes = std::vector<uint8_t>;
    // Of the five sends, the first and last met a closed port. The other three arrive in order,
    // each with its own length, including the one after the refused Open.
    EXPECT_EQ(vesk_midi::testing::TakeSentMessages(1),
              (std::vector<Bytes>{{0x91, 64, 90}, {0xC1, 5}, {0x91, 64, 90}}));
    EXPECT_TRUE(vesk_midi::testing::TakeSentMessages(0).empty());
    EXPECT_TRUE(vesk_midi::testing::TakeSentMessages(1).empty()) << "taking clears";
    vesk_midi::testing::SetVirtualDestinations({});
}

} // namespace
