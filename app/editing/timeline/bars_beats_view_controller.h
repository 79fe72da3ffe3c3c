#pragma once

#include <climits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QObject>

#include "timeline/stacking_levels.h"
#include "timeline/unit_stretch.h"

class QQmlEngine;
class QQuickItem;

namespace vesk::qt {

class BarController;
class EditModel;
struct BarLineExtent;

// The bars lane of the timeline: one line per bar and per beat of the current song before its
// end, the song's end line, and the shaded stretches before the song's start and around the end
// of its audio. Keeps the lines in step with the view scale and thins their labels so that they
// do not collide. Owns the lines; the bars lane item and the edit model belong to the timeline.
//
// Every line is planned and thinned, but only the lines near the view exist as QML items; the
// labels are measured with the line's font so that lines far from the view are thinned alike.
//
// GUI thread only. Errors of the player or of the bar-and-beat index pass to the caller.
class BarsBeatsViewController : public QObject {
    Q_OBJECT

public:
    BarsBeatsViewController(QQuickItem* barsRegion, double ticksPerUnit, QQmlEngine* engine,
                            EditModel* editModel, bool showAudioFadeRegion);
    ~BarsBeatsViewController() override;

    // Rebuilds the lines and the shaded stretches from the edit model's song; lines that are
    // already laid out as the song's bars and beats are kept.
    void LayOut();
    // Passes a new scale to the lines and thins their labels again: at once when `immediate`,
    // else fading.
    void SetViewScale(double scale, bool immediate);
    // Gives every line inside the stretch (timeline units) an item, moving there the items of lines
    // outside it; items left over are hidden and kept for later stretches.
    void SetStretch(const UnitStretch& stretch);

private:
    // A line of the bars lane as planned: its label, its place in timeline units, bar or beat.
    struct PlannedLine {
        std::string label;
        unsigned position;
        bool isBar;

        bool operator==(const PlannedLine&) const = default;
    };

    // What a line shows after the last thinning.
    struct LineState {
        bool visible = true;
        bool showLabel = true;
        // Of lines drawn over each other, later ones lie below earlier ones.
        int z = 0;
    };

    std::vector<PlannedLine> PlanLines(uint32_t length) const;
    void CreateLine(size_t index);
    // Shows line `index` with `item`, made for it or for another line.
    void ShowLine(size_t index, std::unique_ptr<BarController> item);
    // A spare line's kind: whether it is a bar line, and its z.
    using SpareKind = std::pair<bool, int>;
    SpareKind SpareKindOf(size_t index) const;
    // Takes a hidden or leaving item for line `index`: one of the same kind and level if any,
    // else one of the same kind, else any.
    std::unique_ptr<BarController> TakeSpareFor(size_t index);
    void LayOutAudioRegions(int z);
    void LayOutLabels(bool immediate);
    std::vector<StackExtent> DrawnExtentsMirrored(const std::vector<BarLineExtent>& extents) const;
    unsigned UnitOfTick(uint32_t tick) const;

    double viewScale_ = 1.0;
    QQmlEngine* engine_;
    QQuickItem* barsRegion_;
    QQuickItem* fadeBox_ = nullptr;
    EditModel* editModel_;
    double ticksPerUnit_;
    bool showAudioFadeRegion_;
    // The lines as planned, the last one the song's end; with their widths in pixels, their
    // states and their items (null away from the view) in the same order.
    std::vector<PlannedLine> lines_;
    std::vector<int> widths_;
    std::vector<LineState> states_;
    std::vector<std::unique_ptr<BarController>> items_;
    // Items no line near the view needs, by kind (bar or beat) and drawing level: a view that
    // passes the song's end or start makes none anew after it.
    std::map<SpareKind, std::vector<std::unique_ptr<BarController>>> spare_;
    UnitStretch stretch_{INT_MIN, INT_MAX};
};

} // namespace vesk::qt
