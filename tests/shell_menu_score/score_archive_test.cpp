// The score archive read into pages: which entries are pages, their numbers and order, compressed
// archives, archives that cannot be read, and a stop while one is read.

#include <QByteArray>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <archive_entry.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "menu_score_fixture.h"
#include "platform_testing/temp_folder.h"
#include "score/score_archive.h"
#include "score/score_archive_file.h"
#include "score/score_archive_source.h"
#include "vesk_core/file_functions.h"

namespace vesk::shell_test {
namespace {

using qt::ImagesInPageOrder;
using qt::ReadScorePages;
using qt::ScorePageNumber;

// An archive held in memory, served in blocks of an odd size so that entries straddle them.
class ArchiveInMemory : public qt::ScoreArchiveSource {
public:
    explicit ArchiveInMemory(QByteArray bytes)
        : bytes_(std::move(bytes))
    {
    }

    std::string_view NextBlock() override
    {
        const qsizetype size = std::min<qsizetype>(1000, bytes_.size() - served_);
        const std::string_view block(bytes_.constData() + served_, static_cast<size_t>(size));
        served_ += size;
        return block;
    }

private:
    QByteArray bytes_;
    qsizetype served_ = 0;
};

std::vector<qt::ScorePage> PagesOf(const QByteArray& archive, const qt::ScoreLimits& limits = {},
                                   const std::atomic<bool>* stop = nullptr)
{
    ArchiveInMemory source(archive);
    return ReadScorePages(source, limits, stop);
}

TEST(ScoreArchiveTest, PageNumberIsTheDigitsRightBeforeTheExtension)
{
    const std::pair<const char*, int> cases[] = {
        {"Score_014.png", 14}, {"12.png", 12},   {"cover.png", 0},        {"score-12-final.png", 0},
        {"pages/p7.png", 7},   {"p3.v2.png", 2}, {"p99999999999.png", 0}, {"page", 0},
    };
    for (const auto& [name, page] : cases)
        EXPECT_EQ(ScorePageNumber(QString::fromLatin1(name)), page) << name;
}

// Only PNG entries whose names do not begin with "." are pages, read whole and put in page order.
TEST(ScoreArchiveTest, PagesComeInPageOrderWhatEverTheArchiveOrder)
{
    const ArchiveEntries entries = {
        {"p10.png", "ten"},     {"p2.png", "two"}, {"._page1.png", "fork"},        {"notes.txt", "text"},
        {"page1.PNG", "upper"}, {"p1.png", "one"}, {"score-12-final.png", "zero"}, {"12.png", "twelve"},
        {"cover.png", "cover"},
    };
    const QList<QByteArray> expected = {"zero", "cover", "one", "two", "ten", "twelve"};
    for (const bool gzip : {false, true}) {
        SCOPED_TRACE(gzip ? "gzip" : "plain");
        EXPECT_EQ(ImagesInPageOrder(PagesOf(TarArchive(entries, gzip))), expected);
    }
}

// The ustar archive with the entry whose header is at the offset made a hard link to the target,
// its size kept, as some writers leave it: libarchive reads such an entry as a regular file.
QByteArray WithHardLinkAt(QByteArray tar, qsizetype header, const char* target)
{
    char* fields = tar.data() + header;
    fields[156] = '1';
    std::strncpy(fields + 157, target, 100);
    std::memset(fields + 148, ' ', 8);
    unsigned sum = 0;
    for (int i = 0; i < 512; ++i)
        sum += static_cast<unsigned char>(fields[i]);
    std::snprintf(fields + 148, 8, "%06o", sum);
    return tar;
}

// A link or any other entry that is not a regular file shows no page, whatever its name.
TEST(ScoreArchiveTest, EntriesThatAreNotRegularFilesAreNotPages)
{
    const ArchiveEntries entries = {
        {"p1.png", "one"},        {"p2.png", {}, AE_IFLNK, "p1.png"}, {"p3.png", {}, AE_IFREG, "p1.png"},
        {"p4.png", {}, AE_IFDIR}, {"p5.png", {}, AE_IFIFO},           {"p6.png", {}, AE_IFCHR},
        {"p7.png", "seven"},
    };
    for (const bool gzip : {false, true}) {
        SCOPED_TRACE(gzip ? "gzip" : "plain");
        EXPECT_EQ(ImagesInPageOrder(PagesOf(TarArchive(entries, gzip))), (QList<QByteArray>{"one", "seven"}));
    }
    // The second entry's header follows the first's header and its one block of data.
    const QByteArray sizedLink =
        WithHardLinkAt(TarArchive({{"p1.png", "one"}, {"p2.png", "two"}}), 1024, "p1.png");
    EXPECT_EQ(ImagesInPageOrder(PagesOf(sizedLink)), QList<QByteArray>{"one"});
}

TEST(ScoreArchiveTest, LargePageIsReadWhole)
{
    const QByteArray big(300000, 'x');
    const auto pages = PagesOf(TarArchive({{"p1.png", big}}));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].png, big);
}

struct BrokenArchiveCase {
    const char* name;
    QByteArray archive;
    QString warning;
};

// A score with a page missing would turn to the wrong pages: any failure gives no score.
TEST(ScoreArchiveTest, ArchiveThatCannotBeReadGivesNoPagesAndAWarning)
{
    const QByteArray twoPages = TarArchive({{"p1.png", "one"}, {"p2.png", QByteArray(4000, 'y')}});
    const BrokenArchiveCase cases[] = {
        {"garbage", QByteArray(1024, '\x17'), QStringLiteral("Failed to open in-memory archive: ")},
        {"empty", QByteArray(), QStringLiteral("Failed to open in-memory archive: ")},
        {"cut inside the second page", twoPages.left(512 * 4),
         QStringLiteral("Failed to read score page p2.png: ")},
    };
    for (const BrokenArchiveCase& c : cases) {
        SCOPED_TRACE(c.name);
        const WarningLog log;
        EXPECT_EQ(ImagesInPageOrder(PagesOf(c.archive)), QList<QByteArray>());
        ASSERT_EQ(log.Messages().size(), 1u);
        EXPECT_TRUE(log.Messages()[0].startsWith(c.warning)) << log.Messages()[0].toStdString();
    }
}

struct LimitCase {
    const char* name;
    qt::ScoreLimits limits;
    ArchiveEntries entries;
    // Empty: the pages are read.
    QString warning;
};

// An archive beyond any limit gives no pages; one exactly at them is read. Entries that are not
// pages count for nothing.
TEST(ScoreArchiveTest, ArchiveBeyondALimitGivesNoPages)
{
    const QByteArray png = PagePng(0); // 60 x 80 pixels
    const auto limited = [](auto field, std::int64_t value) {
        qt::ScoreLimits limits;
        limits.*field = value;
        return limits;
    };
    using L = qt::ScoreLimits;
    const LimitCase cases[] = {
        {"pages at the limit",
         limited(&L::pages, 2),
         {{"p1.png", "a"}, {"notes.txt", "b"}, {"p2.png", "c"}},
         {}},
        {"one page too many",
         limited(&L::pages, 2),
         {{"p1.png", "a"}, {"p2.png", "b"}, {"p3.png", "c"}},
         QStringLiteral("The score has more than 2 pages.")},
        {"a page at the size limit",
         limited(&L::pageBytes, 4),
         {{"p1.png", "abcd"}, {"big.txt", "abcdefgh"}},
         {}},
        {"a page a byte too large",
         limited(&L::pageBytes, 4),
         {{"p1.png", "abcd"}, {"p2.png", "abcde"}},
         QStringLiteral("Score page p2.png is more than 4 bytes.")},
        {"pages too large together",
         limited(&L::totalBytes, 7),
         {{"p1.png", "abcd"}, {"p2.png", "abcd"}},
         QStringLiteral("The score's pages are more than 7 bytes in all.")},
        {"a page at the pixel limit", limited(&L::pagePixels, 4800), {{"p1.png", png}}, {}},
        {"a page with a pixel too many",
         limited(&L::pagePixels, 4799),
         {{"p1.png", png}},
         QStringLiteral("Score page p1.png has 4800 pixels, more than 4799.")},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const WarningLog log;
        const auto pages = PagesOf(TarArchive(c.entries), c.limits);
        if (c.warning.isEmpty()) {
            EXPECT_FALSE(pages.empty());
            EXPECT_TRUE(log.Messages().empty());
        } else {
            EXPECT_TRUE(pages.empty());
            ASSERT_EQ(log.Messages().size(), 1u);
            EXPECT_EQ(log.Messages()[0], c.warning);
        }
    }
}

struct ArchiveFileCase {
    const char* name;
    // Bytes of the file when it is opened; a folder when negative.
    std::int64_t size;
    std::int64_t maxBytes;
    // Bytes added to the file once it is open.
    std::int64_t grownBy;
    // Empty: the whole file is read.
    std::string refusal;
};

// No more than the limit is ever read, from a file that grows while it is read too.
TEST(ScoreArchiveTest, ArchiveFileIsReadWholeWithinItsLimit)
{
    const ArchiveFileCase cases[] = {
        {"at the limit", 200'000, 200'000, 0, {}},
        {"a byte beyond the limit", 200'001, 200'000, 0, "its 200001 bytes are more than the 200000 allowed"},
        {"grown beyond the limit", 1000, 200'000, 300'000, "bytes are more than the 200000 allowed"},
        {"a folder", -1, 200'000, 0, "not a regular file"},
    };
    for (const ArchiveFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fixtures::TempFolder folder;
        const std::string path = folder / "show.score";
        std::string contents;
        for (std::int64_t i = 0; i < c.size; ++i)
            contents.push_back(static_cast<char>('a' + i % 23));
        if (c.size < 0)
            std::filesystem::create_directory(path);
        else
            std::ofstream(path, std::ios::binary) << contents;
        std::string read;
        try {
            qt::ScoreArchiveFile file(path, c.maxBytes);
            std::ofstream(path, std::ios::binary | std::ios::app) << std::string(c.grownBy, 'z');
            contents.append(c.grownBy, 'z');
            for (std::string_view block = file.NextBlock(); !block.empty(); block = file.NextBlock())
                read.append(block);
            EXPECT_EQ(c.refusal, "");
            EXPECT_EQ(read, contents);
        } catch (const FileReadError& e) {
            EXPECT_NE(c.refusal, "");
            EXPECT_NE(e.Reason().find(c.refusal), std::string::npos) << e.Reason();
        }
    }
}

// An archive of one long entry and then a page, served a block at a time; the stop is asked for
// once the given block has been served.
class LongEntry : public qt::ScoreArchiveSource {
public:
    LongEntry(const char* name, std::atomic<bool>& stop, int stopAtBlock)
        : archive_(TarArchive({{name, QByteArray(700'000, 'x')}, {"p2.png", "two"}}))
        , stop_(stop)
        , stopAtBlock_(stopAtBlock)
    {
    }

    std::string_view NextBlock() override
    {
        if (stop_)
            ++blocksAfterStop;
        const qsizetype offset = std::min(archive_.size(), qsizetype{4096} * blocks);
        if (++blocks == stopAtBlock_)
            stop_ = true;
        return {archive_.constData() + offset,
                static_cast<size_t>(std::min<qsizetype>(4096, archive_.size() - offset))};
    }

    int blocks = 0;
    int blocksAfterStop = 0;

private:
    QByteArray archive_;
    std::atomic<bool>& stop_;
    int stopAtBlock_;
};

// Once a stop is asked for, no further block is read, while a page is read as while an entry that
// is no page is passed over, and no page is given.
TEST(ScoreArchiveTest, StopTakesEffectBeforeTheNextBlock)
{
    const std::pair<const char*, int> cases[] = {
        {"p1.png", 0}, {"p1.png", 1}, {"p1.png", 2}, {"p1.png", 50}, {"notes.txt", 50},
    };
    for (const auto& [name, stopAtBlock] : cases) {
        SCOPED_TRACE(testing::Message() << name << " " << stopAtBlock);
        std::atomic<bool> stop = stopAtBlock == 0;
        LongEntry source(name, stop, stopAtBlock);
        const WarningLog log;
        EXPECT_TRUE(ReadScorePages(source, {}, &stop).empty());
        EXPECT_EQ(source.blocks, stopAtBlock);
        EXPECT_EQ(source.blocksAfterStop, 0);
        ASSERT_EQ(log.Messages().size(), 1u);
        EXPECT_EQ(log.Messages()[0], QStringLiteral("Reading the score was stopped."));
    }
    std::atomic<bool> noStop = false;
    LongEntry source("p1.png", noStop, -1);
    EXPECT_EQ(ImagesInPageOrder(ReadScorePages(source, {}, &noStop)),
              (QList<QByteArray>{QByteArray(700'000, 'x'), "two"}));
}

} // namespace
} // namespace vesk::shell_test
