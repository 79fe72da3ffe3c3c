#include "audio_manager/audio_manager_controller.h"

#include <QUrl>
#include <QVariant>

#include <exception>
#include <string>
#include <utility>

#include "audio_manager/audio_output_choice.h"
#include "interface.h"

namespace vesk::qt {

namespace {

const QUrl windowUrl(QStringLiteral("qrc:/qt/qml/com/veskworks/musical_ui/qml/AudioManager.qml"));

constexpr char deviceModelProperty[] = "outputDeviceModel";
constexpr char deviceIndexProperty[] = "outputDeviceIndex";
constexpr char volumeProperty[] = "outputVolume";
constexpr char linearVolumeProperty[] = "outputVolumeLinear";

} // namespace

AudioManagerController::AudioManagerController(QQmlEngine* engine, std::shared_ptr<Interface> player,
                                               QObject* parent)
    : QmlController(engine, windowUrl, parent, true)
    , player_(std::move(player))
    , devices_(audio::DeviceControlWin32().GetOutputDevices())
{
    QObject* window = GetQmlObject();
    if (window == nullptr)
        return;
    const std::string currentDevice = player_->GetOutputDeviceUid();
    window->setProperty(deviceModelProperty, OutputDeviceEntries(devices_));
    window->setProperty(volumeProperty, VolumeSliderPosition(player_->GetVolume()));
    window->setProperty(deviceIndexProperty, OutputDeviceEntryOf(devices_, currentDevice));
    connect(window, SIGNAL(okay()), this, SLOT(onOkayClicked_()));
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
        chosenVolume_ = ChosenLinearVolume(window->property(linearVolumeProperty).toDouble());
        const int entry = window->property(deviceIndexProperty).toInt();
        chosenDeviceUid_ = QString::fromStdString(OutputDeviceIdAt(devices_, entry));
        emit audioSettingsUpdated();
    } catch (const std::exception& e) {
        emit error(e.what(), "Error Configuring Audio");
    }
}

} // namespace vesk::qt
