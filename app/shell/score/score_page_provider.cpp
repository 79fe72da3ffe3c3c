/*
 * Turns stored PNG pages into textures for QML, decoding on request. SetPages installs a new load
 * under the mutex and gives out its URLs; requestTexture comes back with the id from such a URL
 * and has Page look it up in the cache or decode it. The load number in the id ties a request to
 * the pages it was meant for.
 */
#include "score/score_page_provider.h"

#include <QBuffer>
#include <QDebug>
#include <QImageReader>
#include <QQmlEngine>

#include <utility>

#include "score/page_texture_factory.h"

namespace vesk::qt {

namespace {

// The host part must match providerId, or the engine would not route the URLs here.
const QString urlPrefix = QStringLiteral("image://scorepage/");
// The decoded pages kept, in KiB.
constexpr int keptKiB = 64 * 1024;

QString CacheKey(const QString& id, const QSize& box)
{
    return id + QLatin1Char('/') + QString::number(box.width()) + QLatin1Char('x') +
           QString::number(box.height());
}

} // namespace

const QString ScorePageProvider::providerId = QStringLiteral("scorepage");

// The Texture type makes the engine call requestTexture rather than requestImage.
ScorePageProvider::ScorePageProvider(Decoder decoder)
    : QQuickImageProvider(QQuickImageProvider::Texture)
    , decoder_(std::move(decoder))
    , decoded_(keptKiB)
{
}

ScorePageProvider* ScorePageProvider::Of(QQmlEngine& engine)
{
    if (auto* provider = dynamic_cast<ScorePageProvider*>(engine.imageProvider(providerId)))
        return provider;
    // The engine takes ownership of the provider, so nothing deletes it here.
    auto* provider = new ScorePageProvider;
    engine.addImageProvider(providerId, provider);
    return provider;
}

QImage ScorePageProvider::DecodePage(const QByteArray& png, const QSize& box)
{
    QBuffer buffer;
    buffer.setData(png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    // A 2000x3000 page in an 800x600 box is decoded at 400x600. The 1x1 minimum keeps a very thin
    // page from being scaled to a side of 0. A box with a side of 0 or less means full size.
    const QSize size = reader.size();
    // Decoding at the smaller size also keeps a large page within the reader's allocation limit.
    if (box.width() > 0 && box.height() > 0 && size.isValid() &&
        (size.width() > box.width() || size.height() > box.height()))
        reader.setScaledSize(size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage image = reader.read();
    if (image.isNull()) {
        qWarning().noquote() << "Failed to decode a score page:" << reader.errorString();
        return image;
    }
    // The format the scene graph uploads as it is.
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                         : QImage::Format_RGB32);
}

QStringList ScorePageProvider::SetPages(QList<QByteArray> pngs)
{
    const std::lock_guard lock(mutex_);
    ++load_;
    pages_ = std::move(pngs);
    decoded_.clear();
    QStringList urls;
    urls.reserve(pages_.size());
    for (qsizetype page = 0; page < pages_.size(); ++page)
        urls.append(urlPrefix + QString::number(load_) + QLatin1Char('/') + QString::number(page));
    return urls;
}

QQuickTextureFactory* ScorePageProvider::requestTexture(const QString& id, QSize* size,
                                                        const QSize& requestedSize)
{
    QImage image = Page(id, requestedSize);
    if (size != nullptr)
        *size = image.size();
    return image.isNull() ? nullptr : new PageTextureFactory(std::move(image));
}

QImage ScorePageProvider::Page(const QString& id, const QSize& box)
{
    const QString key = CacheKey(id, box);
    const QStringList parts = id.split(QLatin1Char('/'));
    bool loadRead = false;
    bool pageRead = false;
    const int load = parts.size() == 2 ? parts[0].toInt(&loadRead) : 0;
    const qsizetype page = parts.size() == 2 ? parts[1].toInt(&pageRead) : -1;
    QByteArray png;
    {
        const std::lock_guard lock(mutex_);
        // Copied while locked, since another insert may evict the cached object; the copy shares
        // its pixels.
        if (const QImage* image = decoded_.object(key))
            return *image;
        if (!loadRead || !pageRead || load != load_ || page < 0 || page >= pages_.size())
            return {};
        png = pages_[page];
    }
    // Decoded outside the lock: the pages may change meanwhile.
    QImage image = decoder_(png, box);
    if (!image.isNull()) {
        const std::lock_guard lock(mutex_);
        // Checked again, as SetPages may have run during decoding; the image is then returned but
        // not kept. An 800x600 page at 4 bytes a pixel costs 1875 + 1 KiB, so 34 of them fit. The
        // cache owns its own QImage, as it may delete it at once when the cost is too high.
        if (load == load_)
            decoded_.insert(key, new QImage(image), static_cast<int>(image.sizeInBytes() / 1024) + 1);
    }
    return image;
}

} // namespace vesk::qt
