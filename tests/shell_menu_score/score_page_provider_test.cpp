// The score page provider: pages decoded to fit the size asked for (a page too large for the image
// reader at full size included), each kept decoded at a size, and only the latest load's pages
// served.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageReader>
#include <QList>
#include <QQuickTextureFactory>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include <gtest/gtest.h>

#include <zlib.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "menu_score_fixture.h"
#include "score/score_page_provider.h"

namespace vesk::shell_test {
namespace {

using qt::ScorePageProvider;

void AppendChunk(QByteArray& png, const char* type, const QByteArray& data)
{
    const QByteArray typed = QByteArray(type, 4) + data;
    quint32 length = qToBigEndian(static_cast<quint32>(data.size()));
    png.append(reinterpret_cast<const char*>(&length), 4);
    png.append(typed);
    quint32 crc = qToBigEndian(static_cast<quint32>(
        crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), static_cast<uInt>(typed.size()))));
    png.append(reinterpret_cast<const char*>(&crc), 4);
}

// A black RGB page, compressed row by row so that a page of many megapixels costs little memory.
QByteArray BlackPng(int width, int height)
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header(13, '\0');
    qToBigEndian(static_cast<quint32>(width), header.data());
    qToBigEndian(static_cast<quint32>(height), header.data() + 4);
    header[8] = 8; // bits per channel
    header[9] = 2; // RGB
    AppendChunk(png, "IHDR", header);

    z_stream stream{};
    deflateInit(&stream, Z_BEST_SPEED);
    // Filter byte and pixels, all zero.
    std::vector<Bytef> row(1 + 3 * static_cast<size_t>(width), 0);
    QByteArray compressed;
    std::vector<Bytef> out(1 << 16);
    for (int y = 0; y <= height; ++y) {
        const bool last = y == height;
        stream.next_in = last ? nullptr : row.data();
        stream.avail_in = last ? 0 : static_cast<uInt>(row.size());
        do {
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            compressed.append(reinterpret_cast<const char*>(out.data()),
                              static_cast<qsizetype>(out.size() - stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    AppendChunk(png, "IDAT", compressed);
    AppendChunk(png, "IEND", {});
    return png;
}

struct DecodeCase {
    const char* name;
    QByteArray png;
    QSize box;
    QSize decoded;
};

TEST(ScorePageProviderTest, PageIsDecodedToFitTheBoxWhenLarger)
{
    const DecodeCase cases[] = {
        {"small page", PagePng(0), QSize(256, 256), QSize(60, 80)},
        {"no box", BlackPng(600, 800), QSize(), QSize(600, 800)},
        {"taller than the box", BlackPng(600, 800), QSize(256, 256), QSize(192, 256)},
        {"wider than the box", BlackPng(800, 600), QSize(256, 512), QSize(256, 192)},
        // 81 megapixels: more than the image reader decodes at full size.
        {"beyond the reader's limit", BlackPng(9000, 9000), QSize(1024, 768), QSize(768, 768)},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage page = ScorePageProvider::DecodePage(c.png, c.box);
        EXPECT_EQ(page.size(), c.decoded);
    }
    EXPECT_GT(9000 * 9000 * 4 / (1024 * 1024), QImageReader::allocationLimit());
}

TEST(ScorePageProviderTest, PageThatCannotBeDecodedGivesNoImageAndAWarning)
{
    const WarningLog log;
    EXPECT_TRUE(ScorePageProvider::DecodePage("not an image", QSize(256, 256)).isNull());
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_TRUE(log.Messages()[0].startsWith(QStringLiteral("Failed to decode a score page:")));
}

class CountingProvider {
public:
    CountingProvider()
        : provider([this](const QByteArray& png, const QSize& box) {
            ++decodes;
            return ScorePageProvider::DecodePage(png, box);
        })
    {
    }

    // The image of the page URL.
    QImage Request(const QString& url, const QSize& box = QSize(256, 256))
    {
        const QString prefix = QStringLiteral("image://") + ScorePageProvider::providerId + QLatin1Char('/');
        QSize size;
        const QImage image = PageImage(url.mid(prefix.size()), &size, box);
        EXPECT_EQ(size, image.size());
        return image;
    }

    // The image of the texture the provider gives for the id; null when it gives none.
    QImage PageImage(const QString& id, QSize* size, const QSize& box)
    {
        const std::unique_ptr<QQuickTextureFactory> texture(provider.requestTexture(id, size, box));
        return texture != nullptr ? texture->image() : QImage();
    }

    std::atomic<int> decodes = 0;
    ScorePageProvider provider;
};

TEST(ScorePageProviderTest, PageIsDecodedOnceAtEachSize)
{
    CountingProvider pages;
    const QStringList urls = pages.provider.SetPages({BlackPng(600, 800), PagePng(0)});
    ASSERT_EQ(urls.size(), 2);
    EXPECT_TRUE(urls[0].startsWith(QStringLiteral("image://scorepage/")));
    for (int turn = 0; turn < 3; ++turn) {
        EXPECT_EQ(pages.Request(urls[0]).size(), QSize(192, 256));
        EXPECT_EQ(pages.Request(urls[1]).pixel(30, 40), QColor::fromHsv(0, 160, 220).rgb());
    }
    EXPECT_EQ(pages.decodes, 2);
    EXPECT_EQ(pages.Request(urls[0], QSize(512, 512)).size(), QSize(384, 512));
    EXPECT_EQ(pages.decodes, 3);
}

// A new show's score may have pages under the same numbers: the old URLs give nothing.
TEST(ScorePageProviderTest, OnlyTheLatestLoadsPagesAreServed)
{
    CountingProvider pages;
    const QStringList first = pages.provider.SetPages({PagePng(0)});
    ASSERT_FALSE(pages.Request(first[0]).isNull());
    const QStringList second = pages.provider.SetPages({PagePng(100)});
    EXPECT_NE(second[0], first[0]);
    EXPECT_EQ(pages.Request(second[0]).pixel(0, 0), QColor::fromHsv(100, 160, 220).rgb());
    const QString prefix = QStringLiteral("image://scorepage/");
    for (const QString& url :
         {first[0], prefix + "2/1", prefix + "2/-1", prefix + "2", prefix + "x/0", prefix})
        EXPECT_TRUE(pages.Request(url).isNull()) << url.toStdString();
    EXPECT_EQ(pages.decodes, 2);
}

// The images' loading thread asks while the GUI thread loads other scores: every page it gets is
// the page of the load it asked for.
TEST(ScorePageProviderTest, PagesAskedForWhileOtherScoresLoadAreTheirLoadsPages)
{
    CountingProvider pages;
    // Odd loads show hues 0 and 100, even ones 200 and 300.
    const auto score = [](int load) {
        const int hue = load % 2 != 0 ? 0 : 200;
        return QList<QByteArray>{PagePng(hue), PagePng(hue + 100)};
    };
    QStringList urls = pages.provider.SetPages(score(1));
    std::atomic<bool> loading = true;
    std::atomic<int> wrong = 0;
    std::thread reader([&] {
        for (int load = 1; loading; load = load % 52 + 1) {
            for (int page = 0; page < 2; ++page) {
                QSize size;
                const QImage image = pages.PageImage(
                    QString::number(load) + QLatin1Char('/') + QString::number(page), &size, QSize(256, 256));
                const int hue = (load % 2 != 0 ? 0 : 200) + 100 * page;
                if (!image.isNull() && image.pixel(0, 0) != QColor::fromHsv(hue, 160, 220).rgb())
                    ++wrong;
            }
        }
    });
    for (int load = 2; load <= 51; ++load)
        urls = pages.provider.SetPages(score(load));
    loading = false;
    reader.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(pages.Request(urls[1]).pixel(0, 0), QColor::fromHsv(100, 160, 220).rgb());
}

} // namespace
} // namespace vesk::shell_test
