/*
 * Walks the lines once in song order and compares each with the last line that kept its place.
 * Place decides on a single line, and may take back the one before it. Beat lines are also
 * collected until the next bar line, where FinishBar gives their labels one common setting in
 * place of the single results. The result has one entry for each input line, and none for empty
 * input.
 */
#include "timeline/bar_label_layout.h"

#include <cstddef>

namespace vesk::qt {

namespace {

class BarLabelWalk {
public:
    BarLabelWalk(const std::vector<BarLineExtent>& lines, bool beatLinesShown)
        : lines_(lines)
        , layout_(lines.size())
        , beatLinesShown_(beatLinesShown)
    {
    }

    std::vector<BarLineLayout> Run()
    {
        for (size_t index = 0; index < lines_.size(); ++index) {
            if (lines_[index].isBar)
                FinishBar();
            else
                pendingBeats_.push_back(index);
            if (Place(index))
                beatLabelHidden_ = true;
        }
        return layout_;
    }

private:
    // Every beat label of the finished bar shows, or none does.
    void FinishBar()
    {
        for (size_t beat : pendingBeats_)
            layout_[beat].showLabel = !beatLabelHidden_;
        pendingBeats_.clear();
        beatLabelHidden_ = false;
    }

    // Returns true when placing hid a beat label.
    bool Place(size_t index)
    {
        // The first line has nothing before it to collide with, so it is shown whatever its
        // extent.
        if (!previous_) {
            Show(index);
            previous_ = index;
            return false;
        }
        const BarLineExtent& line = lines_[index];
        const BarLineExtent& previous = lines_[*previous_];
        // After a label ending at 50, a bar line following a bar line needs x of at least 71 (50 +
        // 20 still counts as touching); if either is a beat line, 55 is enough.
        const double divisor = previous.isBar && line.isBar ? 1.0 : 5.0;
        const bool overlaps = previous.right + kBarLabelGap / divisor >= line.x;
        if (!overlaps) {
            Show(index);
            previous_ = index;
            return false;
        }
        const bool isLast = index + 1 == lines_.size();
        // Everything that collides is hidden here except the last line and a bar line running into
        // a beat line. previous_ stays as it was, so the next line is measured against the label
        // that is really shown.
        if (!isLast && !(!previous.isBar && line.isBar))
            return Hide(index);
        Show(index);
        // For the last line the one before may be a bar line too; Hide then removes it whole and
        // reports no beat label.
        const bool hidBeat = Hide(*previous_);
        previous_ = index;
        return hidBeat;
    }

    void Show(size_t index)
    {
        // Room decides only about the label; whether a beat line itself is drawn depends on the
        // zoom.
        layout_[index].showLabel = true;
        layout_[index].visible = lines_[index].isBar || beatLinesShown_;
    }

    bool Hide(size_t index)
    {
        if (lines_[index].isBar) {
            layout_[index].visible = false;
            return false;
        }
        layout_[index].showLabel = false;
        layout_[index].visible = beatLinesShown_;
        return true;
    }

    // A reference to the caller's list, which must outlive the walk.
    const std::vector<BarLineExtent>& lines_;
    std::vector<BarLineLayout> layout_;
    const bool beatLinesShown_;
    std::optional<size_t> previous_;
    std::vector<size_t> pendingBeats_;
    bool beatLabelHidden_ = false;
};

} // namespace

std::vector<BarLineLayout> LayOutBarLabels(const std::vector<BarLineExtent>& lines, bool beatLinesShown)
{
    return BarLabelWalk(lines, beatLinesShown).Run();
}

} // namespace vesk::qt
