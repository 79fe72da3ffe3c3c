#include "settings/app_settings.h"

#include <QStringList>

namespace vesk {
namespace {

const QString defaultVolumeKey = QStringLiteral("defaultVolume");
const QString clickVolumeKey = QStringLiteral("clickVolumeLinear");
const QString outputDeviceKey = QStringLiteral("defaultOutputDeviceString");
const QString midiSourceKey = QStringLiteral("currentMidiSourceName");
const QString dialogsGroup = QStringLiteral("Dialogs");

} // namespace

AppSettings::AppSettings(std::unique_ptr<QSettings> store)
    : store_(std::move(store))
{
}

AppSettings::~AppSettings() = default;

bool AppSettings::Load()
{
    defaultVolume_ = store_->value(defaultVolumeKey, defaultVolumeFallback_).toDouble();
    clickVolumeLinear_ = store_->value(clickVolumeKey, clickVolumeFallback_).toDouble();
    defaultOutputDevice_ = store_->value(outputDeviceKey, outputDeviceFallback_).toString();
    currentMidiSourceName = store_->value(midiSourceKey, QString()).toString();
    return true;
}

bool AppSettings::Save()
{
    store_->setValue(defaultVolumeKey, defaultVolume_);
    store_->setValue(outputDeviceKey, defaultOutputDevice_);
    store_->setValue(clickVolumeKey, clickVolumeLinear_);
    store_->setValue(midiSourceKey, currentMidiSourceName);
    return true;
}

double AppSettings::GetDefaultVolume() const
{
    return defaultVolume_;
}

void AppSettings::SetDefaultVolume(double volume)
{
    defaultVolume_ = volume;
}

double AppSettings::GetClickVolumeLinear() const
{
    return clickVolumeLinear_;
}

void AppSettings::SetClickVolumeLinear(double volume)
{
    clickVolumeLinear_ = volume;
}

const QString& AppSettings::GetDefaultOutputDeviceString() const
{
    return defaultOutputDevice_;
}

void AppSettings::SetDefaultOutputDeviceString(QString device)
{
    defaultOutputDevice_ = std::move(device);
}

void AppSettings::SetDialogShowAgain(const QString& dialogName, bool show)
{
    store_->beginGroup(dialogsGroup);
    store_->setValue(dialogName, QStringList{show ? QStringLiteral("true") : QStringLiteral("false")});
    store_->endGroup();
}

bool AppSettings::GetDialogShowAgain(const QString& dialogName) const
{
    store_->beginGroup(dialogsGroup);
    const QStringList stored = store_->value(dialogName).toStringList();
    store_->endGroup();
    return stored.isEmpty() || QVariant(stored.first()).toBool();
}

} // namespace vesk
