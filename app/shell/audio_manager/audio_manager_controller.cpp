/*
 * Fills the audio settings window from the player and the device list, and on OK turns the
 * window's properties back into a device id and a linear volume. The device list is read once, at
 * construction, and serves both the entries shown and the later lookup, so an index keeps its
 * meaning while the window lives. The player is only read here; the results wait in two fields for
 * whoever receives audioSettingsUpdated.
 */
#include "audio_manager/audio_manager_controller.h"

#include <QUrl>
#include <QVariant>

#include <exception>
#include <string>
#include <utility>

#include "audio_manager/audio_manager_names.h"
#include "audio_manager/audio_output_choice.h"
#include "interface.h"

namespace vesk::qt {

using namespace AudioManagerNames;

namespace {

const QUrl windowUrl(QStringLiteral("qrc:/qt/qml/com/veskworks/musical_ui/qml/AudioManager.qml"));

} // namespace

AudioManagerController::AudioManagerController(QQmlEngine* engine, std::shared_ptr<Interface> player,
                                               QObject* parent)
    : QmlController(engine, windowUrl, parent, true)
    , player_(std::move(player))
    , devices_(audio::DeviceControlWin32().GetOutputDevices())
{
    QObject* window = GetQmlObject();
    // Without a window nothing is connected, and both choices keep their initial values.
    if (window == nullptr)
        return;
    const std::string currentDevice = player_->GetOutputDeviceUid();
    window->setProperty(kOutputDeviceModel, OutputDeviceEntries(devices_));
    window->setProperty(kOutputVolume, VolumeSliderPosition(player_->GetVolume()));
    window->setProperty(kOutputDeviceIndex, OutputDeviceEntryOf(devices_, currentDevice));
    connect(window, kOkay, this, SLOT(onOkayClicked_()));
}

AudioManagerController::~AudioManagerController() = default;

double AudioManagerController::GetChosenVolume() const
{
    return chosenVolume_;
}

QString AudioManagerController::GetChosenDeviceUid() const
{
    return chosenDeviceUid_;
}

void AudioManagerController::onOkayClicked_()
{
    try {
        SetVisible(false);
        QObject* window = GetQmlObject();
        chosenVolume_ = ChosenLinearVolume(window->property(kOutputVolumeLinear).toDouble());
        const int entry = window->property(kOutputDeviceIndex).toInt();
        // Entry 1 gives devices_[0].id; entry 0 gives an empty id.
        chosenDeviceUid_ = QString::fromStdString(OutputDeviceIdAt(devices_, entry));
        // Emitted after both fields are set, because a directly connected receiver may read them
        // at once.
        emit audioSettingsUpdated();
    } catch (const std::exception& e) {
        emit error(e.what(), "Error Configuring Audio");
    }
}

} // namespace vesk::qt
