/*
 * Checks the sentence built from the entries of a download plan, comparing the whole text for each
 * row of a table. Entries of type LOG account for the event log's version, other types for the
 * show files, and an empty plan gives an empty text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/files_updated_text.h"
#include "networking_http/download_plan.h"

namespace {

DownloadPlanEntry Entry(const std::string& type, int major = 0, int minor = 0)
{
    DownloadPlanEntry entry;
    entry.file_type = type;
    entry.major_version = major;
    entry.minor_version = minor;
    return entry;
}

TEST(FilesUpdatedText, SaysWhatThePlanBrought)
{
    struct Case {
        const char* name;
        std::vector<DownloadPlanEntry> entries;
        QString text;
    };
    // The case with two logs lists 3.2 and then 2.7 and expects 2.7: the entry later in the plan
    // decides, not the higher version. The lower-case "log" case pins the type comparison as
    // case-sensitive, so its version 1.1 is not mentioned.
    const std::vector<Case> cases = {
        {"nothing", {}, QString()},
        {"show files only",
         {Entry("SHOWDATA"), Entry("SONG")},
         "The show files have been repaired or updated to the latest version."},
        {"change log only", {Entry("LOG", 3, 2)}, "The event log has been updated to version 3.2."},
        {"both",
         {Entry("SCORE"), Entry("LOG", 4, 0)},
         "The event log has been updated to version 4.0 and the show files have been repaired or updated to "
         "the latest version."},
        {"the later of two change logs",
         {Entry("LOG", 3, 2), Entry("LOG", 2, 7)},
         "The event log has been updated to version 2.7."},
        {"a type that is not exactly LOG is a show file",
         {Entry("log", 1, 1)},
         "The show files have been repaired or updated to the latest version."},
    };
    for (const Case& c : cases) {
        DownloadPlan plan;
        plan.entries = c.entries;
        EXPECT_EQ(vesk::qt::MakeFilesUpdatedText(plan), c.text) << c.name;
    }
}

} // namespace
