/*
 * Checks the repair of paired events stored with their end before their start.
 * FixInvertedPairedEvents swaps the two ticks in the log, moves the event to its new place,
 * returns how many it changed and fills a description with one line for each. The tests rebuild
 * the fixture's show with such events, run the repair and read the stored events back by song and
 * id.
 */
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "platform_testing/song_builder.h"
#include "vesk_core/change_log_repair.h"
#include "vesk_core/events.h"

namespace {

// The caller passes the ticks already reversed, and they are stored in the record as given. The
// int value is the same for all kinds.
vesk::fixtures::LogEvent Inverted(uint8_t code, uint32_t start, uint32_t end, const std::string& id)
{
    vesk::fixtures::LogEvent e;
    e.code = code;
    e.start = start;
    e.end = end;
    e.id = id;
    e.intValue = 4;
    return e;
}

} // namespace

TEST_F(EditorTest, InvertedPairedEventsAreSwappedAndDescribed)
{
    Rebuild([](auto& builder) {
        builder.Song("1").Event(Inverted(66, 9000, 8000, "R1")).Event(Inverted(64, 6000, 100, "R2"));
        builder.Song("2").Event(Inverted(76, 1920, 960, "R3"));
    });
    std::string description;

    EXPECT_EQ(CL::FixInvertedPairedEvents(*show_, description), 3u);

    // The lines give the ticks as they were before the swap. Song 1 lists its vamp before its cut
    // although the cut was added first, so the order goes by kind within a song.
    EXPECT_EQ(description, "Song 1: Vamp R2 start 6000 end 100 was reversed.\n"
                           "Song 1: Cut R1 start 9000 end 8000 was reversed.\n"
                           "Song 2: Click R3 start 1920 end 960 was reversed.\n");
    EXPECT_EQ(Stored("1", "R1").start(), 8000u);
    EXPECT_EQ(Stored("1", "R1").end(), 9000u);
    EXPECT_EQ(Log("1").GetVamps()[0].EventId(), "R2") << "re-sorted by its new start";
    EXPECT_EQ(Stored("2", "R3").end(), 1920u);
}

TEST_F(EditorTest, NothingToRepairGivesAnEmptyDescription)
{
    // Starts with old text to show that the description is replaced, not added to, even when there
    // is nothing to report.
    std::string description = "stale";
    const CL::ChangeLog before = Snapshot();
    EXPECT_EQ(CL::FixInvertedPairedEvents(*show_, description), 0u);
    EXPECT_EQ(description, "");
    EXPECT_TRUE(Snapshot() == before);
}

TEST_F(EditorTest, ReversedEventsGoAfterTheEventsAtTheirNewStartInTheirStoredOrder)
{
    // K1 already starts at 1000, the tick at which V2, V1 and A1 will start once swapped, so the
    // result shows how ties are settled.
    Rebuild([](auto& builder) {
        builder.Song("1")
            .Event(CL::Vamp(1000, 2000, "K1", 0))
            .Event(CL::Vamp(2000, 2500, "K2", 0))
            .Event(Inverted(64, 3000, 1000, "V2"))
            .Event(Inverted(64, 5000, 1000, "V1"))
            .Event(CL::Sfx(500, 3000, "A2", CL::SfxProperties{"Wind"}, true))
            .Event(CL::Sfx(1000, 0, "P1", CL::SfxProperties{"Bell"}))
            .Event(Inverted(82, 4000, 1000, "A1"));
    });
    std::string description;

    EXPECT_EQ(CL::FixInvertedPairedEvents(*show_, description), 3u);

    // V2 is reported before V1 because it was stored first, at 3000 against 5000.
    EXPECT_EQ(description, "Song 1: Vamp V2 start 3000 end 1000 was reversed.\n"
                           "Song 1: Vamp V1 start 5000 end 1000 was reversed.\n"
                           "Song 1: Ambient Sfx A1 start 4000 end 1000 was reversed.\n");
    const auto ids = [](const auto& sequence) {
        std::vector<std::string> found;
        for (const auto& e : sequence)
            found.push_back(e.EventId());
        return found;
    };
    // V2 and V1 go behind K1 at tick 1000 in the order they were stored, and ahead of K2 at 2000.
    // E4 is not added above; it comes with the rebuilt show.
    EXPECT_EQ(ids(Log("1").GetVamps()), (std::vector<std::string>{"K1", "V2", "V1", "K2", "E4"}));
    // Plain and ambient effects share this list, so A1 also has to go behind P1, a plain effect at
    // the same tick.
    EXPECT_EQ(ids(Log("1").GetSfxs()), (std::vector<std::string>{"A2", "P1", "A1"}));
    EXPECT_EQ(Stored("1", "A1").start(), 1000u);
    EXPECT_EQ(Stored("1", "A1").code(), 82);
    // P1 has end 0 and start 1000, which looks reversed by numbers alone. The repair must go by
    // code and leave 81 out.
    EXPECT_EQ(Stored("1", "P1").start(), 1000u) << "a single-tick sound effect has no end to swap";
}
