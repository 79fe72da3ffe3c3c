/*
 * Checks how SongEvents merges the tracks of a song into one list of channel messages and answers
 * two questions about it. Range gives the events between two ticks, and ChaseMessages gives the
 * settings in force at a tick, as needed when playback starts in the middle. The songs are written
 * as raw bytes, so the tests can include messages that must be left out.
 */
#include <gtest/gtest.h>

#include "sequencer/song_events.h"
#include "song_fixtures.h"

namespace {

using sequencer::ScheduledEvent;
using sequencer::SongEvents;
using sequencer::testing::Bytes;
using sequencer::testing::SongFromTracks;
using Messages = std::vector<std::vector<uint8_t>>;

Messages AllBytes(std::span<const ScheduledEvent> events)
{
    Messages out;
    for (const ScheduledEvent& event : events)
        out.push_back(Bytes(event));
    return out;
}

TEST(SongEventsTest, ChannelMessagesOnlyInTickOrderThenTrackOrder)
{
    const vesk_midi::SongData song = SongFromTracks({
        {{0, {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}},
         {0, {0xF0, 0x01, 0xF7}},
         {100, {0x90, 60, 90}},
         {200, {0x80, 60, 0}}},
        {{100, {0xC1, 5}}, {100, {0x91, 64, 80}}, {150, {0xD1, 40}}},
    });
    const SongEvents events(song);
    // The meta event and the system-exclusive message are gone. At tick 100 the first track's note
    // comes before the second track's two messages, which keep their own order.
    EXPECT_EQ(AllBytes(events.Range(0, 1000)),
              (Messages{{0x90, 60, 90}, {0xC1, 5}, {0x91, 64, 80}, {0xD1, 40}, {0x80, 60, 0}}));
    EXPECT_EQ(events.Range(0, 1000)[3].tick, 150u);
}

TEST(SongEventsTest, RangeHoldsFromUpToButNotIncludingTo)
{
    const vesk_midi::SongData song = SongFromTracks({{
        {0, {0x90, 1, 1}},
        {10, {0x90, 2, 1}},
        {10, {0x90, 3, 1}},
        {20, {0x90, 4, 1}},
    }});
    const SongEvents events(song);
    struct Case {
        uint32_t from, to;
        std::vector<uint8_t> notes;
    };
    // The cases put each bound on an event's tick and beside it, since 10 holds two notes that
    // must come or go together; an empty range and a reversed one give nothing.
    const Case cases[] = {
        {0, 10, {1}},  {0, 11, {1, 2, 3}}, {10, 20, {2, 3}}, {11, 20, {}},
        {20, 21, {4}}, {21, 1000, {}},     {10, 10, {}},     {20, 10, {}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> notes;
        for (const ScheduledEvent& event : events.Range(c.from, c.to))
            notes.push_back(event.bytes[1]);
        EXPECT_EQ(notes, c.notes) << "[" << c.from << ", " << c.to << ")";
    }
}

TEST(SongEventsTest, ChaseGivesTheLastSettingsBeforeTheTickPerChannel)
{
    const vesk_midi::SongData song = SongFromTracks({
        {
            {0, {0xC0, 10}},
            {0, {0xB0, 7, 100}},
            {0, {0xB0, 0, 1}},
            {100, {0xB0, 7, 80}},
            {100, {0xB0, 10, 30}},
            {150, {0xE0, 0, 80}},
            {150, {0xB0, 123, 0}}, // all notes off: a mode message, never chased
            {200, {0xC0, 20}},
            {200, {0x90, 60, 100}},
        },
        {{50, {0xC3, 7}}, {50, {0xB3, 64, 127}}},
    });
    const SongEvents events(song);

    // One buffer for every call: each call's messages replace the last call's.
    std::vector<ScheduledEvent> chase;
    events.ChaseMessages(201, chase);
    // For channel 0 the later program 20 and volume 80 win over 10 and 100, and the note at 200 is
    // not a setting. Controller 0 selects the bank and comes before the program change, because a
    // bank takes effect with the next program change. Channel 3 follows.
    EXPECT_EQ(AllBytes(chase), (Messages{{0xB0, 0, 1},
                                         {0xC0, 20},
                                         {0xB0, 7, 80},
                                         {0xB0, 10, 30},
                                         {0xE0, 0, 80},
                                         {0xC3, 7},
                                         {0xB3, 64, 127}}));
    // The messages carry the tick asked for, not the tick where the song set them.
    for (const ScheduledEvent& event : chase)
        EXPECT_EQ(event.tick, 201u);
    // Events at tick 100 itself do not count, so volume is still 100 and there is no pan yet;
    // Range from 100 would give them.
    events.ChaseMessages(100, chase);
    EXPECT_EQ(AllBytes(chase),
              (Messages{{0xB0, 0, 1}, {0xC0, 10}, {0xB0, 7, 100}, {0xC3, 7}, {0xB3, 64, 127}}));
    // Nothing lies before tick 0, so the buffer must come back empty and not with the last call's
    // messages.
    events.ChaseMessages(0, chase);
    EXPECT_TRUE(chase.empty());
}

} // namespace
