#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "logdata_fixture.h"
#include "platform_testing/temp_folder.h"
#include "vesk_core/change_log.h"
#include "vesk_core/directories.h"
#include "vesk_core/logdata_format.h"

namespace {

using changelog_test::ReadTextFile;
using changelog_test::SampleChangeLog;
using vesk::fixtures::TempFolder;

TEST(ChangeLogTest, SavedLogLoadsBackEqual)
{
    TempFolder folder;
    CL::ChangeLog original = SampleChangeLog();
    const std::string path = original.Save(folder.Path());
    EXPECT_EQ(path, (folder / "Harbour Lights-3.12.logdata"));
    EXPECT_NE(original.GetModificationTime(), 0u);

    const CL::ChangeLog loaded(path);
    EXPECT_TRUE(loaded == original);
    EXPECT_FALSE(loaded.IsReadOnly());
    EXPECT_EQ(loaded.GetModificationTime(), original.GetModificationTime());
    EXPECT_EQ(loaded.GetSongLog("1").GetSfxs().size(), 2u);
    EXPECT_EQ(loaded.GetSongLog("1").GetTempoScales()[0].float_value(), 1.05);
    EXPECT_EQ(loaded.GetSongLog("1").GetMarkers()[0].value(), "Verse \"one\" – Anfang");

    // Saving what was loaded gives the same bytes.
    CL::ChangeLog again(path);
    TempFolder other;
    EXPECT_EQ(ReadTextFile(again.Save(other.Path())), ReadTextFile(path));
}

TEST(ChangeLogTest, FileNameIsCleanShowNameAndVersion)
{
    struct Case {
        std::string show;
        cmn::VESKVersion version;
        std::string fileName;
    };
    const Case cases[] = {
        { "Harbour Lights", { 1, 2 }, "Harbour Lights-1.2.logdata" },
        { "", { 0, 0 }, "changelog-0.0.logdata" },
        { "../../etc/passwd", { 1, 10 }, "_.._etc_passwd-1.10.logdata" },
        { "A/B:C?", { 65535, 65535 }, "A_B_C_-65535.65535.logdata" },
    };
    for (const Case& c : cases) {
        CL::ChangeLog log;
        log.SetShowName(c.show);
        log.SetVersion(c.version);
        EXPECT_EQ(log.GetFileName(), c.fileName) << c.show;
    }
}

TEST(ChangeLogTest, SaveWithoutFolderUsesTheShowFolder)
{
    TempFolder folder;
    directories.SetShowDirectory(folder.Path());
    CL::ChangeLog log = SampleChangeLog();
    log.GetVersion().minor_version = 13;
    EXPECT_EQ(log.Save(""), (folder / "Harbour Lights-3.13.logdata"));
    EXPECT_TRUE(std::filesystem::exists((folder / "Harbour Lights-3.13.logdata")));
    directories.SetShowDirectory("");
}

TEST(ChangeLogTest, LogsThatWouldNotReadBackAreNotSaved)
{
    struct Case {
        const char* name;
        std::function<void(CL::ChangeLog&)> spoil;
    };
    const Case cases[] = {
        { "show name not UTF-8", [](CL::ChangeLog& log) { log.SetShowName("Bad \xff"); } },
        { "marker not UTF-8",
            [](CL::ChangeLog& log) { log.GetSongLog("2").AddEvent(CL::Marker(0, "\xc3", "")); } },
        { "port too big",
            [](CL::ChangeLog& log) {
                log.SetNetworks({ CL::NetworkPath("D", "N", "", 70000, 0) });
            } },
        { "protocol 2",
            [](CL::ChangeLog& log) { log.SetNetworks({ CL::NetworkPath("D", "N", "", 1, 2) }); } },
        { "attacca 3", [](CL::ChangeLog& log) { log.GetSongLog("1").SetAttacca(3); } },
        { "empty song number", [](CL::ChangeLog& log) { log.AddSongLog(""); } },
        { "output path filed under another id",
            [](CL::ChangeLog& log) {
                log.SetOutputPaths({ { "a", CL::OutputPath("b", "", "") } });
            } },
        { "factor not finite",
            [](CL::ChangeLog& log) {
                log.GetSongLog("2").AddEvent(CL::TempoScale(0, 9, "", std::nan("")));
            } },
    };
    for (const Case& c : cases) {
        TempFolder folder;
        CL::ChangeLog log = SampleChangeLog();
        c.spoil(log);
        const std::string path = (folder / log.GetFileName());
        try {
            log.Save(folder.Path());
            ADD_FAILURE() << c.name << " was saved";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "Unable to save change log: " + path) << c.name;
        }
        EXPECT_TRUE(std::filesystem::is_empty(folder.Path())) << c.name;
    }

    TempFolder folder;
    CL::ChangeLog log = SampleChangeLog();
    EXPECT_THROW(log.Save((folder / "missing")), std::runtime_error);
}

TEST(ChangeLogTest, SaveReplacesAnEarlierFileOfTheSameVersion)
{
    TempFolder folder;
    CL::ChangeLog log = SampleChangeLog();
    const std::string path = log.Save(folder.Path());
    log.GetSongLog("2").SetAttacca(1);
    EXPECT_EQ(log.Save(folder.Path()), path);
    EXPECT_TRUE(CL::ChangeLog(path) == log);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                  std::filesystem::directory_iterator()),
        1);
}

TEST(ChangeLogTest, SongLogsByNumericOrderAndUnknownSongs)
{
    const CL::ChangeLog log = SampleChangeLog();
    std::vector<std::string> order;
    for (const auto& [song, songLog] : log.GetSongLogs()) {
        order.push_back(song);
    }
    EXPECT_EQ(order, (std::vector<std::string> { "1", "2", "10a" }));
    EXPECT_EQ(log.GetSongLog("10a").GetAttacca(), 2);
    EXPECT_THROW(log.GetSongLog("3"), std::out_of_range);
    EXPECT_EQ(log.VolumeAtTick("1", 0), 1.0);
}

TEST(ChangeLogTest, EqualityTreatsAMissingSongLogAsEmpty)
{
    CL::ChangeLog a = SampleChangeLog();
    CL::ChangeLog b = SampleChangeLog();
    b.AddSongLog("99");
    EXPECT_TRUE(a == b);
    b.GetSongLog("99").SetAttacca(1);
    EXPECT_FALSE(a == b);

    CL::ChangeLog c = SampleChangeLog();
    c.SetModificationTime(12345);
    EXPECT_TRUE(a == c);
    c.SetNetworks({});
    EXPECT_FALSE(a == c);

    CL::ChangeLog d = SampleChangeLog();
    d.GetSongLog("1").RemoveEvent(83, 0);
    EXPECT_FALSE(a == d);
    EXPECT_FALSE(d == a);
}

TEST(ChangeLogTest, MissingAndRepeatedIdsAreAssignedInSongKindTickOrder)
{
    const std::string text = R"({ "format": 1, "version": [1, 0], "songs": {
        "2": { "events": [ { "code": 69, "start": 10, "id": "" },
                           { "code": 66, "start": 900, "end": 950, "id": "E1" },
                           { "code": 66, "start": 100, "end": 200 } ] },
        "1": { "events": [ { "code": 69, "start": 5, "id": "E2" },
                           { "code": 69, "start": 1, "id": "E2" },
                           { "code": 83, "start": 7, "id": "E1" } ] } } })";
    const CL::ChangeLog log = CL::logdata::Parse(text, "ids.logdata");
    const auto& song1 = log.GetSongLog("1");
    EXPECT_EQ(song1.GetMarkers()[0].EventId(), "E2");
    EXPECT_EQ(song1.GetMarkers()[1].EventId(), "E3");
    EXPECT_EQ(song1.GetOscs()[0].EventId(), "E1");
    const auto& song2 = log.GetSongLog("2");
    EXPECT_EQ(song2.GetCuts()[0].EventId(), "E4");
    EXPECT_EQ(song2.GetCuts()[1].EventId(), "E1");
    EXPECT_EQ(song2.GetMarkers()[0].EventId(), "E5");
    EXPECT_TRUE(CL::logdata::Parse(text, "again.logdata") == log);
    EXPECT_EQ(log.FirstFreeEventId(), "E6");
}

TEST(ChangeLogTest, FactorsReadExactlyAndWriteBackUnchanged)
{
    const struct {
        const char* text;
        double value;
    } cases[] = {
        { "1.0000000000000002", 1.0000000000000002 },
        { "0.1", 0.1 },
        { "2.2250738585072011e-308", 2.2250738585072011e-308 },
        { "1", 1.0 },
        { "-0.75", -0.75 },
    };
    for (const auto& c : cases) {
        const CL::ChangeLog log = CL::logdata::Parse(
            std::string(R"({ "format": 1, "version": [1, 0], "songs": { "1": { "events": [
                { "code": 68, "start": 0, "end": 9, "float": )")
                + c.text + " } ] } } }",
            "factor.logdata");
        EXPECT_EQ(log.GetSongLog("1").GetTempoScales()[0].float_value(), c.value) << c.text;
        EXPECT_TRUE(CL::logdata::Parse(CL::logdata::Serialize(log), "again.logdata") == log)
            << c.text;
    }
}

TEST(ChangeLogTest, UnknownMembersAreIgnoredAndDefaultsFilled)
{
    const CL::ChangeLog log = CL::logdata::Parse(R"({ "format": 1, "version": [2, 5],
        "future": { "x": [1, 2, 3] },
        "songs": { "4": { "colour": "red", "events": [
            { "code": 64, "start": 0, "end": 480, "id": "V", "later": true } ] } } })",
        "extra.logdata");
    EXPECT_EQ(log.GetVersion(), cmn::VESKVersion(2, 5));
    EXPECT_EQ(log.GetShowName(), "");
    EXPECT_TRUE(log.GetNetworks().empty());
    EXPECT_EQ(log.GetSongLog("4").GetAttacca(), 0);
    EXPECT_EQ(log.GetSongLog("4").GetVamps()[0].int_value(), 0);
}

} // namespace
