/*
 * Checks how a folder of change logs is searched: which version and which file count as newest,
 * and which file belongs to a given version. Each case fills a temporary folder of its own and
 * then asks by the folder's path. The files all hold the same text, so the cases differ by name
 * alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "changelog_versions/local_log_versions.h"
#include "platform_testing/temp_folder.h"

using vesk::qt::LocalLogFileOfVersion;
using vesk::qt::LogVersion;
using vesk::qt::NewestLocalLogFileName;
using vesk::qt::NewestLocalLogVersion;

namespace {

struct FolderCase {
    std::vector<std::string> files;
    // Has no value when no file in the folder gives a version; newestFile is then the empty
    // string.
    std::optional<LogVersion> newestVersion;
    std::string newestFile;
};

void WriteFiles(const std::string& folder, const std::vector<std::string>& names)
{
    for (const std::string& name : names)
        std::ofstream(std::filesystem::path(folder) / name) << "log";
}

} // namespace

TEST(LocalLogVersionsTest, NewestVersionAndFileOfAFolder)
{
    // Version and file are expected separately because they can disagree: 256 kept in 8 bits is 0,
    // so 1.3 is the newest version while Show-1.256 is still the newest file.
    const std::vector<FolderCase> cases = {
        {{}, std::nullopt, ""},
        {{"Show-2.4.logdata", "Show-2.3.logdata"}, LogVersion{2, 4}, "Show-2.4.logdata"},
        {{"Show-1.9.logdata", "Show-1.10.logdata"}, LogVersion{1, 10}, "Show-1.10.logdata"},
        // No "." between the dash and the extension: not a version for the save's search.
        {{"Show-7.logdata", "Show-1.1.logdata"}, LogVersion{1, 1}, "Show-7.logdata"},
        // Other endings, other case and folders do not count.
        {{"Show-9.9.LOGDATA", "Show-9.8.logdata.tmp", "Show-0.2.logdata"},
         LogVersion{0, 2},
         "Show-0.2.logdata"},
        {{"Show-3.x.logdata"}, LogVersion{3, 0}, "Show-3.x.logdata"},
        // Numbers keep 8 bits, as the service counts them.
        {{"Show-1.256.logdata", "Show-1.3.logdata"}, LogVersion{1, 3}, "Show-1.256.logdata"},
        // Two files of one version: the later by name is the newest file.
        {{"A-2.0.logdata", "B-2.0.logdata"}, LogVersion{2, 0}, "B-2.0.logdata"},
    };
    for (const FolderCase& c : cases) {
        vesk::fixtures::TempFolder folder;
        WriteFiles(folder.Path(), c.files);
        // 8.8 is above each expected version, so counting this folder would change the results,
        // even in the case without files.
        std::filesystem::create_directory(std::filesystem::path(folder.Path()) / "Old-8.8.logdata");
        SCOPED_TRACE(c.files.empty() ? "(empty)" : c.files.front());
        EXPECT_EQ(NewestLocalLogVersion(folder.Path()), c.newestVersion);
        EXPECT_EQ(NewestLocalLogFileName(folder.Path()), c.newestFile);
    }
}

TEST(LocalLogVersionsTest, AVersionPicksOnlyItsOwnFile)
{
    vesk::fixtures::TempFolder folder;
    // 1.2 ends 11.2 and 21.2 and begins 1.20, so a plain substring match would find several files.
    WriteFiles(folder.Path(),
               {"Show-11.2.logdata", "Show-21.2.logdata", "Show-1.2.logdata", "Show-1.20.logdata"});
    EXPECT_EQ(LocalLogFileOfVersion(folder.Path(), "1.2"), "Show-1.2.logdata");
    EXPECT_EQ(LocalLogFileOfVersion(folder.Path(), "11.2"), "Show-11.2.logdata");
    EXPECT_EQ(LocalLogFileOfVersion(folder.Path(), "3.0"), "");
}
