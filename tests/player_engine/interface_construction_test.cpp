/*
 * Builds show folders file by file and checks what the facade makes of them when it is
 * constructed: which files it finds, which version becomes active, what it registers globally and
 * which errors it raises. The splitting of names and the folder search are tested on their own
 * first. Registered folders outlive a test, so the test of failed constructions compares with the
 * values it finds at its start, not with fixed ones.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interface.h"
#include "kit/errors.h"
#include "kit/path.h"
#include "kit/thread_names.h"
#include "player_core_testing/show_folder_fixture.h"
#include "show_folder_files.h"
#include "vesk_core/change_log.h"
#include "vesk_core/directories.h"

namespace fs = std::filesystem;
using vesk::fixtures::FacadeFixture;
using vesk::fixtures::ShowBuilder;
using vesk::fixtures::TempFolder;
using vesk::fixtures::TestInterface;
using vesk::fixtures::TwoSongShow;

namespace {

void Copy(const std::string& from, const std::string& to)
{
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

} // namespace

TEST(SplitString, FollowsTheDelimiterAndLimit)
{
    struct Case {
        std::string text;
        int limit;
        std::vector<std::string> pieces;
    };
    // The limit counts cuts, not pieces: 0 leaves the text whole, 1 gives two pieces with the rest
    // uncut, and -1 sets no limit. Empty text gives one empty piece rather than none.
    const std::vector<Case> cases = {
        {"a-b-1.2", -1, {"a", "b", "1.2"}},
        {"a-", -1, {"a", ""}},
        {"", -1, {""}},
        {"1.2", -1, {"1.2"}},
        {"a-b-c", 0, {"a-b-c"}},
        {"a-b-c", 1, {"a", "b-c"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitString(c.text, '-', c.limit), c.pieces) << c.text << " limit " << c.limit;
}

TEST(ShowFolderFiles, DiscoversTheFilesByExactExtension)
{
    TempFolder folder;
    // Of two show data files the last by name is taken. A log's version stands after the last
    // dash, so My-Show-2.0 gives 2.0; without a dash the whole stem counts, and 7 becomes 7.0. The
    // upper-case extension does not match.
    for (const char* name : {"B.showdata", "A.showdata", "Show-1.10.logdata", "Show-1.2.logdata",
                             "My-Show-2.0.logdata", "7.logdata", "Show-9.0.LOGDATA", "notes.txt"})
        std::ofstream(folder / name) << "x";

    const ShowFolderFiles files = FindShowFolderFiles(folder.Path());
    EXPECT_EQ(files.showDataFilename, "B.showdata");
    EXPECT_EQ(files.scoreFilename, "");
    std::vector<std::pair<std::string, std::string>> logs;
    for (const auto& [version, name] : files.changeLogs)
        logs.emplace_back(version.GetAsString(), name);
    // Ordered by number, part by part: as text, 1.10 would come before 1.2.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"1.2", "Show-1.2.logdata"},
        {"1.10", "Show-1.10.logdata"},
        {"2.0", "My-Show-2.0.logdata"},
        {"7.0", "7.logdata"},
    };
    EXPECT_EQ(logs, expected);
}

TEST(InterfaceConstruction, MissingFilesRaiseTheFacadeErrors)
{
    const ShowBuilder builder = TwoSongShow();
    // Kept to show that a failed construction leaves the folders registered earlier as they were.
    const std::string showFolder = directories.GetShowDirectory();
    const std::string settingsFolder = directories.GetSettingsDirectory();
    struct Case {
        bool showData;
        bool changeLog;
        std::string message;
    };
    // Missing show data is reported whether or not a change log exists, so the change log error
    // needs show data to be present.
    for (const Case& c :
         {Case{false, false, "Cannot locate showdata file"}, Case{false, true, "Cannot locate showdata file"},
          Case{true, false, "Cannot locate change log file."}}) {
        TempFolder show, settings;
        if (c.showData)
            builder.WriteShowData(show.Path());
        if (c.changeLog)
            builder.WriteLogData(show.Path());
        try {
            TestInterface facade(show.Path(), settings.Path());
            ADD_FAILURE() << "constructed without " << (c.showData ? "a change log" : "show data");
        } catch (const NoShowData& e) {
            EXPECT_FALSE(c.showData);
            EXPECT_EQ(std::string(e.what()), c.message);
        } catch (const NoChangeLog& e) {
            EXPECT_TRUE(c.showData);
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        // The show open before stays registered.
        EXPECT_EQ(directories.GetShowDirectory(), showFolder);
        EXPECT_EQ(directories.GetSettingsDirectory(), settingsFolder);
    }
}

TEST(InterfaceConstruction, ALogOfANewerFormatPassesTheCoreError)
{
    ShowBuilder builder = TwoSongShow();
    // A format number the reader does not accept. The core's own exception type must reach the
    // caller, not one of the facade's errors.
    builder.LogFormat(3);
    TempFolder show, settings;
    builder.WriteTo(show.Path());
    EXPECT_THROW(TestInterface(show.Path(), settings.Path()), CL::ChangeLogVersionError);
}

TEST(InterfaceConstruction, MakesTheNewestVersionActiveAndRegistersTheFolders)
{
    ShowBuilder builder = TwoSongShow();
    TempFolder show, settings;
    builder.LogVersion(1, 2).WriteLogData(show.Path());
    builder.LogVersion(1, 10).WriteLogData(show.Path());
    const std::string newest = builder.LogVersion(2, 0).WriteLogData(show.Path());
    // Holds the contents of 2.0 under a higher version, but its upper-case extension must keep it
    // from being chosen.
    Copy(newest, show / "Show-9.0.LOGDATA");
    builder.WriteShowData(show.Path());
    // A second show data file whose name sorts last, and so the one expected below.
    Copy(show / builder.ShowDataFileName(), show / "Zz.showdata");

    TestInterface facade(show.Path(), settings.Path());
    EXPECT_EQ(facade.GetChangelogFilename(), show / kit::path::basename(newest));
    EXPECT_EQ(facade.GetLogVersion(), "2.0");
    EXPECT_EQ(facade.GetShowDataFilename(), "Zz.showdata");
    EXPECT_EQ(facade.GetScoreFilename(), "");
    EXPECT_EQ(facade.GetShowDirectory(), show.Path());
    EXPECT_EQ(facade.GetSettingsFilename(), show / "settings.json");
    // Construction also names the calling thread and points the thread error log into the settings
    // folder.
    EXPECT_EQ(kit::threadNames.GetNameOfCurrentThread(), "Parent");
    EXPECT_EQ(kit::GetThreadExceptionLogPath(), settings / "vesk.threaderr");
    ASSERT_NE(facade.GetChangeLogEditor(), nullptr);

    std::vector<std::string> versions;
    for (const auto& [version, name] : facade.GetLogMap())
        versions.push_back(version);
    EXPECT_EQ(versions, (std::vector<std::string>{"1.2", "1.10", "2.0"}));
}

TEST(InterfaceConstruction, TheScoreIsFoundByName)
{
    ShowBuilder builder = TwoSongShow();
    // Three bytes that are no PNG image: the score is found by its file name, without its pages
    // being decoded.
    builder.ScorePage("page1.png", {1, 2, 3});
    FacadeFixture fixture(builder);
    EXPECT_EQ(fixture.Facade().GetScoreFilename(), builder.ScoreFileName());
}

TEST(InterfaceConstruction, BaseVersionsOfProductOperationsRaise)
{
    FacadeFixture fixture(TwoSongShow());
    Interface& facade = fixture.Facade();
    // The base class throws for these operations, and the message names the method called.
    // GetScoreTar below throws a different type, so it needs its own handler.
    try {
        facade.SetOscControlDefaultPort(53000);
        ADD_FAILURE();
    } catch (const MethodNotImplemented& e) {
        EXPECT_STREQ(e.what(), "Method SetOscControlDefaultPort Not Implemented.");
    }
    try {
        facade.DoOscProcessing(true);
        ADD_FAILURE();
    } catch (const MethodNotImplemented& e) {
        EXPECT_STREQ(e.what(), "Method DoOscProcessing Not Implemented.");
    }
    try {
        facade.GetScoreTar();
        ADD_FAILURE();
    } catch (const kit::NotImplementedError& e) {
        EXPECT_STREQ(e.what(), "The base class Interface does not load the score file.");
    }
}
