// The player's JACK output against a capture client on a private dummy server (256-frame
// periods at 48 kHz).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "jack_midi_output.h"
#include "platform_testing/dummy_jack_server.h"
#include "platform_testing/jack_capture.h"
#include "platform_testing/show_builder.h"
#include "platform_testing/sounding_notes.h"
#include "platform_testing/temp_folder.h"
#include "platform_testing/wait_until.h"
#include "platform_testing/xrun_free_capture.h"
#include "player_chain/midi_player.h"
#include "player_chain/quenta2_interface.h"

namespace {

using namespace std::chrono_literals;
using vesk::fixtures::JackCapture;
using vesk::fixtures::WaitUntil;
using Clock = sequencer::PlaybackClock;

constexpr double kSampleRate = 48000;
constexpr jack_nframes_t kPeriod = 256;
constexpr uint8_t kClickChannel = 9;

Clock::duration Frames(double frames)
{
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frames / kSampleRate));
}

double FramesBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count() * kSampleRate;
}

class JackOutputTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server_ = std::make_unique<vesk::fixtures::DummyJackServer>("vesk_jack_output");
    }
    static void TearDownTestSuite() { server_.reset(); }
    void SetUp() override
    {
        if (!server_->Installed())
            GTEST_SKIP() << "jackd is not installed";
        ASSERT_TRUE(server_->Running()) << "the private JACK server did not answer";
    }

    static std::unique_ptr<vesk::fixtures::DummyJackServer> server_;
};

std::unique_ptr<vesk::fixtures::DummyJackServer> JackOutputTest::server_;

using Messages = std::vector<JackCapture::Message>;

// A run that saw an xrun is taken again; none when every attempt saw one.
std::optional<Messages> CaptureWithoutXrun(size_t capacity, const std::function<bool(JackCapture&)>& scenario)
{
    constexpr int kAttempts = 10;
    const std::optional<vesk::fixtures::CaptureRun> run =
        vesk::fixtures::CaptureWithoutXrun(kAttempts, capacity, scenario);
    if (!run)
        return std::nullopt;
    EXPECT_TRUE(run->completed) << "not everything arrived (or no capture client)";
    return run->messages;
}

TEST_F(JackOutputTest, EachMessageArrivesAtTheFrameOfItsDeadline)
{
    // Frames after a first deadline well ahead: within one period, at its edges, across several.
    const std::vector<double> frames{0,    1,           100, 255, 256, 257, 511, 512, 3 * kPeriod + 17,
                                     1000, 20 * kPeriod};
    Clock::time_point first;
    const std::optional<Messages> arrived = CaptureWithoutXrun(64, [&](JackCapture& capture) {
        JackMidiOutput output(capture.PortName());
        EXPECT_TRUE(output.IsOpen());
        EXPECT_NEAR(std::chrono::duration<double>(output.Lead()).count(), 2 * kPeriod / kSampleRate, 1e-6);
        const uint8_t lateNote[3] = {0x90, 10, 100};
        output.Send(lateNote, 3, Clock::now() - 1s);
        first = Clock::now() + 100ms;
        for (size_t i = 0; i < frames.size(); ++i) {
            const uint8_t note[3] = {0x90, static_cast<uint8_t>(60 + i), 100};
            output.Send(note, 3, first + Frames(frames[i]));
        }
        return WaitUntil([&] { return capture.Count() == frames.size() + 1; });
    });
    if (!arrived)
        GTEST_SKIP() << "the JACK server ran late in every attempt";
    ASSERT_EQ(arrived->size(), frames.size() + 1);

    // A message already late goes out at the start of the next period.
    EXPECT_EQ((*arrived)[0].bytes[1], 10);
    EXPECT_EQ((*arrived)[0].offsetInPeriod, 0u);
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(frames[i]);
        const JackCapture::Message& message = (*arrived)[i + 1];
        EXPECT_EQ(message.bytes[1], 60 + i);
        // The frame nearest the deadline, give or take the reading of the clocks.
        EXPECT_LE(std::abs(FramesBetween(first + Frames(frames[i]), message.arrivedAt)), 1.5);
    }
}

// Deleting the output, as the program does when it ends, lets out what was sent just before, due a
// few periods ahead as a stop's silence may be: it reaches the port.
TEST_F(JackOutputTest, WhatWasSentBeforeTheOutputIsDeletedStillArrives)
{
    const std::optional<Messages> arrived = CaptureWithoutXrun(64, [&](JackCapture& capture) {
        {
            JackMidiOutput output(capture.PortName());
            EXPECT_TRUE(output.IsOpen());
            const uint8_t noteOff[3] = {0x80, 60, 0};
            output.Send(noteOff, 3, Clock::now() + 4 * output.Lead());
        }
        return WaitUntil([&] { return capture.Count() == 1; }, 1s);
    });
    if (!arrived)
        GTEST_SKIP() << "the JACK server ran late in every attempt";
    ASSERT_EQ(arrived->size(), 1u);
    EXPECT_EQ((*arrived)[0].bytes, (std::vector<uint8_t>{0x80, 60, 0}));
}

// 15 channels of notes, each (channel, note) once, 5.6 ms apart at 180 bpm and sounding for half
// of that: when playback stops, notes and note-offs are always on their way to JACK.
constexpr uint16_t kTicksPerQuarter = 480;
constexpr uint32_t kSpacing = 8;

std::vector<uint8_t> Channels()
{
    std::vector<uint8_t> channels;
    for (uint8_t channel = 0; channel < 16; ++channel) {
        if (channel != kClickChannel)
            channels.push_back(channel);
    }
    return channels;
}

vesk::fixtures::ShowBuilder UniqueNotesShow()
{
    vesk::fixtures::ShowBuilder builder("Customer", "Unique Notes");
    const std::vector<uint8_t> channels = Channels();
    const uint32_t notes = static_cast<uint32_t>(channels.size()) * 128;
    auto& song =
        builder.AddSong("1", "Unique").TicksPerQuarter(kTicksPerQuarter).Meter(0, 4, 4).Tempo(0, 180);
    song.Bars(notes * kSpacing / (4 * kTicksPerQuarter) + 1);
    for (uint8_t channel : channels)
        song.Track({.channel = channel, .name = "Channel " + std::to_string(channel)});
    for (uint32_t i = 0; i < notes; ++i)
        song.Note(channels[i / 128], i * kSpacing, static_cast<uint8_t>(i % 128), 100, kSpacing / 2);
    return builder;
}

// The place of a pitched note-on in the song's order, or -1 for any other message.
int NoteIndex(const JackCapture::Message& message)
{
    if (message.bytes.size() != 3 || (message.bytes[0] & 0xF0) != 0x90 || message.bytes[2] == 0)
        return -1;
    const std::vector<uint8_t> channels = Channels();
    const auto channel = std::find(channels.begin(), channels.end(), message.bytes[0] & 0x0F);
    if (channel == channels.end())
        return -1;
    return static_cast<int>(channel - channels.begin()) * 128 + message.bytes[1];
}

constexpr int kPauses = 5;

bool IsStart(const JackCapture::Message& message)
{
    return message.bytes.size() == 1 && (message.bytes[0] == 0xFA || message.bytes[0] == 0xFB);
}

// Pauses while notes and note-offs are queued for JACK: each pause leaves nothing sounding, and
// playing on after it leaves out no note of the song.
TEST_F(JackOutputTest, PausesWithMessagesQueuedLeaveNothingSoundingAndNoNoteOut)
{
    vesk::fixtures::TempFolder showFolder;
    UniqueNotesShow().WriteTo(showFolder.Path());
    const std::optional<Messages> captured = CaptureWithoutXrun(1 << 16, [&](JackCapture& capture) {
        const auto countOf = [&](uint8_t status) {
            const Messages arrived = capture.Messages();
            return std::count_if(arrived.begin(), arrived.end(),
                                 [status](const JackCapture::Message& m) { return m.bytes[0] == status; });
        };
        const auto until = [&](const std::function<bool()>& condition) {
            return vesk::fixtures::WaitWithoutXrun(capture, condition);
        };
        vesk::fixtures::TempFolder settingsFolder;
        MidiPlayerOptions options;
        options.sink = std::make_shared<JackMidiOutput>(capture.PortName());
        vesk::Quenta2Interface product(showFolder.Path(), settingsFolder.Path(), nullptr, options);
        MidiPlayer& player = product.GetMidiPlayer();
        for (int pause = 0; pause < kPauses; ++pause) {
            const auto before = countOf(0xF8);
            player.Play();
            // A few beat clocks in: they fall differently against the notes each time.
            if (!until([&] { return countOf(0xF8) >= before + 6 + pause; }))
                return false;
            player.Pause(false);
            if (!until([&] { return countOf(0xFC) == pause + 1; })) // the beat clock's Stop
                return false;
        }
        // Once more, so that anything that arrives after the last pause's silence shows.
        player.Play();
        if (!until([&] { return countOf(0xFB) == kPauses; }))
            return false;
        player.StopPlayback();
        return until([&] { return countOf(0xFC) == kPauses + 1; });
    });
    if (!captured)
        GTEST_SKIP() << "the JACK server ran late in every attempt";

    const Messages& arrived = *captured;
    int starts = 0;
    int highest = -1;
    for (size_t i = 0; i < arrived.size(); ++i) {
        if (IsStart(arrived[i])) {
            ++starts;
            const Messages before(arrived.begin(), arrived.begin() + static_cast<std::ptrdiff_t>(i));
            EXPECT_TRUE(vesk::fixtures::SoundingNotes(before).empty()) << "at start " << starts;
        }
        const int index = NoteIndex(arrived[i]);
        if (index >= 0) {
            EXPECT_LE(index, highest + 1) << "a note was left out before start " << starts;
            highest = std::max(highest, index);
        }
    }
    EXPECT_EQ(starts, kPauses + 1);
    EXPECT_GE(highest, 2 * kPauses);
}

} // namespace
