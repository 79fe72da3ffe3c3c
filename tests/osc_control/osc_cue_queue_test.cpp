// The held cues: a resume sends those of the current song in arrival order, and each flush or
// clear empties the queue.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main_window/osc_cue_queue.h"

namespace vesk::qt {
namespace {

CL::Osc Cue(const std::string& id)
{
    return CL::Osc(0, id, CL::OscProperties("/cue/" + id + "/go", "N1"));
}

// Returns the ids in queue order and also checks that a cue taken back carries no delay, so a
// resume sends it at once.
std::vector<std::string> Ids(const std::vector<OscCueQueue::Entry>& entries)
{
    std::vector<std::string> ids;
    for (const OscCueQueue::Entry& entry : entries) {
        EXPECT_EQ(entry.delay, 0u);
        ids.push_back(entry.cue.EventId());
    }
    return ids;
}

TEST(OscCueQueueTest, ResumeSendsTheCurrentSongsCuesOnly)
{
    struct Case {
        const char* name;
        std::string currentSong;
        std::string firstSong;
        std::vector<std::string> expected;
    };
    // Cue "b" is held without a song and counts as the first song's: with current and first song
    // both "1" it comes out along with "d", in the order held.
    const Case cases[] = {
        {"the song the cues came in", "4", "1", {"a", "c"}},
        {"the first song takes cues held without a song", "1", "1", {"b", "d"}},
        {"another song", "2", "1", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OscCueQueue queue;
        queue.Hold(Cue("a"), "4");
        queue.Hold(Cue("b"), "");
        queue.Hold(Cue("c"), "4");
        queue.Hold(Cue("d"), "1");
        EXPECT_EQ(Ids(queue.TakeForSong(c.currentSong, c.firstSong)), c.expected);
        // Asks for song "4" even after the case for song "2" returned nothing: "a" and "c" must be
        // gone, not kept for later.
        EXPECT_TRUE(queue.TakeForSong("4", "1").empty()) << "a flush empties the queue";
    }
}

TEST(OscCueQueueTest, ClearDropsEveryCue)
{
    OscCueQueue queue;
    queue.Hold(Cue("a"), "4");
    queue.Hold(Cue("b"), "");
    queue.Clear();
    // With "4" as both current and first song, "a" and the songless "b" would both come out if
    // they were still held.
    EXPECT_TRUE(queue.TakeForSong("4", "4").empty());
}

} // namespace
} // namespace vesk::qt
