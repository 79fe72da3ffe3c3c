#pragma once

// The user's own settings between runs, in the ini file "general_settings.vesk" of the settings
// folder: default output volume, click volume, default audio output device, the chosen MIDI
// input, and per dialog whether it is to be shown again (group "Dialogs"). Setters change the
// values in memory only; Save writes them. GUI thread only.

#include <QObject>
#include <QSet>
#include <QSettings>
#include <QString>

#include <memory>

namespace vesk {

class AppSettings : public QObject {
    Q_OBJECT

public:
    static constexpr const char* fileName = "general_settings.vesk";

    // Takes a store opened on the file in ini format; reads nothing yet.
    explicit AppSettings(std::unique_ptr<QSettings> store);
    ~AppSettings() override;

    // Missing keys give the defaults; so does a value of the wrong type, with one line on standard
    // error. Always true.
    bool Load();
    // Writes all four values. Always true.
    bool Save();

    double GetDefaultVolume() const;
    void SetDefaultVolume(double volume);
    double GetClickVolumeLinear() const;
    void SetClickVolumeLinear(double volume);
    const QString& GetDefaultOutputDeviceString() const;
    void SetDefaultOutputDeviceString(QString device);

    // A dialog without a stored choice is shown.
    void SetDialogShowAgain(const QString& dialogName, bool show);
    bool GetDialogShowAgain(const QString& dialogName) const;

    // The MIDI input chosen for learned remote commands.
    QString currentMidiSourceName;

private:
    const double defaultVolumeFallback_ = 1.0;
    const double clickVolumeFallback_ = 1.0;
    const QString outputDeviceFallback_;
    std::unique_ptr<QSettings> store_;
    double defaultVolume_ = 1.0;
    double clickVolumeLinear_ = 1.0;
    QString defaultOutputDevice_;
    // The keys whose unreadable values have been reported.
    QSet<QString> reportedKeys_;
};

} // namespace vesk
