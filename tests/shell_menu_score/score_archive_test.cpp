// The score archive read into pages: which entries are pages, their numbers and order, the data
// URLs, compressed archives, and archives that cannot be read.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>

#include "menu_score_fixture.h"
#include "score/score_archive.h"

namespace vesk::shell_test {
namespace {

using qt::ImagesInPageOrder;
using qt::PngDataUrl;
using qt::ReadScorePages;
using qt::ScorePageNumber;

QString Url(const char* contents)
{
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(QByteArray(contents).toBase64());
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

TEST(ScoreArchiveTest, DataUrlIsTheImageInStandardBase64WithFill)
{
    EXPECT_EQ(PngDataUrl("ab"), QStringLiteral("data:image/png;base64,YWI="));
    EXPECT_EQ(PngDataUrl(QByteArray("\xfb\xff", 2)), QStringLiteral("data:image/png;base64,+/8="));
    EXPECT_EQ(qt::PngOfDataUrl(PngDataUrl(QByteArray("\xfb\xff", 2))), QByteArray("\xfb\xff", 2));
    EXPECT_EQ(qt::PngOfDataUrl(QStringLiteral("data:image/jpeg;base64,YWI=")), QByteArray());
}

// Only PNG entries whose names do not begin with "." are pages, read whole and put in page order.
TEST(ScoreArchiveTest, PagesComeInPageOrderWhatEverTheArchiveOrder)
{
    const ArchiveEntries entries = {
        {"p10.png", "ten"},     {"p2.png", "two"}, {"._page1.png", "fork"},        {"notes.txt", "text"},
        {"page1.PNG", "upper"}, {"p1.png", "one"}, {"score-12-final.png", "zero"}, {"12.png", "twelve"},
        {"cover.png", "cover"},
    };
    const QStringList expected = {Url("zero"), Url("cover"), Url("one"),
                                  Url("two"),  Url("ten"),   Url("twelve")};
    for (const bool gzip : {false, true}) {
        SCOPED_TRACE(gzip ? "gzip" : "plain");
        EXPECT_EQ(ImagesInPageOrder(ReadScorePages(TarArchive(entries, gzip))), expected);
    }
}

TEST(ScoreArchiveTest, LargePageIsReadWhole)
{
    const QByteArray big(300000, 'x');
    const auto pages = ReadScorePages(TarArchive({{"p1.png", big}}));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].imageUrl, PngDataUrl(big));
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
        EXPECT_EQ(ImagesInPageOrder(ReadScorePages(c.archive)), QStringList());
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
        const auto pages = ReadScorePages(TarArchive(c.entries), c.limits);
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

TEST(ScoreArchiveTest, StoppedReadingGivesNoPages)
{
    const std::atomic<bool> stop = true;
    const WarningLog log;
    EXPECT_TRUE(ReadScorePages(TarArchive({{"p1.png", "a"}}), {}, &stop).empty());
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0], QStringLiteral("Reading the score was stopped."));
}

} // namespace
} // namespace vesk::shell_test
