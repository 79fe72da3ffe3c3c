/*
 * Lays out one page plan as staves with a single melodic line and encodes it as PNG.
 * PaintScorePage cuts the page's bars into systems of two and gives each a SystemPainter, which
 * draws the staff first and then the notes falling in its bars. Vertical positions count in
 * diatonic steps from the bottom staff line, horizontal ones in bars and beats; two small helpers
 * turn both into pixels, so staff and notes stay aligned. The QPainter is shared, and its font and
 * brush carry over from one drawing call to the next.
 */
#include "score_page_painter.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace demo {
namespace {

constexpr int kWidth = 850;
constexpr int kHeight = 1100;
constexpr int kMargin = 60;
constexpr int kSignatureWidth = 40; // room for the time signature
constexpr int kLineGap = 12;
constexpr int kFirstSystemTop = 170;
constexpr int kSystemGap = 200;
// An eight-bar page makes four systems, with tops at 170, 370, 570 and 770, which leaves the page
// number clear.
constexpr int kBarsPerSystem = 2;

// Diatonic steps above E4, the bottom line of a treble staff. Black keys are written as the
// usual accidentals of show keys: C#, Eb, F#, G#, Bb.
int StaffStep(int pitch)
{
    // Must agree with the table in Accidental: pitch class 3 sits on E's step because it is
    // written as a flat, pitch class 1 on C's because it is a sharp.
    static const int kStepOfPitchClass[] = {0, 0, 1, 2, 2, 3, 3, 4, 4, 5, 6, 6};
    const int octave = pitch / 12 - 1;
    // Pitch 64 gives 4 * 7 + 2 - 30 = 0, the bottom line; pitch 72 gives 35 + 0 - 30 = 5. Pitches
    // must not be negative, since the remainder indexes the table.
    return octave * 7 + kStepOfPitchClass[pitch % 12] - (4 * 7 + 2);
}

// "#", "b" or "" for the pitch as StaffStep writes it.
const char* Accidental(int pitch)
{
    static const char* kAccidental[] = {"", "#", "", "b", "", "", "#", "", "#", "", "b", ""};
    return kAccidental[pitch % 12];
}

class SystemPainter {
public:
    SystemPainter(QPainter& painter, int top, int firstBar, int barCount)
        : painter_(painter)
        , top_(top)
        , firstBar_(firstBar)
        , barCount_(barCount)
    {
    }

    // Draws lines, bar lines, time signature and bar number. The lower figure is a fixed 4 because
    // the plan counts bars in quarter beats.
    void Staff(int beatsOfFirstBar)
    {
        const int left = kMargin;
        const int right = kWidth - kMargin;
        for (int line = 0; line < 5; ++line)
            painter_.drawLine(left, Y(line * 2), right, Y(line * 2));
        painter_.drawLine(left, Y(0), left, Y(8));
        for (int i = 1; i <= barCount_; ++i)
            painter_.drawLine(BarLeft(i), Y(0), BarLeft(i), Y(8));
        painter_.setFont(QFont("DejaVu Serif", 17, QFont::Bold));
        // Y shrinks as steps rise, so Y(4) - Y(8) is a positive height of 24, the upper half of
        // the staff.
        painter_.drawText(QRect(left, Y(8), kSignatureWidth, Y(4) - Y(8)), Qt::AlignCenter,
                          QString::number(beatsOfFirstBar));
        painter_.drawText(QRect(left, Y(4), kSignatureWidth, Y(0) - Y(4)), Qt::AlignCenter, "4");
        painter_.setFont(QFont("DejaVu Sans", 9));
        painter_.drawText(left, Y(8) - 16, QString::number(firstBar_));
    }

    void Note(const PageNote& note, int barBeats)
    {
        const int barIndex = note.bar - firstBar_;
        // The system's first bar also holds the time signature, so its notes start to the right of
        // it.
        const int left = barIndex == 0 ? kMargin + kSignatureWidth : BarLeft(barIndex);
        const double width = BarLeft(barIndex + 1) - left - 24;
        // Spacing is proportional to time. In the first bar the usable width is 445 - 100 - 24 =
        // 321, so beat 2 of 4 lands at 100 + 14 + 160 = 274.
        const int x = left + 14 + static_cast<int>(width * note.beat / barBeats);
        // Rounding to the nearest half beat undoes the gap left between notes: 0.96 becomes 1 and
        // would otherwise get an eighth's flag.
        const double length = std::round(note.length * 2) / 2; // played notes are a little short
        const int step = StaffStep(note.pitch);
        const int y = Y(step);

        // Steps 0 to 8 lie within the staff. Ledger lines start at -2 or 10 and stop at the note,
        // so middle C, step -2, gets one.
        for (int ledger = -2; ledger >= step; ledger -= 2)
            painter_.drawLine(x - 10, Y(ledger), x + 10, Y(ledger));
        for (int ledger = 10; ledger <= step; ledger += 2)
            painter_.drawLine(x - 10, Y(ledger), x + 10, Y(ledger));

        // Two beats or more have a hollow head; four or more also lose the stem.
        painter_.setBrush(length >= 2 ? Qt::transparent : Qt::black);
        painter_.drawEllipse(QPoint(x, y), 7, 5);
        if (length < 4) {
            // From the middle line upwards stems point down, on the left of the head, which keeps
            // them near the staff.
            const bool stemDown = step >= 4;
            painter_.drawLine(stemDown ? x - 7 : x + 7, y, stemDown ? x - 7 : x + 7,
                              stemDown ? y + 34 : y - 34);
            if (length < 1) { // eighth flag
                const int tipY = stemDown ? y + 34 : y - 34;
                const int tipX = stemDown ? x - 7 : x + 7;
                painter_.drawLine(tipX, tipY, tipX + 9, tipY + (stemDown ? -12 : 12));
            }
        }
        // Naturals return an empty string, whose first character is the terminating zero, so the
        // test fails.
        if (*Accidental(note.pitch)) {
            painter_.setFont(QFont("DejaVu Sans", 11));
            painter_.drawText(x - 24, y + 5, Accidental(note.pitch));
        }
    }

private:
    // One step is 6 pixels: step 8 lies at top_, step 0 at top_ + 48. Multiplying before halving
    // keeps odd steps exact.
    int Y(int step) const { return top_ + 8 * kLineGap / 2 - step * kLineGap / 2; }
    int BarLeft(int index) const
    {
        // Index 0 is the staff's left edge; later indexes share the space after the signature: 60,
        // 445 and 790, the last matching the right margin. Passing barCount_ gives the closing bar
        // line.
        const int start = kMargin + kSignatureWidth;
        return index == 0 ? kMargin : start + index * (kWidth - kMargin - start) / kBarsPerSystem;
    }

    QPainter& painter_;
    int top_;
    int firstBar_;
    int barCount_;
};

} // namespace

QByteArray PaintScorePage(const PagePlan& page)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, 1.3));

        painter.setFont(QFont("DejaVu Serif", 24, QFont::Bold));
        painter.drawText(QRect(0, 40, kWidth, 50), Qt::AlignCenter, QString::fromStdString(page.songTitle));

        int top = kFirstSystemTop;
        for (int bar = page.firstBar; bar <= page.lastBar; bar += kBarsPerSystem, top += kSystemGap) {
            // An odd number of bars leaves one in the last system: for bars 1 to 3 the second
            // system has a count of 1.
            const int barCount = std::min(kBarsPerSystem, page.lastBar - bar + 1);
            SystemPainter system(painter, top, bar, barCount);
            // Each system shows the meter of its own first bar. The plan needs an entry in
            // barBeats for every bar drawn; at() throws if one is missing.
            system.Staff(page.barBeats.at(bar - page.firstBar));
            for (const auto& note : page.notes)
                if (note.bar >= bar && note.bar < bar + barCount)
                    system.Note(note, page.barBeats.at(note.bar - page.firstBar));
        }

        painter.setFont(QFont("DejaVu Sans", 12));
        painter.drawText(QRect(0, kHeight - 60, kWidth, 30), Qt::AlignCenter,
                         QString("- %1 -").arg(page.page));
    }
    // The painter's block has closed by now, so drawing is finished before the image is encoded.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        throw std::runtime_error("could not encode a score page as PNG");
    return png;
}

} // namespace demo
