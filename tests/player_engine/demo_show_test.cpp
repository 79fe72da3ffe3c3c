/*
 * Opens a copy of the built demo show through the facade, queries its songs, score, pages and
 * beats, and last saves a new change log. Saving comes at the end because it moves the version on
 * from the 1.0 checked first, and it works on the copy, so the built show stays as it is.
 */
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform_testing/temp_folder.h"
#include "player_core_testing/player_doubles.h"

namespace fs = std::filesystem;
using vesk::fixtures::TempFolder;
using vesk::fixtures::TestInterface;

// The façade over a copy of the demo show the build writes.
TEST(DemoShowFacade, OpensTheDemoShowAndAnswersItsQueries)
{
    TempFolder show, settings;
    fs::copy(VESK_DEMO_SHOW_DIR, show.Path(), fs::copy_options::recursive);
    TestInterface facade(show.Path(), settings.Path());

    EXPECT_EQ(facade.GetLogVersion(), "1.0");
    EXPECT_FALSE(facade.GetScoreFilename().empty());
    EXPECT_TRUE(fs::exists(show / facade.GetScoreFilename()));
    const auto songs = facade.GetSongNamesBySongNumber();
    ASSERT_FALSE(songs.empty());
    // With no song chosen yet, the first one in the show data is active.
    EXPECT_EQ(facade.PlayerDouble().GetActiveSongNumberRef().Get(),
              facade.GetShowData().GetSongs().front().GetSongNumber());
    EXPECT_EQ(facade.GetInvertedLoopEventCount(), 0u);
    EXPECT_EQ(facade.GetModifiedClickEditLog(), "");
    EXPECT_EQ(songs.count(facade.LookupPage(1).first), 1u);

    for (const auto& [number, name] : songs) {
        const auto beats = facade.GetBarsBeats(number);
        ASSERT_FALSE(beats.empty()) << number;
        // Ticks must rise strictly: two beats on one tick would fail.
        for (size_t i = 1; i < beats.size(); ++i)
            ASSERT_LT(beats[i - 1].tick, beats[i].tick) << number;
    }
    EXPECT_FALSE(facade.GetChangeLogPanelEvents().empty());

    // Saving raises the minor number, from 1.0 to 1.1.
    const std::string saved = facade.SaveChangelog(false);
    EXPECT_EQ(saved, "1.1");
    EXPECT_TRUE(fs::exists(facade.GetChangelogFilename()));
}
