#pragma once

// Serves the score's pages to the view's images as "image://scorepage/<load>/<page index>": each
// page is decoded at the size asked for (never larger than the page) and kept decoded, so turning
// back to a page shows it without decoding it again. Each page is a texture of its own, which the
// view can draw mipmapped. The pages of the latest load only; a request for another load's page
// gets nothing. Setting the pages on the GUI thread; requests on the images' loading thread.

#include <QByteArray>
#include <QCache>
#include <QImage>
#include <QList>
#include <QQuickImageProvider>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>

class QQmlEngine;

namespace vesk::qt {

class ScorePageProvider : public QQuickImageProvider {
public:
    // Makes the image of a page from its PNG bytes, fitted into the size when that is smaller.
    using Decoder = std::function<QImage(const QByteArray& png, const QSize& box)>;

    // The name under which the engine knows it.
    static const QString providerId;

    explicit ScorePageProvider(Decoder decoder = DecodePage);

    // The engine's provider, registered with it first when it has none.
    static ScorePageProvider* Of(QQmlEngine& engine);

    // The page's PNG decoded, fitted into the size when the page is larger; a null image, written
    // to the warning log, when it cannot be decoded.
    static QImage DecodePage(const QByteArray& png, const QSize& box);

    // Replaces the pages (PNG images in page order) and drops the decoded ones; gives the pages'
    // image URLs, in the same order.
    QStringList SetPages(QList<QByteArray> pngs);

    // The page of the id fitted into the size asked for; null when there is no such page.
    QQuickTextureFactory* requestTexture(const QString& id, QSize* size, const QSize& requestedSize) override;

private:
    // The page of "<load>/<page index>" fitted into the box: kept, or decoded and kept.
    QImage Page(const QString& id, const QSize& box);

    Decoder decoder_;
    std::mutex mutex_;
    int load_ = 0;
    QList<QByteArray> pages_;
    // By "<load>/<page index>/<width>x<height>"; the cost is in KiB.
    QCache<QString, QImage> decoded_;
};

} // namespace vesk::qt
