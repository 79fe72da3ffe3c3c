/*
 * Checks how a list of offered files becomes the set that still has to be downloaded.
 * GetDownloadPlan gives each listed file a relative path, and ValidateDownloadPlan compares such
 * entries with a folder on disk and returns those to fetch. PathInsideFolder is tested separately:
 * it joins a relative name to a folder or refuses it. The validation test writes real files and
 * reads back their times, so its expectations do not depend on the clock.
 */
#include "networking_http/download_plan.h"
#include "networking_http/path_inside_folder.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace {

using vesk::networking::FileInfo;
using vesk::networking::FileInfoList;

// Builds the id and link from the type, so a plan entry can be traced to its source: "LOG" gives
// "id-LOG". The remaining values are the same for all files.
FileInfo file(const std::string& type, const std::string& recommended = "")
{
    FileInfo info;
    info.file_type = type;
    info.recommended_filename = recommended;
    info.cloud_id = "id-" + type;
    info.link = "http://127.0.0.1/" + type;
    info.size = 42;
    info.major_version = 2;
    info.minor_version = 5;
    return info;
}

TEST(DownloadPlan, PathsByFileType)
{
    FileInfoList list;
    // The colon here and the slash in the show name each become an underscore in file names, while
    // the space is kept.
    list.customer_name = "Civic: Theatre";
    list.show_name = "Tides/Night";
    list.license_id = "L1";
    // The order matters, since the paths below are compared by index. SONG files go under "data/",
    // but the lower-case "song" is not matched as that type and keeps its bare name. ARTWORK
    // ignores its recommended name, and a LOG without one gets an empty path.
    list.files = {file("SHOWDATA"),
                  file("SCORE"),
                  file("ARTWORK", "ignored.jpg"),
                  file("SONG", "01 Opening.mid"),
                  file("LOG", "Tides-2.5.logdata"),
                  file("song", "lower.mid"),
                  file("LOG")};
    const auto plan = GetDownloadPlan(list);
    const std::vector<std::string> paths = {"Civic_ Theatre-Tides_Night-L1.showdata",
                                            "Civic_ Theatre-Tides_Night-L1.score",
                                            "AlbumArtwork.jpg",
                                            "data/01 Opening.mid",
                                            "Tides-2.5.logdata",
                                            "lower.mid",
                                            ""};
    // Asserted first, because the loop indexes both lists by the same number.
    ASSERT_EQ(plan.entries.size(), paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i)
        EXPECT_EQ(plan.entries[i].path, paths[i]) << i;
    const auto& log = plan.entries[4];
    EXPECT_EQ(log.file_type, "LOG");
    EXPECT_EQ(log.cloud_id, "id-LOG");
    EXPECT_EQ(log.link, "http://127.0.0.1/LOG");
    EXPECT_EQ(log.size, 42);
    EXPECT_EQ(log.major_version, 2);
    EXPECT_EQ(log.minor_version, 5);
}

TEST(DownloadPlan, ValidationKeepsWhatIsMissingEmptyResizedOrOlder)
{
    QTemporaryDir show;
    const auto folder = std::filesystem::path(show.path().toStdString());
    // Writes a file and returns its modification time in whole seconds since the Unix epoch. The
    // stream is a temporary, closed at the end of its statement, so the time is read after the
    // content is written. The conversion to system time is needed because the file clock may count
    // from another epoch.
    auto write = [&](const std::string& name, const std::string& content) {
        std::ofstream(folder / name) << content;
        return static_cast<int64_t>(
            std::chrono::duration_cast<std::chrono::seconds>(
                std::chrono::file_clock::to_sys(std::filesystem::last_write_time(folder / name))
                    .time_since_epoch())
                .count());
    };
    struct Case {
        std::string name;
        std::string content; // "" with absent = true: no file
        bool absent;
        int64_t size;
        int createdOffset; // listed creation time relative to the file's time
        bool kept;
    };
    // An entry is kept when its listed creation time is later than the file's: offset 1 keeps
    // "older", while 0 and -1 drop "same" and "newer". The -10 rows rule out age as the cause:
    // "empty" is kept although its size of 0 matches, and "resized" because it has 4 bytes where 3
    // are listed.
    const Case cases[] = {
        {"missing", "", true, 3, 0, true},        {"empty", "", false, 0, -10, true},
        {"resized", "abcd", false, 3, -10, true}, {"same", "abc", false, 3, 0, false},
        {"older", "abc", false, 3, 1, true},      {"newer", "abc", false, 3, -1, false},
    };
    DownloadPlan plan;
    for (const auto& c : cases) {
        DownloadPlanEntry entry;
        entry.path = c.name;
        entry.size = c.size;
        entry.original_file_created = c.absent ? 0 : write(c.name, c.content) + c.createdOffset;
        plan.entries.push_back(entry);
    }
    // Names a file that exists with the right size. It is still kept, so a negative creation time
    // does not count as an old one.
    DownloadPlanEntry negative;
    negative.path = "same";
    negative.size = 3;
    negative.original_file_created = -1;
    plan.entries.push_back(negative);

    const auto remaining = ValidateDownloadPlan(plan, folder.string());
    std::vector<std::string> kept;
    // Two entries share the path "same", so the suffix shows which of them was kept.
    for (const auto& entry : remaining.entries)
        kept.push_back(entry.path + (entry.original_file_created < 0 ? "(negative)" : ""));
    EXPECT_EQ(kept, (std::vector<std::string>{"missing", "empty", "resized", "older", "same(negative)"}));
    EXPECT_TRUE(ValidateDownloadPlan(DownloadPlan{}, folder.string()).entries.empty());

    // A directory where a file is expected is reported as an error, and not treated as missing or
    // as a file to replace.
    std::filesystem::create_directory(folder / "adir");
    DownloadPlan folderInTheWay;
    folderInTheWay.entries.push_back(DownloadPlanEntry{"SONG", "adir", "", 0, 3, 0, 0, ""});
    EXPECT_THROW(ValidateDownloadPlan(folderInTheWay, folder.string()), std::filesystem::filesystem_error);
}

TEST(PathInsideFolder, RefusesNamesThatLeaveTheFolder)
{
    // Refused are absolute paths, names that climb out, and names that end at a folder and not a
    // file. "data/../../x" goes down one level and up two, so it ends outside; "data/.." ends at
    // the folder itself. A "." in the middle does no harm.
    const std::pair<std::string, bool> cases[] = {
        {"Tides-1.0.logdata", true},
        {"data/01.mid", true},
        {"a/./b.mid", true},
        {"", false},
        {"/etc/passwd", false},
        {"../x", false},
        {"data/../../x", false},
        {"data/", false},
        {".", false},
        {"..", false},
        {"data/..", false},
        {"data/.", false},
    };
    for (const auto& [relative, allowed] : cases) {
        const auto path = vesk::networking::PathInsideFolder("/shows/Civic-Tides/", relative);
        EXPECT_EQ(path.has_value(), allowed) << relative;
        // With a start of 0, rfind can match just at the beginning, so this tests that the result
        // starts with the folder.
        if (path)
            EXPECT_EQ(path->rfind("/shows/Civic-Tides/", 0), 0u);
    }
}

} // namespace
