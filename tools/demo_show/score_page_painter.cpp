#include "score_page_painter.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <stdexcept>

namespace demo {
namespace {

constexpr int kWidth = 850;
constexpr int kHeight = 1100;
constexpr int kMargin = 60;
constexpr int kLineGap = 9;
constexpr int kSystemGap = 110;
constexpr int kBarsPerSystem = 4;

void DrawStaff(QPainter& painter, int top, int firstBar, int barCount, int beatsPerBar) {
  const int right = kWidth - kMargin;
  for (int line = 0; line < 5; ++line) painter.drawLine(kMargin, top + line * kLineGap, right, top + line * kLineGap);

  const int barWidth = (right - kMargin) / kBarsPerSystem;
  const int bottom = top + 4 * kLineGap;
  painter.drawLine(kMargin, top, kMargin, bottom);
  for (int i = 0; i < barCount; ++i) {
    const int x = kMargin + (i + 1) * barWidth;
    painter.drawLine(x, top, x, bottom);
    // Beat marks: one small notehead per beat on the middle line.
    for (int beat = 0; beat < beatsPerBar; ++beat) {
      const int noteX = x - barWidth + 18 + beat * (barWidth - 24) / beatsPerBar;
      painter.setBrush(Qt::black);
      painter.drawEllipse(QPoint(noteX, top + 2 * kLineGap), 5, 4);
      painter.drawLine(noteX + 5, top + 2 * kLineGap, noteX + 5, top - kLineGap);
    }
  }
  painter.setFont(QFont("DejaVu Sans", 9));
  painter.drawText(kMargin, top - 14, QString::number(firstBar));
}

}  // namespace

QByteArray PaintScorePage(const ScorePageContent& page) {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.2));

    painter.setFont(QFont("DejaVu Serif", 24, QFont::Bold));
    painter.drawText(QRect(0, 30, kWidth, 50), Qt::AlignCenter, page.songTitle);

    int top = 150;
    for (int bar = page.firstBar; bar <= page.lastBar && top + 4 * kLineGap < kHeight - 100;
         bar += kBarsPerSystem, top += kSystemGap) {
      DrawStaff(painter, top, bar, std::min(kBarsPerSystem, page.lastBar - bar + 1), page.beatsPerBar);
    }

    painter.setFont(QFont("DejaVu Sans", 12));
    painter.drawText(QRect(0, kHeight - 60, kWidth, 30), Qt::AlignCenter, QString("- %1 -").arg(page.pageNumber));
  }
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) throw std::runtime_error("could not encode a score page as PNG");
  return png;
}

}  // namespace demo
