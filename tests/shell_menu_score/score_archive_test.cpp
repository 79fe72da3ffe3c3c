// The score archive read into pages: which entries are pages, their numbers and order, the data
// URLs, compressed archives, and archives that cannot be read.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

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
    QStringList pages;
    QString warning;
};

TEST(ScoreArchiveTest, ArchiveThatCannotBeReadGivesWhatWasReadAndAWarning)
{
    const QByteArray twoPages = TarArchive({{"p1.png", "one"}, {"p2.png", QByteArray(4000, 'y')}});
    const BrokenArchiveCase cases[] = {
        {"garbage", QByteArray(1024, '\x17'), {}, QStringLiteral("Failed to open in-memory archive: ")},
        {"empty", QByteArray(), {}, QStringLiteral("Failed to open in-memory archive: ")},
        {"cut inside the second page",
         twoPages.left(512 * 4),
         {Url("one")},
         QStringLiteral("Failed to read score page p2.png: ")},
    };
    for (const BrokenArchiveCase& c : cases) {
        SCOPED_TRACE(c.name);
        const WarningLog log;
        EXPECT_EQ(ImagesInPageOrder(ReadScorePages(c.archive)), c.pages);
        ASSERT_EQ(log.Messages().size(), 1u);
        EXPECT_TRUE(log.Messages()[0].startsWith(c.warning)) << log.Messages()[0].toStdString();
    }
}

} // namespace
} // namespace vesk::shell_test
