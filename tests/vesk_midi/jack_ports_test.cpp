#include <gtest/gtest.h>

#include <RtMidi.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform_testing/dummy_jack_server.h"
#include "platform_testing/temp_folder.h"
#include "platform_testing/wait_until.h"
#include "vesk_core/callback_dispatcher.h"
#include "vesk_core/notify_names.h"
#include "vesk_midi/jack_midi_sender.h"
#include "vesk_midi/midi_commands.h"
#include "vesk_midi/midi_end_point.h"
#include "vesk_midi/midi_message_dispatcher.h"
#include "vesk_midi/midi_output_port.h"

namespace {

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VESK_UNDER_THREAD_SANITIZER
#endif
#endif

using namespace std::chrono_literals;

constexpr auto kPatience = 30s;
// Periods of 43 ms: on a loaded machine the clients' process threads wake late by more than the
// default 5 ms, and a period they miss loses its messages.
constexpr unsigned kServerPeriodFrames = 2048;

std::optional<uint8_t> IndexOf(const std::vector<MidiEndPoint>& endPoints, const std::string& name)
{
    for (size_t i = 0; i < endPoints.size(); ++i) {
        if (endPoints[i].GetSourceName() == name)
            return static_cast<uint8_t>(i);
    }
    return std::nullopt;
}

bool IsOwn(const MidiEndPoint& endPoint)
{
    return endPoint.GetSourceName().rfind("vesk_midi", 0) == 0;
}

// What a learned command's notification changes lives as long as its subscription, however the
// test returns.
class JackPortsTest : public ::testing::Test {
protected:
    ~JackPortsTest() override { notify::callbackDispatcher.RemoveCallbacksForTarget(this); }

    std::atomic<bool> played_ = false;
};

// The real MIDI system path: ports of another JACK client are listed, a learned command arrives
// from one, and the output port reaches another; this library's own ports stay out of the lists.
TEST_F(JackPortsTest, LearnedCommandArrivesAndOutputIsDeliveredThroughJack)
{
#ifdef VESK_UNDER_THREAD_SANITIZER
    GTEST_SKIP() << "libjack's lock-free queues are not instrumented and its clients miss their cycles";
#endif
    vesk::fixtures::DummyJackServer server("vesk_midi_test", kServerPeriodFrames);
    if (!server.Installed())
        GTEST_SKIP() << "jackd is not installed";
    ASSERT_TRUE(server.Running()) << "the private JACK server did not answer";

    vesk_midi::JackMidiSender pad("peer", "pad");
    ASSERT_TRUE(pad.IsOpen());
    RtMidiIn synth(RtMidi::UNIX_JACK, "peer_in");
    synth.openVirtualPort("synth");

    vesk::fixtures::TempFolder folder;
    MidiMessageDispatcher dispatcher;
    midi_commands::MidiCommands commands(dispatcher, folder / "midiCommandSettings");
    commands.SetMidiCommand(0, 0x90, 0, 60);
    notify::callbackDispatcher.AddCallback(this, notify::names::midiCommandPlay,
                                           [this](void*) { played_ = true; });

    const std::optional<uint8_t> padIndex = IndexOf(GetNonVeskMidiSources(), "peer:pad");
    ASSERT_TRUE(padIndex);
    commands.ConnectSourceByIndex(*padIndex);
    EXPECT_TRUE(dispatcher.GetIsConnected());

    vesk_midi::MidiOutputPort output;
    const std::optional<uint8_t> synthIndex = IndexOf(GetNonVeskMidiDestinations(), "peer_in:synth");
    ASSERT_TRUE(synthIndex);
    ASSERT_TRUE(output.Open(*synthIndex));

    const std::vector<MidiEndPoint> sources = GetNonVeskMidiSources();
    const std::vector<MidiEndPoint> destinations = GetNonVeskMidiDestinations();
    EXPECT_TRUE(std::none_of(sources.begin(), sources.end(), IsOwn));
    EXPECT_TRUE(std::none_of(destinations.begin(), destinations.end(), IsOwn));

    const uint8_t padHit[] = {0x90, 60, 100};
    ASSERT_TRUE(pad.Send(padHit, sizeof padHit));
    EXPECT_TRUE(vesk::fixtures::WaitUntil([&] { return played_.load(); }, kPatience));

    const uint8_t noteOn[] = {0x93, 64, 90};
    output.Send(noteOn, sizeof noteOn);
    std::vector<unsigned char> received;
    vesk::fixtures::WaitUntil(
        [&] {
            synth.getMessage(&received);
            return !received.empty();
        },
        kPatience);
    EXPECT_EQ(received, (std::vector<unsigned char>{0x93, 64, 90}));
}

} // namespace
