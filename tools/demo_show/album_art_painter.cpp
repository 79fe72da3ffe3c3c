/*
 * Paints a fixed night scene back to front, from sky through string and lanterns to the two texts,
 * then encodes the picture in memory. The two strings are the only input that varies, so equal
 * strings repeat the same drawing steps. A failed encoding surfaces as an exception, not as empty
 * bytes.
 */
#include "album_art_painter.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <stdexcept>

namespace demo {

QByteArray PaintAlbumArt(const QString& showTitle, const QString& companyName)
{
    constexpr int kSize = 600;
    QImage image(kSize, kSize, QImage::Format_RGB32);
    {
        // The inner block ends the painter before the image is saved, so encoding starts from
        // finished pixels.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);

        QLinearGradient sky(0, 0, 0, kSize);
        sky.setColorAt(0, QColor(18, 20, 60));
        sky.setColorAt(1, QColor(120, 40, 90));
        painter.fillRect(image.rect(), sky);

        // Lanterns: warm glows on a string across the sky.
        painter.setPen(QPen(QColor(60, 50, 40), 2));
        painter.drawLine(0, 170, kSize, 230);
        const QColor lanternColours[] = {QColor(255, 190, 80), QColor(255, 120, 60), QColor(255, 220, 120)};
        for (int i = 0; i < 7; ++i) {
            // The string drops 60 over 600 pixels, or 8.5 per 85-pixel step, so the lanterns keep
            // one distance below it: at x 45 the string is at 174.5 and the centre at 215.
            const QPointF centre(45 + i * 85, 185 + i * 8.5 + 30);
            QRadialGradient glow(centre, 45);
            glow.setColorAt(0, lanternColours[i % 3]);
            glow.setColorAt(1, Qt::transparent);
            // Without this the string's pen would outline both ellipses.
            painter.setPen(Qt::NoPen);
            painter.setBrush(glow);
            painter.drawEllipse(centre, 45, 45);
            painter.setBrush(lanternColours[i % 3]);
            painter.drawEllipse(centre, 14, 18);
        }

        painter.setPen(QColor(250, 240, 220));
        painter.setFont(QFont("DejaVu Serif", 40, QFont::Bold));
        painter.drawText(QRect(20, 330, kSize - 40, 140), Qt::AlignCenter | Qt::TextWordWrap, showTitle);
        painter.setFont(QFont("DejaVu Sans", 16));
        painter.drawText(QRect(20, 490, kSize - 40, 40), Qt::AlignCenter, companyName);
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPG", 90))
        throw std::runtime_error("could not encode the album art as JPEG");
    return jpeg;
}

} // namespace demo
