#pragma once

// The "Audio Manager" window: the audio output device the player sounds through, chosen from the
// machine's outputs as they are listed when the window is made. The player's volume passes through
// the window unchanged (it is not shown). OK hides the window and announces the choice through
// `audioSettingsUpdated`; the owner applies and stores it. Cancel changes nothing. GUI thread only.

#include <QString>

#include <memory>
#include <vector>

#include "controller/qml_controller.h"
#include "sfx/device_control_win32.h"

class Interface;

namespace vesk::qt {

class AudioManagerController : public QmlController {
    Q_OBJECT

public:
    // The window starts hidden, showing the player's device and volume.
    AudioManagerController(QQmlEngine* engine, std::shared_ptr<Interface> player, QObject* parent);
    ~AudioManagerController() override;

    // Both as the last OK left them: 0.0 and empty before it.
    double GetChosenVolume() const;
    // Empty for the player's default device.
    QString GetChosenDeviceUid() const;

signals:
    void audioSettingsUpdated();

public slots:
    void onOkayClicked_();

private:
    std::shared_ptr<Interface> player_;
    std::vector<audio::AudioDevice> devices_;
    double chosenVolume_ = 0.0;
    QString chosenDeviceUid_;
};

} // namespace vesk::qt
