#pragma once

#include <QAbstractListModel>
#include <QString>

#include <cstddef>
#include <string>
#include <vector>

#include "output_paths/output_path_meta_type.h"

namespace vesk::qt {

// The rows of the output-paths window, one output path each, in display order. Every change that
// the show must know of leaves through AddOutputPathSignal (a path added or changed) or
// RemoveOutputPathSignal. GUI thread only.
class OutputPathsModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        PathNameRole = Qt::UserRole + 1,
        PathIdRole,
        PathDeviceNameRole,
        PathDeviceIdRole,
    };

    explicit OutputPathsModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Any role: the row becomes the CL::OutputPath the value holds, and AddOutputPathSignal carries
    // it. False, changing nothing, for a row outside the model or a value holding no path. Emits no
    // dataChanged: the caller does when it needs it.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QHash<int, QByteArray> roleNames() const override;

    // The row with the path's id becomes the path (dataChanged only); without one the path becomes
    // the new last row and AddOutputPathSignal carries it.
    void AddOrUpdatePath(const CL::OutputPath& path);
    // RemoveOutputPathSignal with the row's path, then the row goes; nothing for a row outside.
    void RemovePath(int row);
    // A copy of the row; an empty path for a row outside the model.
    CL::OutputPath GetPath(int row) const;
    // The row holding that id, or -1.
    int RowOf(const std::string& id) const;
    const std::vector<CL::OutputPath>& Paths() const { return paths_; }

    // The row's fields for the window; empty texts for a row outside the model.
    Q_INVOKABLE QString PathName(std::size_t row) const;
    Q_INVOKABLE QString PathId(std::size_t row) const;
    Q_INVOKABLE QString PathDeviceName(std::size_t row) const;
    Q_INVOKABLE QString PathDeviceId(std::size_t row) const;

signals:
    void AddOutputPathSignal(const CL::OutputPath& path);
    void RemoveOutputPathSignal(const CL::OutputPath& path);

private:
    bool HasRow(std::size_t row) const { return row < paths_.size(); }
    QString Field(std::size_t row, const std::string& (CL::OutputPath::*field)() const) const;

    std::vector<CL::OutputPath> paths_;
};

} // namespace vesk::qt
