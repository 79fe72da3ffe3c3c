/*
 * Checks the path, folder listing and text formatting helpers. The path functions are compared
 * with fixed strings and touch no files, while the listing test builds a real folder and removes
 * it again.
 */
#include "kit/format.h"
#include "kit/listdir.h"
#include "kit/path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

TEST(Path, Join)
{
    EXPECT_EQ(kit::path::Join("show", "a.logdata"), "show/a.logdata");
    EXPECT_EQ(kit::path::Join("show/", "a.logdata"), "show/a.logdata");
    EXPECT_EQ(kit::path::Join("", "a.logdata"), "a.logdata");
    // Empty parts add no separator, so the second one leaves no trace in the result.
    EXPECT_EQ(kit::path::Join({"/settings", "", "quenta", "vesk.threaderr"}),
              "/settings/quenta/vesk.threaderr");
}

TEST(Path, ComponentsTable)
{
    struct Case {
        std::string path, extension, basename, stem, folder;
    };
    // The extension starts at the last dot, so "Show-1.2.logdata" keeps "Show-1.2" as its stem. A
    // leading dot starts no extension, a trailing slash leaves the name empty, and the root keeps
    // its slash as folder.
    const Case cases[] = {
        {"/show/Show-1.2.logdata", ".logdata", "Show-1.2.logdata", "Show-1.2", "/show"},
        {"Show.LOGDATA", ".LOGDATA", "Show.LOGDATA", "Show", ""},
        {"/show/.hidden", "", ".hidden", ".hidden", "/show"},
        {"/show/noext", "", "noext", "noext", "/show"},
        {"/show/dir.d/", "", "", "", "/show/dir.d"},
        {"/top", "", "top", "top", "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(kit::path::extension(c.path), c.extension);
        EXPECT_EQ(kit::path::basename(c.path), c.basename);
        EXPECT_EQ(kit::path::basename_no_ext(c.path), c.stem);
        EXPECT_EQ(kit::path::split(c.path).first, c.folder);
    }
    EXPECT_EQ(kit::path::splitext("1.12.logdata"),
              std::make_pair(std::string("1.12"), std::string(".logdata")));
}

TEST(ListDir, SortedByByteValueWithoutDots)
{
    // The process id keeps test processes running at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / kit::format("kit_listdir_%d", ::getpid());
    std::filesystem::create_directories(dir);
    for (const char* name : {"b.logdata", "a.showdata", "B.score", "a-10.logdata", "a-9.logdata"})
        std::ofstream(dir / name) << "x";
    // Plain byte order: "B" precedes "a", and "a-10" precedes "a-9" because "1" is below "9".
    EXPECT_EQ(kit::listdir(dir.string()), (std::vector<std::string>{"B.score", "a-10.logdata", "a-9.logdata",
                                                                    "a.showdata", "b.logdata"}));
    std::filesystem::remove_all(dir);
    // The folder is gone by now, and a missing folder must throw rather than list as empty.
    EXPECT_THROW(kit::listdir(dir.string()), std::filesystem::filesystem_error);
}

TEST(Format, AnyLength)
{
    EXPECT_EQ(kit::format("%d is higher than max allowable source index (255)", 256),
              "256 is higher than max allowable source index (255)");
    // Long enough to show that the result is not cut to a small fixed buffer.
    const std::string longText(5000, 'x');
    EXPECT_EQ(kit::format("%s!", longText.c_str()), longText + "!");
}

} // namespace
