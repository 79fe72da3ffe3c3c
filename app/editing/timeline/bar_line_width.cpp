/*
 * Measures label text without a QML item, so lines that have none can still be laid out.
 */
#include "timeline/bar_line_width.h"

#include <QFont>
#include <QFontMetricsF>
#include <QString>

namespace vesk::qt {

namespace {
constexpr int kLabelPixelSize = 10;
constexpr double kLabelX = 3.0;
} // namespace

int BarLineWidth(const std::string& label)
{
    QFont font;
    font.setPixelSize(kLabelPixelSize);
    const double text =
        label.empty() ? 0.0 : QFontMetricsF(font).horizontalAdvance(QString::fromStdString(label));
    // The fraction is cut off: text 12.7 wide gives 16, and an empty label gives 4.
    return static_cast<int>(text + kLabelX + 1.0);
}

} // namespace vesk::qt
