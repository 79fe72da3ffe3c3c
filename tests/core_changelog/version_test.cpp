/*
 * Covers version numbers as text and as ordered values, both in VESKVersion and in the FileVersion
 * wrapper built from a string. Parsing is lenient: a part that cannot be used becomes 0 instead of
 * raising an error.
 */
#include <gtest/gtest.h>

#include "vesk_core/version.h"

namespace {

struct ParseCase {
    std::string text;
    uint16_t major;
    uint16_t minor;
};

TEST(VersionTest, SetWithStringReadsDigitsAndNeverThrows)
{
    // Text is split at the first dot and each part is judged alone. "65536.1" gives 0.1, because
    // only the major part exceeds 16 bits, and "1.2.3" gives 1.0, because "2.3" is not all digits.
    // A sign, a space or a letter spoils its part too.
    const ParseCase cases[] = {
        {"1.2", 1, 2},
        {"1.10", 1, 10},
        {"7", 7, 0},
        {"0.0", 0, 0},
        {"65535.65535", 65535, 65535},
        {"65536.1", 0, 1},
        {"2.99999999999999999999", 2, 0},
        {"", 0, 0},
        {".", 0, 0},
        {"a.3", 0, 3},
        {"3.b", 3, 0},
        {"1.2.3", 1, 0},
        {"-1.2", 0, 2},
        {" 1.2", 0, 2},
        {"Show-1.2", 0, 2},
    };
    for (const ParseCase& c : cases) {
        // Starts at 9.9 so that a part the parser failed to set would show.
        cmn::VESKVersion version(9, 9);
        EXPECT_NO_THROW(version.SetWithString(c.text)) << c.text;
        EXPECT_EQ(version.major_version, c.major) << c.text;
        EXPECT_EQ(version.minor_version, c.minor) << c.text;
        const cmn::FileVersion fileVersion(c.text);
        EXPECT_EQ(fileVersion.Get(), version) << c.text;
    }
}

TEST(VersionTest, TextFormHasNoPadding)
{
    EXPECT_EQ(cmn::VESKVersion(1, 10).GetAsString(), "1.10");
    EXPECT_EQ(cmn::VESKVersion().GetAsString(), "0.0");
    EXPECT_EQ(cmn::VESKVersion(65535, 7).GetAsString(), "65535.7");
}

TEST(VersionTest, OrderIsNumericMajorFirst)
{
    // Each entry is compared with the next. 1.2 before 1.10 would fail if the minor parts were
    // compared as text.
    const std::string ascending[] = {"0.0", "1.2", "1.10", "2.0", "2.1", "10.0"};
    for (size_t i = 0; i + 1 < std::size(ascending); ++i) {
        const cmn::FileVersion lower(ascending[i]);
        const cmn::FileVersion higher(ascending[i + 1]);
        EXPECT_TRUE(lower < higher) << ascending[i];
        EXPECT_TRUE(lower.Get() < higher.Get()) << ascending[i];
        EXPECT_TRUE(higher > lower);
        EXPECT_TRUE(higher >= lower);
        EXPECT_TRUE(lower <= higher);
        EXPECT_FALSE(higher < lower);
        EXPECT_TRUE(lower != higher);
    }
    // A leading zero does not change the value, so 1.02 and 1.2 are the same version.
    EXPECT_TRUE(cmn::FileVersion("1.2") == cmn::FileVersion("1.02"));
    EXPECT_TRUE(cmn::FileVersion("1.2") >= cmn::FileVersion("1.2"));
    EXPECT_FALSE(cmn::FileVersion("1.2") < cmn::FileVersion("1.2"));
}

} // namespace
