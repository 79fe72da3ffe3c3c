#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <string>

#include "vesk_core/timeline.h"

namespace vesk::qt {

// The bars of one song from a start tick onwards, for the bar pickers of an edit tool: each row is
// a bar with its beat numbers and the tick of each beat. When the start tick lies strictly
// between two beats, the beat containing it (the lead-in beat) becomes the first beat of row 0.
//
// Built once on the GUI thread and never changed afterwards, so it emits no change signals.
class BarListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { BarRole = Qt::UserRole + 1, BeatsRole, TimesRole };

    // Reads `sequence` (bars and beats in ascending tick order) during construction only; without
    // one the model stays empty.
    explicit BarListModel(QObject* parent = nullptr,
                          const TL::TimelineSequence<TL::BarsBeats>* sequence = nullptr,
                          uint32_t startTick = 0);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The row's beat numbers as a QList<uint>; an empty list for a row outside the model.
    Q_INVOKABLE QVariant getBeats(int row) const;
    // The tick of beat number `index` of bar `bar`; the bar's first tick in the model when the bar
    // holds no such beat, and an invalid QVariant for a bar outside the model.
    Q_INVOKABLE QVariant getTime(std::string bar, int index) const;

    const QStringList& GetBarLabels() const { return barLabels_; }
    QString GetBarLabel(int row) const;
    QList<uint> GetBeatNumbers(int row) const;
    // The lead-in beat: tick 0, empty label and beat 0 when there is none.
    uint32_t GetLeadInBeatTick() const { return leadInTick_; }
    QString GetLeadInBarLabel() const { return leadInBar_; }
    uint32_t GetLeadInBeatNumber() const { return leadInBeat_; }
    bool HasLeadInBeat() const { return !leadInBar_.isEmpty(); }

    // Registers the model's pointer type and its list type with Qt's meta-type system.
    static void RegisterMetaTypes();

private:
    void Build(const TL::TimelineSequence<TL::BarsBeats>& sequence, uint32_t startTick);
    void PrependLeadInBeat(const TL::BarsBeats& beat);
    bool IsRow(int row) const { return row >= 0 && row < barLabels_.size(); }

    QStringList barLabels_;
    QList<QList<uint>> beatNumbers_;
    QHash<QString, QList<uint>> ticksByBar_;
    uint32_t leadInTick_ = 0;
    QString leadInBar_;
    uint32_t leadInBeat_ = 0;
};

} // namespace vesk::qt

Q_DECLARE_METATYPE(vesk::qt::BarListModel*)
