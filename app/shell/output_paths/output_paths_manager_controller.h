#pragma once

#include <QString>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controller/qml_controller.h"
#include "output_paths/output_path_meta_type.h"
#include "sfx/device_control_win32.h"

namespace vesk::qt {

class OutputPathsModel;

// The "Output Paths" window: the show's output paths with the audio device each plays on this
// machine. Creating, renaming or re-assigning a path stores the machine's assignments in the show
// folder's assignment file; every change reaches the show through AddOutputPathSignal and
// RemoveOutputPathSignal. A failed write of the file is reported through `error`. GUI thread only.
class OutputPathsManagerController : public QmlController {
    Q_OBJECT

public:
    // The window starts hidden with one row per path of the player's map (keyed by id), each with
    // the device the assignment file gives it on this machine; without a readable file the paths
    // keep the devices the player reported.
    OutputPathsManagerController(const std::map<std::string, CL::OutputPath>& outputPaths, QQmlEngine* engine,
                                 QObject* parent);
    ~OutputPathsManagerController() override;

signals:
    void AddOutputPathSignal(const CL::OutputPath& path);
    void RemoveOutputPathSignal(const CL::OutputPath& path);

public slots:
    // A new path with a fresh id and a name not yet taken.
    void onPathCreationRequest(QString pathName, QString pathDevice);
    // The window's current row takes the name as typed and the device.
    void onPathChangeRequest(QString pathName, QString pathDeviceName);
    void onDeleteOutputPath();
    void onCloseWindow();

private:
    // Each of this machine's assignments from the file replaces the device its path came with.
    void ApplyAssignmentFile_(const std::map<std::string, CL::OutputPath>& outputPaths);
    void SaveAssignmentFile_() const;
    // The window's current row, or -1.
    int CurrentRow_() const;
    // The id of the first device of that name; empty (the default device) when none has it.
    std::string DeviceIdOf_(const QString& deviceName) const;
    // The name of the first device with that id; empty when none has it.
    std::string DeviceNameOf_(const std::string& deviceId) const;

    std::shared_ptr<OutputPathsModel> model_;
    std::vector<audio::AudioDevice> audioDevices_;
};

} // namespace vesk::qt
