/*
 * Checks the arithmetic of version numbers without a window or a service: a save raises the newest
 * local minor version, and a Share raises the server's highest major version. Both give no version
 * once the number is at 255.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "main_window/save_share_versions.h"

using vesk::qt::LogVersion;
using vesk::qt::NextSavedVersion;
using vesk::qt::NextSharedVersion;
using vesk::qt::VersionText;

namespace {

std::string TextOf(const std::optional<LogVersion>& version)
{
    // Turns a missing version into text, so that both outcomes fit in one column of expected
    // strings.
    return version ? VersionText(*version) : "none";
}

} // namespace

TEST(SaveShareVersionsTest, ASaveWritesTheNextMinorVersionUpToTheLast)
{
    // Without a local log the first save is 0.1. After 3.255 nothing follows, neither 3.0 nor 4.0.
    const struct {
        std::optional<LogVersion> newestLocal;
        std::string saved;
    } cases[] = {
        {std::nullopt, "0.1"},        {LogVersion{3, 0}, "3.1"},     {LogVersion{3, 254}, "3.255"},
        {LogVersion{3, 255}, "none"}, {LogVersion{255, 7}, "255.8"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextOf(NextSavedVersion(c.newestLocal)), c.saved) << TextOf(c.newestLocal);
}

TEST(SaveShareVersionsTest, AShareUploadsTheMajorVersionAboveTheServersHighestUpToTheLast)
{
    const struct {
        vesk::networking::ChangelogInfoList serverLogs;
        std::string shared;
    } cases[] = {
        {{}, "1.0"},
        // The highest major counts, wherever the list has it and whatever its minor version.
        {{{2, 9}, {5, 0}, {3, 4}}, "6.0"},
        {{{254, 255}}, "255.0"},
        {{{1, 0}, {255, 0}}, "none"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextOf(NextSharedVersion(c.serverLogs)), c.shared) << c.shared;
}
