#include <string>

#include "editor_fixture.h"
#include "platform_testing/song_builder.h"
#include "vesk_core/change_log_repair.h"
#include "vesk_core/events.h"

namespace {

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
    std::string description = "stale";
    const CL::ChangeLog before = Snapshot();
    EXPECT_EQ(CL::FixInvertedPairedEvents(*show_, description), 0u);
    EXPECT_EQ(description, "");
    EXPECT_TRUE(Snapshot() == before);
}
