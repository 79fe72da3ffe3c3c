/*
 * Plans every line of the song but gives QML items only to those near the view. LayOut fills four
 * lists that share one index: planned lines, widths, states and items. LayOutLabels then works out
 * the states in pixels, and SetStretch creates or moves items and dresses them from those states.
 * A new scale repeats the thinning but not the planning, because positions are stored in timeline
 * units. Items that lose their line wait in spare_ until another line needs one.
 */
#include "timeline/bars_beats_view_controller.h"

#include <QQuickItem>

#include <algorithm>
#include <map>

#include "bars_beats_event_sequence.h"
#include "interface.h"
#include "model/edit_model.h"
#include "show/show_manager.h"
#include "timeline/audio_regions.h"
#include "timeline/bar_controller.h"
#include "timeline/bar_label_layout.h"
#include "timeline/bar_line_width.h"
#include "timeline/bars_region_names.h"

namespace vesk::qt {

using namespace BarsRegionNames;

namespace {

// The song's end line draws a line, a gap and a double line.
constexpr int64_t kEndLineWidth = 7;

} // namespace

BarsBeatsViewController::BarsBeatsViewController(QQuickItem* barsRegion, double ticksPerUnit,
                                                 QQmlEngine* engine, EditModel* editModel,
                                                 bool showAudioFadeRegion)
    : engine_(engine)
    , barsRegion_(barsRegion)
    , editModel_(editModel)
    , ticksPerUnit_(ticksPerUnit)
    , showAudioFadeRegion_(showAudioFadeRegion)
{
    // Stays null when the item has no such property, so it is tested before use.
    if (barsRegion_)
        fadeBox_ = barsRegion_->property(kAudioFadeBoxControl).value<QQuickItem*>();
}

BarsBeatsViewController::~BarsBeatsViewController() = default;

void BarsBeatsViewController::LayOut()
{
    const std::string& song = editModel_->GetCurrentSong();
    if (song.empty()) {
        lines_.clear();
        widths_.clear();
        states_.clear();
        items_.clear();
        spare_.clear();
        return;
    }
    const uint32_t length = editModel_->GetShowManager()->GetSongLength(song);
    std::vector<PlannedLine> lines = PlanLines(length);
    // Worked out before the list is moved away below. Five lines give -4, and the fade box goes
    // one level lower, to -5.
    const int endZ = 1 - static_cast<int>(lines.size());
    if (lines != lines_) {
        lines_ = std::move(lines);
        widths_.clear();
        for (const PlannedLine& line : lines_)
            widths_.push_back(BarLineWidth(line.label));
        // All four lists must have the new length before LayOutLabels indexes them. Items of the
        // old lines are destroyed, while spare ones stay for reuse.
        states_.assign(lines_.size(), LineState{});
        items_.clear();
        items_.resize(lines_.size());
        // No line has an item yet, so this only settles the states, which SetStretch then applies
        // to the items it hands out.
        LayOutLabels(true);
        SetStretch(stretch_);
    }
    // Done even when the lines are unchanged, since the audio end or the start tick may have moved
    // on its own.
    LayOutAudioRegions(endZ);
}

std::vector<BarsBeatsViewController::PlannedLine> BarsBeatsViewController::PlanLines(uint32_t length) const
{
    std::vector<PlannedLine> lines;
    // Holding the pointer keeps this index alive through the loop. Without an index only the end
    // line is planned.
    const std::shared_ptr<const BarsBeatsEventSequence> barsBeats = editModel_->GetBarsBeats();
    for (size_t index = 0; barsBeats && index < barsBeats->GetBarCount(); ++index) {
        const BarRecord bar = barsBeats->GetBar(index);
        // A bar that starts exactly at the song's length is left out; the end line stands there.
        if (bar.GetFirstTick() < length)
            lines.push_back({bar.GetLabel(), UnitOfTick(bar.GetFirstTick()), true});
        // The bar's first beat is the bar line itself.
        for (size_t beat = 1; beat < bar.GetBeatCount(); ++beat) {
            // The tick is looked up by the label, so the label may be moved into the list only
            // afterwards.
            std::string label = bar.GetBeatLabel(beat);
            const uint32_t tick = bar.GetBeatTick(label);
            if (tick < length)
                lines.push_back({std::move(label), UnitOfTick(tick), false});
        }
    }
    // Must stay last, because other methods recognise the end line by its index. It counts as a
    // bar line, so it is shown at every zoom and displaces a beat line it collides with.
    lines.push_back({"", UnitOfTick(length), true});
    return lines;
}

void BarsBeatsViewController::SetViewScale(double scale, bool immediate)
{
    if (scale == viewScale_)
        return;
    viewScale_ = scale;
    // The items need the new scale before the labels are thinned: a beat line refuses to fade in
    // while it still holds a scale below 1.0.
    for (const auto& item : items_) {
        if (item)
            item->SetViewScale(scale, immediate);
    }
    LayOutLabels(immediate);
}

// Lines leaving the stretch are placed anew on lines entering it: moving a line costs far less
// than making one. One of the same kind and level keeps its colours and its place in the drawing
// order, which would otherwise be sorted again with every line of the lane.
void BarsBeatsViewController::SetStretch(const UnitStretch& stretch)
{
    // Remembered so that LayOut can apply it to new lines. Until a first stretch is set, the
    // initial one covers the whole lane and every line gets an item.
    stretch_ = stretch;
    // Pool sizes before this call separate spares that are already hidden from those that join
    // now.
    std::map<SpareKind, size_t> hiddenBefore;
    for (const auto& [kind, pool] : spare_)
        hiddenBefore[kind] = pool.size();
    std::vector<size_t> entering;
    // All leaving items are collected before any entering line is served; otherwise lines would be
    // created while usable items were still to come.
    for (size_t index = 0; index < lines_.size(); ++index) {
        const int position = static_cast<int>(lines_[index].position);
        const bool near = stretch_.Overlaps(position, position);
        if (near && !items_[index])
            entering.push_back(index);
        else if (!near && items_[index])
            spare_[SpareKindOf(index)].push_back(std::move(items_[index]));
    }
    for (const size_t index : entering) {
        std::unique_ptr<BarController> item = TakeSpareFor(index);
        if (!item) {
            CreateLine(index);
            continue;
        }
        const PlannedLine& line = lines_[index];
        // Scale changes reach only items that belong to a line, so a spare may hold an old scale.
        // Any visibility set here is overwritten by ShowLine.
        item->SetViewScale(viewScale_, true);
        item->Place(line.label, line.position, line.isBar);
        ShowLine(index, std::move(item));
    }
    // Only the items that left now are still shown.
    for (auto& [kind, pool] : spare_) {
        // Items are added and taken at the back. If a pool held 3, gained 2 and lost 1, only the
        // one at position 3 still has to be hidden; if it shrank to 1, none has.
        for (size_t i = std::min(hiddenBefore[kind], pool.size()); i < pool.size(); ++i)
            pool[i]->SetVisible(false);
    }
}

BarsBeatsViewController::SpareKind BarsBeatsViewController::SpareKindOf(size_t index) const
{
    return {lines_[index].isBar, states_[index].z};
}

std::unique_ptr<BarController> BarsBeatsViewController::TakeSpareFor(size_t index)
{
    const SpareKind wanted = SpareKindOf(index);
    // Emptied pools remain in the map, so they are skipped here.
    const auto firstPool = [this](auto matches) {
        return std::find_if(spare_.begin(), spare_.end(), [&matches](const auto& entry) {
            return !entry.second.empty() && matches(entry.first);
        });
    };
    auto pool = firstPool([&wanted](const SpareKind& kind) { return kind == wanted; });
    if (pool == spare_.end())
        pool = firstPool([&wanted](const SpareKind& kind) { return kind.first == wanted.first; });
    if (pool == spare_.end())
        pool = firstPool([](const SpareKind&) { return true; });
    if (pool == spare_.end())
        return nullptr;
    // The back holds the items that left last, so one still on screen is used before a hidden one.
    std::unique_ptr<BarController> item = std::move(pool->second.back());
    pool->second.pop_back();
    return item;
}

void BarsBeatsViewController::CreateLine(size_t index)
{
    const PlannedLine& line = lines_[index];
    ShowLine(index, std::make_unique<BarController>(line.label, line.position, line.isBar, viewScale_,
                                                    engine_, barsRegion_));
}

void BarsBeatsViewController::ShowLine(size_t index, std::unique_ptr<BarController> item)
{
    // Everything is written anew, because a reused item still carries the level, label setting and
    // end mark of its former line.
    item->SetZ(states_[index].z);
    item->SetIsEndBar(index + 1 == lines_.size());
    item->SetShowLabel(states_[index].showLabel);
    item->SetVisible(states_[index].visible);
    items_[index] = std::move(item);
}

void BarsBeatsViewController::LayOutAudioRegions(int z)
{
    const std::shared_ptr<Interface> player = editModel_->GetShowManager()->GetPlayer();
    const AudioRegions regions = ComputeAudioRegions(
        editModel_->GetShowManager()->GetSongLength(editModel_->GetCurrentSong()),
        editModel_->GetSongAudioEndTick(), player->GetCurrentStartTickIndex(), showAudioFadeRegion_);
    if (!barsRegion_)
        return;
    const auto units = [this](int64_t ticks) {
        // Divides as floating point and cuts off the fraction: 1000 ticks at 480 per unit give 2.
        return static_cast<int>(static_cast<double>(ticks) / ticksPerUnit_);
    };
    barsRegion_->setProperty(kAudioFadeRegionWidth, units(regions.fade.width));
    barsRegion_->setProperty(kAudioFadeRegionPos, units(regions.fade.position));
    if (fadeBox_)
        fadeBox_->setZ(z - 1);
    barsRegion_->setProperty(kAudioOutRegionWidth, units(regions.out.width));
    barsRegion_->setProperty(kAudioOutRegionPos, units(regions.out.position));
    barsRegion_->setProperty(kAudioInRegionWidth, units(regions.in.width));
    barsRegion_->setProperty(kAudioInRegionPos, units(regions.in.position));
}

void BarsBeatsViewController::LayOutLabels(bool immediate)
{
    std::vector<BarLineExtent> extents;
    extents.reserve(lines_.size());
    for (size_t index = 0; index < lines_.size(); ++index) {
        // Only the position scales with the zoom; the label keeps its pixel width. Position 100 at
        // scale 0.5 with width 16 covers 50 to 66.
        const int x = static_cast<int>(lines_[index].position * viewScale_);
        extents.push_back({lines_[index].isBar, x, x + widths_[index]});
    }
    const std::vector<BarLineLayout> layout = LayOutBarLabels(extents, viewScale_ >= 1.0);
    for (size_t index = 0; index < lines_.size(); ++index) {
        LineState& state = states_[index];
        // An empty value means the line keeps the label setting it had.
        if (layout[index].showLabel)
            state.showLabel = *layout[index].showLabel;
    }
    const std::vector<int> levels = StackingLevels(DrawnExtentsMirrored(extents));
    for (size_t index = 0; index < lines_.size(); ++index) {
        LineState& state = states_[index];
        const bool wasVisible = state.visible;
        state.visible = layout[index].visible;
        state.z = -levels[lines_.size() - 1 - index];
        BarController* item = items_[index].get();
        // A line without an item still has its state updated, ready for ShowLine when it comes
        // near the view.
        if (!item)
            continue;
        item->SetZ(state.z);
        if (layout[index].showLabel)
            item->SetShowLabel(state.showLabel);
        if (immediate)
            item->SetVisible(state.visible);
        else if (!state.visible)
            item->FadeOut();
        // A line that stays shown needs no fade: no fade-out of it can be running.
        else if (!wasVisible)
            item->FadeIn();
    }
}

// The pixels each line draws, mirrored and from the song's end back, so that stacking levels put
// earlier lines above the later ones they overlap. Lines that stack apart keep level 0 wherever
// they lie: moving lines along the lane leaves its drawing order alone.
std::vector<StackExtent>
BarsBeatsViewController::DrawnExtentsMirrored(const std::vector<BarLineExtent>& extents) const
{
    std::vector<StackExtent> drawn;
    drawn.reserve(extents.size());
    // Tests before decrementing, so the unsigned index stops after 0 and an empty list is skipped.
    for (size_t i = extents.size(); i-- > 0;) {
        const int64_t x = extents[i].x;
        int64_t right = x;
        if (i + 1 == extents.size())
            right = x + kEndLineWidth;
        else if (states_[i].visible)
            right = states_[i].showLabel ? std::max<int64_t>(extents[i].right, x + 1) : x + 1;
        // Mirroring swaps the edges: 50 to 66 becomes -66 to -50, which keeps the smaller number
        // first.
        drawn.push_back({-right, -x});
    }
    return drawn;
}

unsigned BarsBeatsViewController::UnitOfTick(uint32_t tick) const
{
    // Ticks that fall into the same unit share a position: at 480 ticks per unit, 960 and 1000
    // both give 2. ticksPerUnit_ must not be zero.
    return static_cast<unsigned>(tick / ticksPerUnit_);
}

} // namespace vesk::qt
