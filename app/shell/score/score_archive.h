#pragma once

// The show's score archive: a tar (optionally compressed) whose PNG entries are the printed
// score's pages. The pages are read whole into memory and handed to QML as base64 data URLs, so
// no image file is ever written. Plain functions; any thread.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace vesk::qt {

struct ScorePage {
    // From the entry's name; 0 when the name carries none.
    int pageNumber = 0;
    // "data:image/png;base64,..."
    QString imageUrl;
};

// The run of digits right before the name's extension ("Score_014.png" is 14); 0 without one.
int ScorePageNumber(const QString& entryName);

// The PNG image as a data URL.
QString PngDataUrl(const QByteArray& png);

// The pages of the archive in archive order: every entry whose name ends in ".png" and does not
// begin with ".". An archive that cannot be opened gives no pages, an archive that breaks off the
// pages read before; both are written to the warning log.
std::vector<ScorePage> ReadScorePages(const QByteArray& archive);

// The pages' images in ascending page order.
QStringList ImagesInPageOrder(std::vector<ScorePage> pages);

} // namespace vesk::qt
