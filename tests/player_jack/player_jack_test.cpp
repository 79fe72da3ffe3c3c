#include <gtest/gtest.h>

#include <RtMidi.h>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <utility>
#include <vector>

#include "platform_testing/dummy_jack_server.h"
#include "platform_testing/temp_folder.h"
#include "platform_testing/wait_until.h"
#include "player_chain/quenta2_interface.h"
#include "sequencer/song_events.h"
#include "vesk_core/editor.h"
#include "vesk_core/show_data.h"

namespace {

using namespace std::chrono_literals;
using Note = std::pair<uint8_t, uint8_t>;  // channel, note

constexpr uint8_t kNoteOn = 0x90;
// Drums and the generated click share this channel; the click is not part of the song's events.
constexpr uint8_t kClickChannel = 9;

bool IsPitchedNoteOn(const uint8_t* bytes, size_t size)
{
    return size == 3 && (bytes[0] & 0xF0) == kNoteOn && bytes[2] > 0 && (bytes[0] & 0x0F) != kClickChannel;
}

// A JACK MIDI input of its own, keeping the note-ons that arrive.
class CapturePort {
public:
    CapturePort() : input_(RtMidi::UNIX_JACK, "capture")
    {
        input_.setCallback(&CapturePort::Arrived, this);
        input_.openVirtualPort("in");
    }

    std::vector<Note> NoteOns()
    {
        std::lock_guard lock(mutex_);
        return notes_;
    }

private:
    static void Arrived(double, std::vector<unsigned char>* message, void* self)
    {
        auto& port = *static_cast<CapturePort*>(self);
        if (!IsPitchedNoteOn(message->data(), message->size()))
            return;
        std::lock_guard lock(port.mutex_);
        port.notes_.emplace_back(message->at(0) & 0x0F, message->at(1));
    }

    std::mutex mutex_;
    std::vector<Note> notes_;
    RtMidiIn input_;
};

// The song's own note-ons before the tick, outside the click channel, in playing order.
std::vector<Note> SongNoteOns(const vesk_midi::SongData& song, uint32_t before)
{
    std::vector<Note> notes;
    const sequencer::SongEvents events(song);
    for (const sequencer::ScheduledEvent& event : events.Range(0, before)) {
        if (IsPitchedNoteOn(event.bytes, event.size))
            notes.emplace_back(event.bytes[0] & 0x0F, event.bytes[1]);
    }
    return notes;
}

// Real-time playback through the MIDI system: without a sink of its own the player opens the
// first destination, here the only one, and the first bar of the opening song arrives there
// complete and in order.
TEST(PlayerJackTest, OpeningBarArrivesAtTheFirstDestinationInOrder)
{
    vesk::fixtures::DummyJackServer server("vesk_player_test");
    if (!server.Running())
        GTEST_SKIP() << "no JACK server could be started";
    CapturePort capture;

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
        vesk::fixtures::WaitUntil([&] { return capture.NoteOns().size() > expected.size(); }, 6s);
        facade.Stop();
    }

    std::vector<Note> received = capture.NoteOns();
    ASSERT_GE(received.size(), expected.size());
    received.resize(expected.size());
    EXPECT_EQ(received, expected);
}

}  // namespace
