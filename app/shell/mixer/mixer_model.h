#pragma once

#include <QAbstractListModel>
#include <QList>

#include "mixer/mixer_section_item.h"

namespace vesk::qt {

// The sections of the mixer, in the order they were added. The sections are QObject children of
// the model (the caller makes the model their parent), so the model's end takes the sections,
// their tracks models and their tracks with it. A mute or solo written through setData is stored
// and announced as a request signal; the model never changes a section's tracks. GUI thread only.
class MixerModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { NameRole = Qt::UserRole + 1, IsMutedRole, IsSoloRole, TracksModelRole, TooltipRole };

    explicit MixerModel(QObject* parent = nullptr);

    // Does not change the section's parent.
    void AddSection(MixerSectionItem* section);
    // The section of that row; the row must be below rowCount().
    MixerSectionItem* SectionAt(int row) const;
    // Row of the first section holding the track; -1 when none does.
    int SectionIndexOfTrack(int trackId) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void muteSectionRequested(int index, bool value);
    void soloSectionRequested(int index, bool value);

private:
    bool HoldsRow(const QModelIndex& index) const;

    QList<MixerSectionItem*> sections_;
};

} // namespace vesk::qt
