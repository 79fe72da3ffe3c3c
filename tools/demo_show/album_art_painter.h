#pragma once

#include <QByteArray>
#include <QString>

namespace demo {

// Square cover art with the show's title, as JPEG bytes.
QByteArray PaintAlbumArt(const QString& showTitle, const QString& companyName);

} // namespace demo
