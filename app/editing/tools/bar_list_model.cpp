/*
 * Turns an ascending run of beats into rows of bars, held in three structures that must stay in
 * step: row labels, beat numbers by row and ticks by label. The constructor fills them through
 * Build, which finishes by adding the beat that contains the start tick when the start falls after
 * that beat's own tick. A row is only created together with its first beat, which is why data and
 * getTime take the first entry unchecked.
 */
#include "tools/bar_list_model.h"

#include <optional>

namespace vesk::qt {

BarListModel::BarListModel(QObject* parent, const TL::TimelineSequence<TL::BarsBeats>* sequence,
                           uint32_t startTick)
    : QAbstractListModel(parent)
{
    if (sequence != nullptr)
        Build(*sequence, startTick);
}

void BarListModel::Build(const TL::TimelineSequence<TL::BarsBeats>& sequence, uint32_t startTick)
{
    bool startOnBeat = false;
    std::optional<TL::BarsBeats> lastBeforeStart;
    for (const TL::BarsBeats& element : sequence) {
        if (element.tick < startTick) {
            lastBeforeStart = element;
            continue;
        }
        if (element.tick == startTick)
            startOnBeat = true;
        const QString label = QString::fromStdString(element.bar_number());
        if (!ticksByBar_.contains(label)) {
            barLabels_.append(label);
            beatNumbers_.append(QList<uint>());
            ticksByBar_.insert(label, {});
        }
        // The beat goes to the last row but the tick to the label's list, so the two stay parallel
        // only while the beats of one bar follow each other in the sequence.
        beatNumbers_.last().append(element.beat);
        ticksByBar_[label].append(element.tick);
    }
    // With beats 1, 2 and 3 of bar 5 at ticks 960, 1440 and 1920 and a start of 1500, the loop
    // lists only beat 3; beat 2 is then prepended, giving beats 2, 3 and ticks 1440, 1920.
    if (!startOnBeat && lastBeforeStart)
        PrependLeadInBeat(*lastBeforeStart);
}

void BarListModel::PrependLeadInBeat(const TL::BarsBeats& beat)
{
    leadInTick_ = beat.tick;
    leadInBar_ = QString::fromStdString(beat.bar_number());
    leadInBeat_ = beat.beat;
    // The lead-in bar has no row yet when the start lies within its last beat.
    if (!ticksByBar_.contains(leadInBar_)) {
        barLabels_.prepend(leadInBar_);
        beatNumbers_.prepend(QList<uint>());
        ticksByBar_.insert(leadInBar_, {});
    }
    beatNumbers_.first().prepend(leadInBeat_);
    ticksByBar_[leadInBar_].prepend(leadInTick_);
}

int BarListModel::rowCount(const QModelIndex&) const
{
    return static_cast<int>(barLabels_.size());
}

QVariant BarListModel::data(const QModelIndex& index, int role) const
{
    const int row = index.row();
    if (!IsRow(row))
        return {};
    switch (role) {
    case BarRole:
        return barLabels_.at(row);
    case BeatsRole:
        return beatNumbers_.at(row).first();
    case TimesRole:
        return QVariant::fromValue(ticksByBar_.value(barLabels_.at(row)));
    default:
        return {};
    }
}

QHash<int, QByteArray> BarListModel::roleNames() const
{
    return {{BarRole, "bar"}, {BeatsRole, "beats"}, {TimesRole, "times"}};
}

QVariant BarListModel::getBeats(int row) const
{
    return QVariant::fromValue(GetBeatNumbers(row));
}

QVariant BarListModel::getTime(std::string bar, int index) const
{
    const QString label = QString::fromStdString(bar);
    const int row = static_cast<int>(barLabels_.indexOf(label));
    if (row < 0)
        return {};
    const QList<uint>& ticks = ticksByBar_[label];
    // `index` is a beat number, not a position: in a row with beats 2 and 3, beat 3 is at position
    // 1, while beat 1 is not found and falls through to the bar's first tick.
    const qsizetype position = beatNumbers_.at(row).indexOf(static_cast<uint>(index));
    if (position >= 0 && position < ticks.size())
        return ticks.at(position);
    return ticks.first();
}

QString BarListModel::GetBarLabel(int row) const
{
    return IsRow(row) ? barLabels_.at(row) : QString();
}

QList<uint> BarListModel::GetBeatNumbers(int row) const
{
    return IsRow(row) ? beatNumbers_.at(row) : QList<uint>();
}

void BarListModel::RegisterMetaTypes()
{
    qRegisterMetaType<BarListModel*>("vesk::qt::BarListModel*");
    qRegisterMetaType<QList<uint>>("QList<uint>");
}

} // namespace vesk::qt
