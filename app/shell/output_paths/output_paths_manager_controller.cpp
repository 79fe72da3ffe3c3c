/*
 * Joins the output-path rows, the audio devices of the machine and the assignment file behind one
 * QML window. Requests from the window become changes to the model, whose signals are passed on as
 * this controller's own; creating or changing a path then rewrites the file from the model's rows.
 * The window speaks of devices by name while the file stores ids, so DeviceIdOf_ and DeviceNameOf_
 * translate through audioDevices_, which is filled once, in the constructor. A path's id ties
 * together its row, its file entry and the show's path.
 */
#include "output_paths/output_paths_manager_controller.h"

#include <QQuickWindow>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <QVariant>

#include <exception>
#include <filesystem>
#include <iostream>

#include "output_paths/output_path_assignment_file.h"
#include "output_paths/output_paths_model.h"
#include "output_paths/output_paths_window_names.h"
#include "output_paths/unique_path_name.h"

namespace vesk::qt {

using namespace OutputPathsWindowNames;

namespace {

const QUrl windowUrl(QStringLiteral("qrc:/qt/qml/com/veskworks/musical_ui/qml/OutputPathsWindow.qml"));
// Stands first in the device list without being an entry of audioDevices_. DeviceIdOf_ finds
// devices by name, so this text gives an empty id unless a device bears the same name.
const QString defaultDeviceEntry = QStringLiteral("(default)");
constexpr char saveErrorTitle[] = "Error Saving Output Paths";

} // namespace

OutputPathsManagerController::OutputPathsManagerController(
    const std::map<std::string, CL::OutputPath>& outputPaths, QQmlEngine* engine, QObject* parent)
    : QmlController(engine, windowUrl, parent, true)
    , model_(std::make_shared<OutputPathsModel>())
{
    QObject* window = GetQmlObject();
    if (window == nullptr)
        return;
    window->setProperty(kModel, QVariant::fromValue<QObject*>(model_.get()));
    connect(window, kCreatePathRequest, this, SLOT(onPathCreationRequest(QString, QString)));
    connect(window, kChangePathRequest, this, SLOT(onPathChangeRequest(QString, QString)));
    connect(window, kDeleteOutputPath, this, SLOT(onDeleteOutputPath()));
    connect(window, kCloseWindow, this, SLOT(onCloseWindow()));
    // Connecting signal to signal passes the model's changes straight on, so the slots below only
    // change the model and need not emit these themselves.
    connect(model_.get(), &OutputPathsModel::AddOutputPathSignal, this,
            &OutputPathsManagerController::AddOutputPathSignal);
    connect(model_.get(), &OutputPathsModel::RemoveOutputPathSignal, this,
            &OutputPathsManagerController::RemoveOutputPathSignal);

    for (const auto& [key, path] : outputPaths)
        model_->AddOrUpdatePath(path);

    audioDevices_ = audio::DeviceControlWin32().GetOutputDevices();
    QStringList deviceList{defaultDeviceEntry};
    for (const audio::AudioDevice& device : audioDevices_)
        deviceList.append(QString::fromStdString(device.name));
    window->setProperty(kDeviceList, deviceList);

    // This needs both earlier steps: the rows must exist for RowOf to find them, and audioDevices_
    // must be filled for ids to be turned into names.
    ApplyAssignmentFile_(outputPaths);
    if (model_->rowCount() > 0)
        window->setProperty(kCurrentIndex, 0);
}

OutputPathsManagerController::~OutputPathsManagerController()
{
    // The window outlives this controller until its deferred deletion; it must not show a deleted
    // model meanwhile.
    if (QObject* window = GetQmlObject()) {
        if (auto* quickWindow = qobject_cast<QQuickWindow*>(window))
            quickWindow->close();
        window->setProperty(kModel, QVariant::fromValue<QObject*>(nullptr));
    }
    audioDevices_.clear();
    model_.reset();
}

void OutputPathsManagerController::ApplyAssignmentFile_(
    const std::map<std::string, CL::OutputPath>& outputPaths)
{
    const std::string file = AssignmentFilePath();
    try {
        // Reading finishes before the first row is changed, so a file that is broken halfway
        // through alters no path.
        const CL::OutputPathMap assignments = ReadAssignmentFile(file);
        for (const auto& [key, path] : outputPaths) {
            const auto assignment = assignments.find(path.GetId());
            // If the file gives path a the id d1 and d1 is the device "Speakers", row a gets both.
            // If d1 is not among the devices, the row keeps the id d1 with an empty device name. A
            // path that the file does not mention gets an empty id, and file entries for ids
            // outside the show are passed over.
            const std::string deviceId =
                assignment == assignments.end() ? std::string() : assignment->second.GetDeviceId();
            const CL::OutputPath assigned(path.GetId(), path.GetName(), deviceId, DeviceNameOf_(deviceId));
            model_->setData(model_->index(model_->RowOf(path.GetId())), QVariant::fromValue(assigned));
        }
    } catch (const std::exception& e) {
        // Without a readable file each path keeps the device the player reported; only a missing
        // file goes without a word.
        std::error_code missing;
        if (std::filesystem::exists(file, missing))
            std::cerr << file << " is ignored: " << e.what() << std::endl;
    }
}

// The file is replaced as a whole from the current rows, so an entry whose id has no row is
// dropped. The names in the map do not reach the file, which takes only ids and device ids.
void OutputPathsManagerController::SaveAssignmentFile_() const
{
    CL::OutputPathMap assignments;
    for (const CL::OutputPath& path : model_->Paths())
        assignments.insert_or_assign(path.GetId(), path);
    WriteAssignmentFile(AssignmentFilePath(), assignments);
}

void OutputPathsManagerController::onPathCreationRequest(QString pathName, QString pathDevice)
{
    try {
        const std::string id = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
        std::vector<std::string> takenNames;
        for (const CL::OutputPath& path : model_->Paths())
            takenNames.push_back(path.GetName());
        // With "Main" and "Main 3" taken, a request for "Main" becomes "Main 4": one above the
        // greatest number in use, not the first gap.
        const std::string name = MakeUniqueName(pathName.toStdString(), takenNames);
        model_->AddOrUpdatePath(CL::OutputPath(id, name, DeviceIdOf_(pathDevice), pathDevice.toStdString()));
        // Saving follows the model change because the file is built from the model. If the write
        // fails, the new row stays, the show has already been told and the user sees the error.
        SaveAssignmentFile_();
    } catch (const std::exception& e) {
        emit error(e.what(), saveErrorTitle);
    }
}

void OutputPathsManagerController::onPathChangeRequest(QString pathName, QString pathDeviceName)
{
    try {
        const int row = CurrentRow_();
        if (row < 0 || row >= model_->rowCount())
            return;
        // The id is carried over from the row, since the show and the file know the path by it; a
        // new id would make this a different path.
        const CL::OutputPath changed(model_->GetPath(row).GetId(), pathName.toStdString(),
                                     DeviceIdOf_(pathDeviceName), pathDeviceName.toStdString());
        const QModelIndex index = model_->index(row);
        model_->setData(index, QVariant::fromValue(changed));
        // setData tells the show but not the views, so without this signal the list would go on
        // showing the old name and device.
        emit model_->dataChanged(index, index);
        SaveAssignmentFile_();
    } catch (const std::exception& e) {
        emit error(e.what(), saveErrorTitle);
    }
}

void OutputPathsManagerController::onDeleteOutputPath()
{
    try {
        // Without a window CurrentRow_ gives -1, which RemovePath ignores.
        model_->RemovePath(CurrentRow_());
    } catch (const std::exception& e) {
        emit error(e.what(), saveErrorTitle);
    }
}

void OutputPathsManagerController::onCloseWindow()
{
    std::cout << "CloseWindow_" << std::endl;
    if (auto* window = qobject_cast<QQuickWindow*>(GetQmlObject()))
        window->close();
}

int OutputPathsManagerController::CurrentRow_() const
{
    const QObject* window = GetQmlObject();
    return window == nullptr ? -1 : window->property(kCurrentIndex).toInt();
}

std::string OutputPathsManagerController::DeviceIdOf_(const QString& deviceName) const
{
    const std::string name = deviceName.toStdString();
    for (const audio::AudioDevice& device : audioDevices_)
        if (device.name == name)
            return device.id;
    return {};
}

std::string OutputPathsManagerController::DeviceNameOf_(const std::string& deviceId) const
{
    for (const audio::AudioDevice& device : audioDevices_)
        if (device.id == deviceId)
            return device.name;
    return {};
}

} // namespace vesk::qt
