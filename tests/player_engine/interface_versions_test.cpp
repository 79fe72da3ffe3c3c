/*
 * Checks how the façade numbers, stores and switches change log versions, using show folders
 * written at a chosen starting version. Each save or switch is judged by the current version text,
 * the current file name and the map from version to file, which have to agree after success and
 * stay as they were after a failure. SetLogVersion is the exception, as it changes the text alone.
 * Fixtures are built per case because a save changes the version the next one would count from.
 */
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/path.h"
#include "player_core_testing/show_folder_fixture.h"

namespace fs = std::filesystem;
using vesk::fixtures::FacadeFixture;
using vesk::fixtures::ShowBuilder;
using vesk::fixtures::TwoSongShow;

namespace {

ShowBuilder ShowAtVersion(uint16_t majorVersion, uint16_t minorVersion)
{
    ShowBuilder builder = TwoSongShow();
    builder.LogVersion(majorVersion, minorVersion);
    return builder;
}

// Keeps the map's own iteration order, so comparing the result checks the ordering of versions as
// well as their presence.
std::vector<std::string> Versions(const Interface& facade)
{
    std::vector<std::string> versions;
    for (const auto& [version, name] : facade.GetLogMap())
        versions.push_back(version);
    return versions;
}

} // namespace

TEST(ChangeLogVersions, EachSaveWritesTheNextVersionAndMakesItCurrent)
{
    struct Case {
        std::string name;
        std::function<std::string(Interface&)> save;
        std::string expected;
    };
    // All cases start from 2.3. A new major resets the minor to 0, a new minor gives 2.4, and a
    // copy raises the major but keeps the minor, giving 3.3. An explicit version may be lower than
    // the current one and still becomes current.
    const std::vector<Case> cases = {
        {"new major", [](Interface& f) { return f.SaveChangelog(true); }, "3.0"},
        {"new minor", [](Interface& f) { return f.SaveChangelog(false); }, "2.4"},
        {"copy", [](Interface& f) { return f.SaveChangelogCopy(); }, "3.3"},
        {"explicit lower", [](Interface& f) { return f.SaveChangelog(1, 7); }, "1.7"},
    };
    for (const Case& c : cases) {
        FacadeFixture fixture(ShowAtVersion(2, 3));
        Interface& facade = fixture.Facade();
        EXPECT_EQ(c.save(facade), c.expected) << c.name;
        EXPECT_EQ(facade.GetLogVersion(), c.expected) << c.name;
        const std::string file = facade.GetChangelogFilename();
        EXPECT_TRUE(fs::exists(file)) << c.name;
        EXPECT_EQ(kit::path::split(file).first, fixture.ShowFolder().Path()) << c.name;
        // The map holds bare file names, while GetChangelogFilename returns the path inside the
        // show folder.
        EXPECT_EQ(facade.GetLogMap().at(c.expected), kit::path::basename(file)) << c.name;
        // Saving adds a version; the one it started from stays listed.
        EXPECT_EQ(facade.GetLogMap().count("2.3"), 1u) << c.name;
    }
}

TEST(ChangeLogVersions, SavingAVersionAgainReplacesItsFileAndTheMapOrdersNumerically)
{
    FacadeFixture fixture(ShowAtVersion(1, 9));
    Interface& facade = fixture.Facade();
    // Saving 1.10 twice leaves one entry. Numeric order puts it after 1.9, whereas comparing the
    // text would put "1.10" first.
    facade.SaveChangelog(1, 10);
    facade.SaveChangelog(1, 10);
    facade.SaveChangelog(7, 0);
    EXPECT_EQ(Versions(facade), (std::vector<std::string>{"1.9", "1.10", "7.0"}));
    EXPECT_EQ(facade.GetLogVersion(), "7.0");
}

TEST(ChangeLogVersions, VersionNumbersOutside16BitsAreRefused)
{
    struct Case {
        std::string name;
        uint16_t majorVersion, minorVersion;
        std::function<void(Interface&)> save;
    };
    // The largest allowed number is 65535. Two rows pass a number outside the range, and three
    // start at the limit so that the automatic step to 65536 is what fails.
    const std::vector<Case> cases = {
        {"major above", 1, 0, [](Interface& f) { f.SaveChangelog(70000, 0); }},
        {"minor negative", 1, 0, [](Interface& f) { f.SaveChangelog(1, -1); }},
        {"next major", 65535, 2, [](Interface& f) { f.SaveChangelog(true); }},
        {"next minor", 4, 65535, [](Interface& f) { f.SaveChangelog(false); }},
        {"copy", 65535, 0, [](Interface& f) { f.SaveChangelogCopy(); }},
    };
    for (const Case& c : cases) {
        FacadeFixture fixture(ShowAtVersion(c.majorVersion, c.minorVersion));
        Interface& facade = fixture.Facade();
        const std::string before = facade.GetLogVersion();
        const std::string file = facade.GetChangelogFilename();
        EXPECT_THROW(c.save(facade), std::out_of_range) << c.name;
        // The range check has to come before any change: version, file name and map are all as
        // before the refused save.
        EXPECT_EQ(facade.GetLogVersion(), before) << c.name;
        EXPECT_EQ(facade.GetChangelogFilename(), file) << c.name;
        EXPECT_EQ(Versions(facade).size(), 1u) << c.name;
    }
}

TEST(ChangeLogVersions, AFailedSaveKeepsTheVersionAndTheFileName)
{
    FacadeFixture fixture(ShowAtVersion(2, 3));
    Interface& facade = fixture.Facade();
    const std::string file = facade.GetChangelogFilename();
    // With the show folder gone, the new file has nowhere to be written.
    fs::remove_all(fixture.ShowFolder().Path());

    EXPECT_ANY_THROW(facade.SaveChangelog(false));
    EXPECT_EQ(facade.GetLogVersion(), "2.3");
    EXPECT_EQ(facade.GetChangelogFilename(), file);
    // The map still lists 2.3 although its file was just deleted, so this answer does not come
    // from the folder.
    EXPECT_EQ(Versions(facade), (std::vector<std::string>{"2.3"}));
}

TEST(ChangeLogVersions, SwitchingToAnotherVersionReloadsTheLogAndTheEditor)
{
    FacadeFixture fixture(ShowAtVersion(1, 0));
    Interface& facade = fixture.Facade();
    // Switching takes a bare file name, which the façade joins to the show folder.
    const std::string first = kit::path::basename(facade.GetChangelogFilename());
    facade.SaveChangelog(true);
    // Kept for comparison alone and not dereferenced after the switch, which replaces the editor.
    // Code that holds this pointer has to fetch it again after a switch.
    const CL::Editor* editor = facade.GetChangeLogEditor();
    fixture.PlayerDouble().Log().Clear();

    facade.SetChangelogFilename(first);
    EXPECT_EQ(facade.GetLogVersion(), "1.0");
    EXPECT_EQ(facade.GetChangelogFilename(), fixture.ShowFolder() / first);
    EXPECT_NE(facade.GetChangeLogEditor(), editor);
    // Playback is halted once, and no song load or seek is sent to the player.
    EXPECT_EQ(fixture.PlayerDouble().Log().Calls(), (std::vector<std::string>{"HaltPlayback"}));
}

TEST(ChangeLogVersions, AFailedSwitchKeepsTheCurrentFile)
{
    FacadeFixture fixture(ShowAtVersion(1, 0));
    Interface& facade = fixture.Facade();
    const std::string file = facade.GetChangelogFilename();
    // The new name may be taken over once loading has succeeded, not before; otherwise the file
    // name and the loaded log would disagree.
    EXPECT_ANY_THROW(facade.SetChangelogFilename("Missing-4.0.logdata"));
    EXPECT_EQ(facade.GetChangelogFilename(), file);
    EXPECT_EQ(facade.GetLogVersion(), "1.0");
}

TEST(ChangeLogVersions, SetLogVersionChangesTheTextWithoutSaving)
{
    FacadeFixture fixture(ShowAtVersion(1, 0));
    Interface& facade = fixture.Facade();
    facade.SetLogVersion("4.12");
    EXPECT_EQ(facade.GetLogVersion(), "4.12");
    // No file is added, so until a save the version text can name a version that the map does not
    // contain.
    EXPECT_EQ(Versions(facade), (std::vector<std::string>{"1.0"}));
}
