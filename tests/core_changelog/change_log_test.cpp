/*
 * Checks how a change log is saved to a .logdata file and read back: the file name, the round
 * trip, the error text, and that a failed save leaves the earlier file as it was. Tests that touch
 * the disk work in a temporary folder of their own and start from the same sample log, which they
 * alter as needed. The later tests look at song order, equality, event ids and parsing, partly on
 * JSON text written out in the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <functional>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "kit/path.h"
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
    // Save is not const in effect: it stamps the log with a modification time, which loading the
    // file must give again.
    EXPECT_NE(original.GetModificationTime(), 0u);

    const CL::ChangeLog loaded(path);
    EXPECT_TRUE(loaded == original);
    EXPECT_FALSE(loaded.IsReadOnly());
    EXPECT_EQ(loaded.GetModificationTime(), original.GetModificationTime());
    EXPECT_EQ(loaded.GetSongLog("1").GetSfxs().size(), 2u);
    EXPECT_EQ(loaded.GetSongLog("1").GetTempoScales()[0].float_value(), 1.05);
    // The quotes need escaping in JSON and the dash is outside ASCII, so this covers both escaping
    // and UTF-8.
    EXPECT_EQ(loaded.GetSongLog("1").GetMarkers()[0].value(), "Verse \"one\" – Anfang");

    // Saving what was loaded gives the same bytes.
    CL::ChangeLog again(path);
    TempFolder other;
    // Also shows that the output does not depend on whether the log was built in memory or loaded.
    EXPECT_EQ(ReadTextFile(again.Save(other.Path())), ReadTextFile(path));
}

TEST(ChangeLogTest, FileNameIsCleanShowNameAndVersion)
{
    struct Case {
        std::string show;
        cmn::VESKVersion version;
        std::string fileName;
    };
    // Unsuitable characters become underscores and leading dots are dropped: "../../etc/passwd"
    // turns into ".._.._etc_passwd" and then "_.._etc_passwd", so a show name cannot lead out of
    // the folder. An empty name falls back to "changelog".
    const Case cases[] = {
        {"Harbour Lights", {1, 2}, "Harbour Lights-1.2.logdata"},
        {"", {0, 0}, "changelog-0.0.logdata"},
        {"../../etc/passwd", {1, 10}, "_.._etc_passwd-1.10.logdata"},
        {"A/B:C?", {65535, 65535}, "A_B_C_-65535.65535.logdata"},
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
    // The show directory is global, so it is reset at the end; otherwise later tests would point
    // to a folder that has been removed.
    directories.SetShowDirectory(folder.Path());
    CL::ChangeLog log = SampleChangeLog();
    // GetVersion gives a reference, so this changes the log itself and with it the file name, from
    // 3.12 to 3.13.
    log.GetVersion().minor_version = 13;
    EXPECT_EQ(log.Save(""), (folder / "Harbour Lights-3.13.logdata"));
    EXPECT_TRUE(std::filesystem::exists((folder / "Harbour Lights-3.13.logdata")));
    directories.SetShowDirectory("");
}

// Each case spoils one thing in a good log. Save must refuse it before anything reaches the
// folder, because such a file could not be loaded again.
TEST(ChangeLogTest, LogsThatWouldNotReadBackAreNotSaved)
{
    struct Case {
        const char* name;
        std::function<void(CL::ChangeLog&)> spoil;
        const char* reason;
    };
    // The byte ff never occurs in UTF-8, and c3 begins a two-byte character that is not completed.
    // A port of 70000 is above the 16-bit limit of 65535.
    const Case cases[] = {
        {"show name not UTF-8", [](CL::ChangeLog& log) { log.SetShowName("Bad \xff"); },
         "The change log's show_name is not UTF-8 text."},
        {"marker not UTF-8",
         [](CL::ChangeLog& log) { log.GetSongLog("2").AddEvent(CL::Marker(0, "\xc3", "")); },
         "The change log's text is not UTF-8 text."},
        {"port too big",
         [](CL::ChangeLog& log) { log.SetNetworks({CL::NetworkPath("D", "N", "", 70000, 0)}); },
         "Network D has no valid port and protocol."},
        {"protocol 2", [](CL::ChangeLog& log) { log.SetNetworks({CL::NetworkPath("D", "N", "", 1, 2)}); },
         "Network D has no valid port and protocol."},
        {"attacca 3", [](CL::ChangeLog& log) { log.GetSongLog("1").SetAttacca(3); },
         "Song 1 has no valid number and attacca."},
        {"empty song number", [](CL::ChangeLog& log) { log.AddSongLog(""); },
         "Song  has no valid number and attacca."},
        {"output path filed under another id",
         [](CL::ChangeLog& log) {
             // The map key and the id inside the path must agree; here they are "a" and "b".
             log.SetOutputPaths({{"a", CL::OutputPath("b", "", "")}});
         },
         "Output path b is filed as a."},
        {"factor not finite",
         [](CL::ChangeLog& log) { log.GetSongLog("2").AddEvent(CL::TempoScale(0, 9, "", std::nan(""))); },
         "has no finite value."},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        CL::ChangeLog log = SampleChangeLog();
        c.spoil(log);
        // Worked out after spoiling, since the case may have changed the show name.
        const std::string path = (folder / log.GetFileName());
        try {
            log.Save(folder.Path());
            ADD_FAILURE() << c.name << " was saved";
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            // rfind from position 0 can match only at the start, so this tests for a prefix.
            EXPECT_EQ(what.rfind("Unable to save change log: " + path + ": ", 0), 0u) << what;
            // Searches within the message because a reason may be just part of it, as with the
            // factor that is not finite.
            EXPECT_NE(what.find(c.reason), std::string::npos) << what;
        }
        EXPECT_TRUE(std::filesystem::is_empty(folder.Path())) << c.name;
    }

    TempFolder folder;
    CL::ChangeLog log = SampleChangeLog();
    // Save does not create a folder that is missing.
    EXPECT_THROW(log.Save((folder / "missing")), std::runtime_error);
}

// Makes a file grow no further than a few bytes while it lives; a write past that fails.
class FileSizeLimit {
public:
    FileSizeLimit()
    {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        // Writing past the limit raises SIGXFSZ, which ends the process by default. When it is
        // ignored, the write fails with an error that the code under test can report.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = previous_;
        // Lowers the soft limit alone. The hard limit stays, so the destructor may raise the soft
        // one again without special rights.
        small.rlim_cur = 16;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    // The limit goes back first and the handler second, so no write can meet the small limit with
    // the default signal action in force.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

// A first save puts a good file in place, then each case makes a second save fail. The exception
// must carry the system's or the format's own reason, and the first file must keep its bytes.
TEST(ChangeLogTest, FailedSaveGivesItsReasonAndKeepsThePreviousFile)
{
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        // Spoils the folder or the log after a first save; returns the folder to save into.
        std::function<std::string(const TempFolder&, CL::ChangeLog&)> spoil;
        const char* reason;
    };
    std::vector<Case> cases = {
        {"missing folder", [](const TempFolder& f, CL::ChangeLog&) { return f / "missing"; },
         "No such file or directory"},
        {"a file in the folder's place",
         [](const TempFolder& f, CL::ChangeLog&) {
             changelog_test::WriteTextFile(f / "plain", "x");
             return f / "plain";
         },
         "Not a directory"},
        {"name too long",
         [](const TempFolder& f, CL::ChangeLog& log) {
             // 250 bytes plus the 13 of "-3.12.logdata" make 263, above the usual limit of 255 for
             // a file name.
             log.SetShowName(std::string(250, 'n'));
             return f.Path();
         },
         "File name too long"},
        {"text not UTF-8",
         [](const TempFolder& f, CL::ChangeLog& log) {
             log.SetCustomerName("\xc3");
             return f.Path();
         },
         "The change log's customer_name is not UTF-8 text."},
    };
    if (::geteuid() != 0) { // permissions do not hold back the superuser
        cases.push_back({"read-only folder",
                         [](const TempFolder& f, CL::ChangeLog&) {
                             // Without write permission on the folder no file can be created in
                             // it, be it temporary or final.
                             fs::permissions(f.Path(), fs::perms::owner_write, fs::perm_options::remove);
                             return f.Path();
                         },
                         "Permission denied"});
    }
    for (const Case& c : cases) {
        TempFolder folder;
        CL::ChangeLog log = SampleChangeLog();
        const std::string previous = log.Save(folder.Path());
        const std::string before = ReadTextFile(previous);
        // Makes the second save differ from the first, so that an overwritten file would show in
        // the comparison below.
        log.GetSongLog("2").SetAttacca(1);
        const std::string target = c.spoil(folder, log);
        try {
            log.Save(target);
            ADD_FAILURE() << c.name << " was saved";
        } catch (const std::runtime_error& e) {
            const std::string expected =
                "Unable to save change log: " + kit::path::Join(target, log.GetFileName()) + ": " + c.reason;
            EXPECT_EQ(std::string(e.what()), expected) << c.name;
        }
        // Gives the write permission back so that the temporary folder can be emptied and removed;
        // for the other cases this changes nothing.
        fs::permissions(folder.Path(), fs::perms::owner_all, fs::perm_options::add);
        EXPECT_EQ(ReadTextFile(previous), before) << c.name;
        // One regular file should remain, the first save. The case that puts a file in the
        // folder's place adds its own "plain", which makes two.
        EXPECT_EQ(std::count_if(fs::directory_iterator(folder.Path()), fs::directory_iterator(),
                                [](const fs::directory_entry& e) { return e.is_regular_file(); }),
                  c.name == std::string("a file in the folder's place") ? 2 : 1)
            << c.name << ": a temporary file was left behind";
    }
}

TEST(ChangeLogTest, WriteCutShortGivesItsReasonAndKeepsThePreviousFile)
{
    TempFolder folder;
    CL::ChangeLog log = SampleChangeLog();
    const std::string path = log.Save(folder.Path());
    const std::string before = ReadTextFile(path);
    log.GetSongLog("2").SetAttacca(1);
    {
        // The limit applies to the whole process, so it is kept to this block and is gone before
        // the files are examined.
        const FileSizeLimit limit;
        try {
            log.Save(folder.Path());
            ADD_FAILURE() << "saved past the file size limit";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "Unable to save change log: " + path + ": File too large");
        }
    }
    // The save broke off after a few bytes, so an unchanged file shows that it was not written in
    // place.
    EXPECT_EQ(ReadTextFile(path), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(ChangeLogTest, ShowNamesUpToTheFileNameLimitSaveAndLoad)
{
    // "<show name>-3.12.logdata" may have up to 255 bytes.
    const size_t longest = 255 - std::string("-3.12.logdata").size();
    // The suffix takes 13 bytes, so the longest name has 242 and the loop runs from 227 to 242. A
    // temporary file whose name is a little longer than the final one would break the limit in
    // this range.
    for (size_t length = longest - 15; length <= longest; ++length) {
        TempFolder folder;
        CL::ChangeLog log = SampleChangeLog();
        log.SetShowName(std::string(length, 'n'));
        const std::string path = log.Save(folder.Path());
        EXPECT_TRUE(CL::ChangeLog(path) == log) << length;
    }
}

TEST(ChangeLogTest, SaveReplacesAnEarlierFileOfTheSameVersion)
{
    TempFolder folder;
    CL::ChangeLog log = SampleChangeLog();
    const std::string path = log.Save(folder.Path());
    log.GetSongLog("2").SetAttacca(1);
    // Name and version are unchanged, so the path is the same and the second save replaces the
    // first.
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
    // Compared as plain text, "10a" would come before "2".
    EXPECT_EQ(order, (std::vector<std::string>{"1", "2", "10a"}));
    EXPECT_EQ(log.GetSongLog("10a").GetAttacca(), 2);
    // Asking a const log for an unknown song throws and does not add an empty one.
    EXPECT_THROW(log.GetSongLog("3"), std::out_of_range);
    EXPECT_EQ(log.VolumeAtTick("1", 0), 1.0);
}

TEST(ChangeLogTest, EqualityTreatsAMissingSongLogAsEmpty)
{
    CL::ChangeLog a = SampleChangeLog();
    CL::ChangeLog b = SampleChangeLog();
    // An empty song log changes nothing in the show, so it counts the same as none; setting its
    // attacca makes the two logs differ.
    b.AddSongLog("99");
    EXPECT_TRUE(a == b);
    b.GetSongLog("99").SetAttacca(1);
    EXPECT_FALSE(a == b);

    CL::ChangeLog c = SampleChangeLog();
    // The modification time belongs to the file and not to the content, so it is left out of the
    // comparison.
    c.SetModificationTime(12345);
    EXPECT_TRUE(a == c);
    c.SetNetworks({});
    EXPECT_FALSE(a == c);

    CL::ChangeLog d = SampleChangeLog();
    d.GetSongLog("1").RemoveEvent(83, 0);
    // Compared both ways round, since a comparison that walks the events of one side alone could
    // miss what the other side lacks.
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
    // E1 and E2 occur in the text, so new ids start at E3. In song 1 the marker at tick 1 keeps E2
    // and the one at tick 5 becomes E3. In song 2 the cut at tick 100 becomes E4 and the marker
    // E5. The E1 in each song stays, so an id may recur in another song.
    const CL::ChangeLog log = CL::logdata::Parse(text, "ids.logdata");
    const auto& song1 = log.GetSongLog("1");
    EXPECT_EQ(song1.GetMarkers()[0].EventId(), "E2");
    EXPECT_EQ(song1.GetMarkers()[1].EventId(), "E3");
    EXPECT_EQ(song1.GetOscs()[0].EventId(), "E1");
    const auto& song2 = log.GetSongLog("2");
    EXPECT_EQ(song2.GetCuts()[0].EventId(), "E4");
    EXPECT_EQ(song2.GetCuts()[1].EventId(), "E1");
    EXPECT_EQ(song2.GetMarkers()[0].EventId(), "E5");
    // The same text must give the same ids each time, whatever the file name.
    EXPECT_TRUE(CL::logdata::Parse(text, "again.logdata") == log);
    EXPECT_EQ(log.FirstFreeEventId(), "E6");
}

TEST(ChangeLogTest, FactorsReadExactlyAndWriteBackUnchanged)
{
    // 1.0000000000000002 is the next double above 1, and 2.2250738585072011e-308 lies just below
    // the smallest normal double; rounding to fewer digits would lose either.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1.0000000000000002", 1.0000000000000002},
        {"0.1", 0.1},
        {"2.2250738585072011e-308", 2.2250738585072011e-308},
        {"1", 1.0},
        {"-0.75", -0.75},
    };
    for (const auto& c : cases) {
        const CL::ChangeLog log =
            CL::logdata::Parse(std::string(R"({ "format": 1, "version": [1, 0], "songs": { "1": { "events": [
                { "code": 68, "start": 0, "end": 9, "float": )") +
                                   c.text + " } ] } } }",
                               "factor.logdata");
        EXPECT_EQ(log.GetSongLog("1").GetTempoScales()[0].float_value(), c.value) << c.text;
        // Writes the log out and parses it again, so a factor printed with too few digits would
        // make the logs unequal.
        EXPECT_TRUE(CL::logdata::Parse(CL::logdata::Serialize(log), "again.logdata") == log) << c.text;
    }
}

TEST(ChangeLogTest, UnknownMembersAreIgnoredAndDefaultsFilled)
{
    // Unknown members stand at three levels, in the log, in a song and in an event, so a file with
    // additions still loads. What is absent takes its default: no show name, no networks, attacca
    // 0 and vamp value 0.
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
