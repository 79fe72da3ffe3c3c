#pragma once

// The show's score archive: a tar (optionally compressed) whose PNG entries are the printed
// score's pages. The pages are read whole into memory as base64 data URLs, which the view's page
// provider decodes, so no image file is ever written. Plain functions; any thread.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace vesk::qt {

struct ScorePage {
    // From the entry's name; 0 when the name carries none.
    int pageNumber = 0;
    // "data:image/png;base64,..."
    QString imageUrl;
};

// What a printed score can be. An archive beyond any limit gives no pages, since a hostile or
// broken archive (a sparse entry of gigabytes, a compression bomb) must not exhaust the memory.
struct ScoreLimits {
    // The archive file as stored.
    std::int64_t archiveBytes = std::int64_t{1} << 30;
    // One page's image as stored in the archive.
    std::int64_t pageBytes = std::int64_t{64} << 20;
    // One page's image decoded, in pixels.
    std::int64_t pagePixels = 100'000'000;
    // All the pages' images together, as stored.
    std::int64_t totalBytes = std::int64_t{1} << 30;
    std::int64_t pages = 5000;
};

// The run of digits right before the name's extension ("Score_014.png" is 14); 0 without one.
int ScorePageNumber(const QString& entryName);

// The PNG image as a data URL.
QString PngDataUrl(const QByteArray& png);
// The image of a data URL made by PngDataUrl.
QByteArray PngOfDataUrl(const QString& dataUrl);

// The pages of the archive in archive order: every entry whose name ends in ".png" and does not
// begin with ".". An archive that cannot be opened, breaks off or goes beyond a limit gives no
// pages and is written to the warning log; so does a stop asked for while it is read.
std::vector<ScorePage> ReadScorePages(const QByteArray& archive, const ScoreLimits& limits = {},
                                      const std::atomic<bool>* stop = nullptr);

// The pages of the archive file in page order, as ReadScorePages gives them. Only a regular file
// within the limit is read; any other gives no pages, written to the warning log.
QStringList ReadScoreFile(const std::string& path, const ScoreLimits& limits = {},
                          const std::atomic<bool>* stop = nullptr);

// The pages' images in ascending page order.
QStringList ImagesInPageOrder(std::vector<ScorePage> pages);

} // namespace vesk::qt
