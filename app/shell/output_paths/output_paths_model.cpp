/*
 * Keeps output paths in a vector whose positions are the rows, and reports changes on two
 * channels: Qt's row and data signals for views, and the two path signals for the show. Paths are
 * recognised by id through RowOf, as removing a row shifts those after it. The text getters and
 * data share Field, which does the bounds check.
 */
#include "output_paths/output_paths_model.h"

namespace vesk::qt {

OutputPathsModel::OutputPathsModel(QObject* parent)
    : QAbstractListModel(parent)
{
    // Registering the type under this name lets queued connections copy a path given as an
    // argument.
    qRegisterMetaType<CL::OutputPath>("CL::OutputPath");
}

int OutputPathsModel::rowCount(const QModelIndex&) const
{
    return static_cast<int>(paths_.size());
}

QVariant OutputPathsModel::data(const QModelIndex& index, int role) const
{
    if (index.row() < 0)
        return {};
    // Negative rows have to be gone before this cast, because -1 would turn into a huge unsigned
    // number. Rows past the end are left to Field, which answers with an empty text.
    const auto row = static_cast<std::size_t>(index.row());
    switch (role) {
    case PathNameRole:
        return PathName(row);
    case PathIdRole:
        return PathId(row);
    case PathDeviceNameRole:
        return PathDeviceName(row);
    case PathDeviceIdRole:
        return PathDeviceId(row);
    default:
        return {};
    }
}

bool OutputPathsModel::setData(const QModelIndex& index, const QVariant& value, int)
{
    // The type must match exactly: a QVariant holding a string, for example, is refused and not
    // converted to a path with default contents.
    if (index.row() < 0 || !HasRow(static_cast<std::size_t>(index.row())) ||
        value.metaType() != QMetaType::fromType<CL::OutputPath>())
        return false;
    CL::OutputPath& path = paths_[static_cast<std::size_t>(index.row())];
    path = value.value<CL::OutputPath>();
    emit AddOutputPathSignal(path);
    return true;
}

QHash<int, QByteArray> OutputPathsModel::roleNames() const
{
    return {
        {PathNameRole, "path_name"},
        {PathIdRole, "path_id"},
        {PathDeviceNameRole, "path_device_name"},
        {PathDeviceIdRole, "path_device_id"},
    };
}

void OutputPathsModel::AddOrUpdatePath(const CL::OutputPath& path)
{
    const int row = RowOf(path.GetId());
    if (row >= 0) {
        paths_[static_cast<std::size_t>(row)] = path;
        emit dataChanged(index(row), index(row));
        return;
    }
    const int newRow = rowCount();
    beginInsertRows(QModelIndex(), newRow, newRow);
    paths_.push_back(path);
    endInsertRows();
    // Sent after endInsertRows, so a listener that looks at the model finds the new row in place.
    emit AddOutputPathSignal(path);
}

void OutputPathsModel::RemovePath(int row)
{
    if (row < 0 || !HasRow(static_cast<std::size_t>(row)))
        return;
    // The copy does not depend on the vector while listeners run. They are told before the removal
    // starts, so the row is still present when they look.
    const CL::OutputPath removed = paths_[static_cast<std::size_t>(row)];
    emit RemoveOutputPathSignal(removed);
    beginRemoveRows(QModelIndex(), row, row);
    paths_.erase(paths_.begin() + row);
    endRemoveRows();
}

CL::OutputPath OutputPathsModel::GetPath(int row) const
{
    if (row < 0 || !HasRow(static_cast<std::size_t>(row)))
        return {};
    return paths_[static_cast<std::size_t>(row)];
}

int OutputPathsModel::RowOf(const std::string& id) const
{
    for (std::size_t row = 0; row < paths_.size(); ++row)
        if (paths_[row].GetId() == id)
            return static_cast<int>(row);
    return -1;
}

QString OutputPathsModel::PathName(std::size_t row) const
{
    return Field(row, &CL::OutputPath::GetName);
}

QString OutputPathsModel::PathId(std::size_t row) const
{
    return Field(row, &CL::OutputPath::GetId);
}

QString OutputPathsModel::PathDeviceName(std::size_t row) const
{
    return Field(row, &CL::OutputPath::GetDeviceName);
}

QString OutputPathsModel::PathDeviceId(std::size_t row) const
{
    return Field(row, &CL::OutputPath::GetDeviceId);
}

QString OutputPathsModel::Field(std::size_t row, const std::string& (CL::OutputPath::*field)() const) const
{
    // The bounds check comes first, as operator[] on a vector has none; the member pointer then
    // picks which getter is called on the row.
    return HasRow(row) ? QString::fromStdString((paths_[row].*field)()) : QString();
}

} // namespace vesk::qt
