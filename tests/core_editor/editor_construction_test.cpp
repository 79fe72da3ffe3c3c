/*
 * Checks the state an editor has straight after construction, and the lookups and output path
 * calls that need no undo history. Each test starts from the fixture show that SetUp builds, and
 * some call Rebuild first to change the builder before a new editor is made. What the editor did
 * is then read back from the active change log through Log, Has and Snapshot, not from the editor
 * alone.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "vesk_core/events.h"

TEST_F(EditorTest, EverySongOfTheShowGetsALog)
{
    // Song "3" is built with NotInChangeLog, so the log found here was added while the editor was
    // constructed.
    EXPECT_TRUE(Snapshot().HasSongLog("3"));
    EXPECT_EQ(Log("3").TotalEventCount(), 0u);
    EXPECT_EQ(Log("3").GetAttacca(), 0);

    // "03" selects the same song as "3": the caesura added next turns up in the log of "3".
    editor_->SelectSongLogForEditing("03");
    editor_->AddEvent(CL::Caesura(1440, "", 0));
    EXPECT_EQ(Log("3").GetCaesuras().size(), 1u);
}

// Both clicks lie in 4/4 bars. The value 5 is taken out and listed under its song with a reason,
// while the value 4 stays in the log and is not listed.
TEST_F(EditorTest, ClicksTheSongDoesNotAllowAreRemovedAndListed)
{
    Rebuild([](auto& builder) {
        builder.Song("1").Event(CL::Click(0, 1920, "K1", 5)).Event(CL::Click(3840, 5760, "K2", 4));
    });

    const auto modified = editor_->GetModifiedClickEdits();
    ASSERT_EQ(modified.size(), 1u);
    const auto& clicks = modified.at("1");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].first.EventId(), "K1");
    EXPECT_EQ(clicks[0].second, "Click value 5 is not allowed here.");
    EXPECT_FALSE(Has("1", "K1"));
    EXPECT_TRUE(Has("1", "K2"));
}

TEST_F(EditorTest, OutputPathsLiveInTheEditorAndReachTheLog)
{
    Rebuild([](auto& builder) { builder.OutputPath({"P1", "Stage L", "", ""}); });
    const auto& paths = editor_->GetOutputPathMap();
    ASSERT_EQ(paths.count("P1"), 1u);

    editor_->SetOutputPath(CL::OutputPath("P2", "Stage R", "dev2"));
    editor_->SetOutputPath(CL::OutputPath("P1", "Front", "dev1"));
    // Deleting an id that is not in the map is accepted and changes nothing, so the size below
    // stays 2.
    editor_->DeleteOutputPath(CL::OutputPath("P9", "", ""));

    // The map keeps its address through edits, so a reference taken once goes on showing the
    // current paths.
    EXPECT_EQ(&editor_->GetOutputPathMap(), &paths);
    EXPECT_EQ(paths.at("P1").GetName(), "Front");
    EXPECT_EQ(paths.size(), 2u);
    EXPECT_EQ(Snapshot().GetOutputPaths(), paths);

    // The id alone decides what is deleted; the name and device given here are blank.
    editor_->DeleteOutputPath(CL::OutputPath("P2", "", ""));
    EXPECT_EQ(Snapshot().GetOutputPaths().count("P2"), 0u);
    EXPECT_FALSE(editor_->CanUndo());
}

TEST_F(EditorTest, TickMappingsLeaveCuts)
{
    Rebuild([](auto& builder) {
        builder.Song("1").Event(CL::Cut(3840, 4800, "C2", 0));
        builder.Song("2").Event(CL::Cut(0, 960, "C3", 0));
    });
    EXPECT_EQ(editor_->GetTickIndexNotBoundedByExistingCut(2000), 2000u) << "no song selected";

    editor_->SelectSongLogForEditing("1");
    struct Case {
        uint32_t tick, outOfCut, beatBeforeCut;
    };
    // E1 (1920 to 3840) and C2 (3840 to 4800) touch, so tick 2000 leaves both at once and gives
    // 4800. The other mapping goes one beat before the cut that holds the tick: 1920 - 480 = 1440.
    // From 3840 it gives 3360, although that tick lies inside E1. A cut holds its start but not
    // its end, so 4800 maps to itself.
    for (const Case& c : {Case{1919, 1919, 1919}, Case{1920, 4800, 1440}, Case{2000, 4800, 1440},
                          Case{3840, 4800, 3360}, Case{4800, 4800, 4800}}) {
        SCOPED_TRACE(c.tick);
        EXPECT_EQ(editor_->GetTickIndexNotBoundedByExistingCut(c.tick), c.outOfCut);
        EXPECT_EQ(editor_->GetTickIndexNotBoundedByCutAndOneBeatBefore(c.tick), c.beatBeforeCut);
    }

    editor_->SelectSongLogForEditing("2");
    // The cut starts at tick 0, so there is no beat before it and the result stops at 0.
    EXPECT_EQ(editor_->GetTickIndexNotBoundedByCutAndOneBeatBefore(500), 0u);
}

TEST_F(EditorTest, BarLabelsAndTicksComeFromTheShow)
{
    EXPECT_EQ(editor_->GetBarTickIndex("1", "2"), 1920u);
    EXPECT_EQ(editor_->GetBarTickIndex("1", "3a"), 3840u);
    EXPECT_EQ(editor_->GetBarTickIndex("3", "3"), 2880u);
    // The third bar is labelled "3a", and the label replaces the number, so "3" names no bar of
    // song "1".
    EXPECT_THROW(editor_->GetBarTickIndex("1", "3"), std::out_of_range);
    EXPECT_THROW(editor_->GetBarTickIndex("1", "9"), std::out_of_range);

    EXPECT_EQ(editor_->GetBarString("1", 0), "1");
    EXPECT_EQ(editor_->GetBarString("1", 3900), "3a");
    // 8 bars of 1920 ticks end at 15360, so 15359 is the last tick of bar 8. In song "3" a bar has
    // 3 * 480 = 1440 ticks, which puts 2879 at the end of bar 2.
    EXPECT_EQ(editor_->GetBarString("1", 15359), "8");
    EXPECT_EQ(editor_->GetBarString("3", 2879), "2");
}

TEST_F(EditorTest, VersionComesFromTheActiveLog)
{
    Rebuild([](auto& builder) { builder.LogVersion(2, 5); });
    EXPECT_EQ(editor_->GetVersion(), cmn::VESKVersion(2, 5));
    EXPECT_FALSE(editor_->ChangelogIsReadOnly());
}
