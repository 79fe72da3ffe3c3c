/*
 * Holds the volumes, output device and MIDI source in memory between Load and Save, with a
 * QSettings store behind them. Load replaces an absent or unusable value with a fallback and
 * reports the unusable ones on standard error. The setters change memory alone until Save writes
 * the values back. The dialog flags take another path: they are read from and written to the store
 * directly, in a group of their own.
 */
#include "settings/app_settings.h"

#include <QSet>
#include <QStringList>
#include <QVariant>

#include <cmath>
#include <iostream>

namespace vesk {
namespace {

const QString defaultVolumeKey = QStringLiteral("defaultVolume");
const QString clickVolumeKey = QStringLiteral("clickVolumeLinear");
const QString outputDeviceKey = QStringLiteral("defaultOutputDeviceString");
const QString midiSourceKey = QStringLiteral("currentMidiSourceName");
const QString dialogsGroup = QStringLiteral("Dialogs");

// Lists come first because a QStringList also claims to convert to a string, yet yields a text
// only when it has exactly one item.
QString Describe(const QVariant& value)
{
    if (value.typeId() == QMetaType::QStringList)
        return QLatin1Char('"') + value.toStringList().join(QStringLiteral(", ")) + QLatin1Char('"');
    if (value.canConvert<QString>())
        return QLatin1Char('"') + value.toString() + QLatin1Char('"');
    return QString::fromLatin1(value.typeName());
}

// Says once per key what is ignored and why.
void ReportIgnored(const QSettings& store, const QString& key, const QVariant& value, const char* why,
                   const QString& fallback, QSet<QString>& reported)
{
    // The set belongs to the caller and lasts across loads, so loading again does not repeat the
    // message.
    if (reported.contains(key))
        return;
    reported.insert(key);
    std::cerr << store.fileName().toStdString() << ": \"" << key.toStdString()
              << "\" = " << Describe(value).toStdString() << " " << why << "; " << fallback.toStdString()
              << " is used instead" << std::endl;
}

// The stored number, or the fallback (said on standard error) when the stored value is not one.
double NumberOr(const QSettings& store, const QString& key, double fallback, QSet<QString>& reported)
{
    // An absent key is normal and falls back without a message. Text such as "0.5" converts, as an
    // INI store gives numbers back as text; "inf" and "nan" convert too, hence the test for a
    // finite value.
    const QVariant value = store.value(key);
    if (!value.isValid())
        return fallback;
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    if (isNumber && std::isfinite(number))
        return number;
    ReportIgnored(store, key, value, "is not a number", QString::number(fallback), reported);
    return fallback;
}

// The stored text, or the fallback (said on standard error) when the stored value is not a text.
QString TextOr(const QSettings& store, const QString& key, const QString& fallback, QSet<QString>& reported)
{
    const QVariant value = store.value(key);
    if (!value.isValid())
        return fallback;
    // The exact type is asked for: an unquoted comma in an INI file makes QSettings return a list,
    // which is reported instead of being joined by guesswork. An empty text is still a text and is
    // kept.
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    ReportIgnored(store, key, value, "is not a text",
                  fallback.isEmpty() ? QStringLiteral("no text")
                                     : QLatin1Char('"') + fallback + QLatin1Char('"'),
                  reported);
    return fallback;
}

} // namespace

AppSettings::AppSettings(std::unique_ptr<QSettings> store)
    : store_(std::move(store))
{
}

AppSettings::~AppSettings() = default;

// Values fall back one by one, so a bad entry does not affect the others, and the result is true
// in any case.
bool AppSettings::Load()
{
    defaultVolume_ = NumberOr(*store_, defaultVolumeKey, defaultVolumeFallback_, reportedKeys_);
    clickVolumeLinear_ = NumberOr(*store_, clickVolumeKey, clickVolumeFallback_, reportedKeys_);
    defaultOutputDevice_ = TextOr(*store_, outputDeviceKey, outputDeviceFallback_, reportedKeys_);
    currentMidiSourceName = TextOr(*store_, midiSourceKey, QString(), reportedKeys_);
    return true;
}

// Writes what memory holds, so a fallback taken by Load replaces the unusable value in the store.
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
    // The group is state of the shared store: without the matching endGroup, later keys would land
    // under "Dialogs" as well.
    store_->beginGroup(dialogsGroup);
    store_->setValue(dialogName, QStringList{show ? QStringLiteral("true") : QStringLiteral("false")});
    store_->endGroup();
}

bool AppSettings::GetDialogShowAgain(const QString& dialogName) const
{
    store_->beginGroup(dialogsGroup);
    const QStringList stored = store_->value(dialogName).toStringList();
    store_->endGroup();
    // A dialog with nothing stored is shown. Otherwise the first item decides: QVariant reads
    // "false", "0" and an empty text as false and other text as true.
    return stored.isEmpty() || QVariant(stored.first()).toBool();
}

} // namespace vesk
