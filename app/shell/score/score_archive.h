#pragma once

// The show's score archive: a tar (optionally compressed) whose PNG entries are the printed
// score's pages. The archive is read a block at a time and each page is kept once, as the PNG
// bytes stored in it, which the view's page provider decodes, so no image file is ever written.
// Plain functions; any thread.

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace vesk::qt {

class ScoreArchiveSource;

struct ScorePage {
    // From the entry's name; 0 when the name carries none.
    int pageNumber = 0;
    // The PNG image as stored in the archive.
    QByteArray png;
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

// The pages of the archive in archive order: every regular file entry whose name ends in ".png"
// and does not begin with "." (links and other kinds of entry are not pages). An archive that
// cannot be opened, breaks off or goes beyond a limit gives no pages and is written to the warning
// log; so does a stop asked for while it is read, which takes effect before the next block.
std::vector<ScorePage> ReadScorePages(ScoreArchiveSource& source, const ScoreLimits& limits = {},
                                      const std::atomic<bool>* stop = nullptr);

// The pages' images of the archive file in page order, as ReadScorePages gives them. Only a
// regular file within the limit is read; any other gives no pages, written to the warning log.
QList<QByteArray> ReadScoreFile(const std::string& path, const ScoreLimits& limits = {},
                                const std::atomic<bool>* stop = nullptr);

// The pages' images in ascending page order.
QList<QByteArray> ImagesInPageOrder(std::vector<ScorePage> pages);

} // namespace vesk::qt
