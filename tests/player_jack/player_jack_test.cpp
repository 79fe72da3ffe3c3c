#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <utility>
#include <vector>

#include "platform_testing/dummy_jack_server.h"
#include "platform_testing/midi_capture_port.h"
#include "platform_testing/temp_folder.h"
#include "platform_testing/wait_until.h"
#include "player_chain/quenta2_interface.h"
#include "vesk_core/editor.h"
#include "vesk_core/show_data.h"

namespace {

using namespace std::chrono_literals;
using vesk::fixtures::MidiCapturePort;
using vesk::fixtures::SongNoteOns;
using Note = MidiCapturePort::Note;

// Periods of 43 ms: on a loaded machine the clients' process threads wake late by more than the
// default 5 ms, and a period the capture misses loses its notes.
constexpr unsigned kServerPeriodFrames = 2048;

// Real-time playback through the MIDI system: without a sink of its own the player opens the
// first destination, here the only one, and the first bar of the opening song arrives there
// complete and in order.
TEST(PlayerJackTest, OpeningBarArrivesAtTheFirstDestinationInOrder)
{
    vesk::fixtures::DummyJackServer server("vesk_player_test", kServerPeriodFrames);
    if (!server.Installed())
        GTEST_SKIP() << "jackd is not installed";
    ASSERT_TRUE(server.Running()) << "the private JACK server did not answer";
    MidiCapturePort capture;

    vesk::fixtures::TempFolder show, settings;
    std::filesystem::copy(VESK_DEMO_SHOW_DIR, show.Path(), std::filesystem::copy_options::recursive);
    std::vector<Note> expected;
    {
        vesk::Quenta2Interface facade(show.Path(), settings.Path(), nullptr);
        const std::string song = facade.GetCurrentSongNumber();
        const uint32_t secondBar = facade.GetChangeLogEditor()->GetBarTickIndex(song, "2");
        std::string showData;
        for (const auto& entry : std::filesystem::directory_iterator(show.Path())) {
            if (entry.path().extension() == ".showdata")
                showData = entry.path().string();
        }
        expected = SongNoteOns(vesk_midi::ShowData(showData).GetSongData(song), secondBar);
        ASSERT_FALSE(expected.empty());

        facade.Play();
        // A bar of the opening song lasts just over two seconds.
        vesk::fixtures::WaitUntil([&] { return capture.NoteOns().size() > expected.size(); }, 30s);
        facade.Stop();
    }

    std::vector<Note> received = capture.NoteOns();
    ASSERT_GE(received.size(), expected.size());
    received.resize(expected.size());
    EXPECT_EQ(received, expected);
}

} // namespace
