/*
 * Keeps the mixer's sections as a flat list model that the view reads and writes by role. A mute
 * or solo written by the view is stored in the section, announced as a request and then reported
 * with dataChanged, in that order; with direct connections the controller has changed the
 * section's tracks by the time the view is told.
 */
#include "mixer/mixer_model.h"

namespace vesk::qt {

namespace {

// Registers the pointer type at program start; the variable exists only for this initializer.
[[maybe_unused]] const int kMixerModelType = qRegisterMetaType<MixerModel*>();

} // namespace

MixerModel::MixerModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

void MixerModel::AddSection(MixerSectionItem* section)
{
    const int row = rowCount();
    // Views learn of the new last row from this begin/end pair, so the append must stay between
    // them.
    beginInsertRows(QModelIndex(), row, row);
    sections_.append(section);
    endInsertRows();
}

MixerSectionItem* MixerModel::SectionAt(int row) const
{
    return sections_.at(row);
}

int MixerModel::SectionIndexOfTrack(int trackId) const
{
    for (int row = 0; row < rowCount(); ++row)
        if (sections_[row]->HasTrack(trackId))
            return row;
    return -1;
}

int MixerModel::rowCount(const QModelIndex&) const
{
    return static_cast<int>(sections_.size());
}

bool MixerModel::HoldsRow(const QModelIndex& index) const
{
    // A valid index has no negative row, so only the upper end needs a check.
    return index.isValid() && index.row() < rowCount();
}

QVariant MixerModel::data(const QModelIndex& index, int role) const
{
    if (!HoldsRow(index))
        return {};
    const MixerSectionItem& section = *sections_[index.row()];
    switch (role) {
    case NameRole:
        return section.name;
    case IsMutedRole:
        return section.isMuted;
    case IsSoloRole:
        return section.isSolo;
    case TracksModelRole:
        return QVariant::fromValue(section.tracksModel());
    case TooltipRole:
        return section.tooltip;
    default:
        return {};
    }
}

bool MixerModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!HoldsRow(index))
        return false;
    MixerSectionItem& section = *sections_[index.row()];
    switch (role) {
    case NameRole:
        section.name = value.toString();
        break;
    case IsMutedRole:
        section.isMuted = value.toBool();
        emit muteSectionRequested(index.row(), section.isMuted);
        break;
    case IsSoloRole:
        section.isSolo = value.toBool();
        emit soloSectionRequested(index.row(), section.isSolo);
        break;
    // The tool tip and the tracks model cannot be written, and nothing is emitted for them.
    default:
        return false;
    }
    emit dataChanged(index, index, {role});
    return true;
}

QHash<int, QByteArray> MixerModel::roleNames() const
{
    return {
        {NameRole, "name"},       {IsMutedRole, "isMuted"},
        {IsSoloRole, "isSolo"},   {TracksModelRole, "tracksModel"},
        {TooltipRole, "tooltip"},
    };
}

} // namespace vesk::qt
