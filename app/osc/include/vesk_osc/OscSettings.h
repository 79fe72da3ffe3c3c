#pragma once

#include <QMetaType>

#include <cstdint>
#include <string>

namespace vesk::osc {

// The user's OSC settings, kept in "osc_settings.vesk" in the settings folder.
struct OscSettings {
    static constexpr const char* FileName = "osc_settings.vesk";

    OscSettings() = default;
    OscSettings(bool enabled, std::int32_t port)
        : oscEnabled(enabled)
        , oscListenPort(port)
    {
    }

    // Reads a version "1.0" file; a missing file leaves the values as they are. A file that cannot
    // be read, another version or a value of the wrong type switches OSC off, with one line on
    // standard error for each thing ignored; a missing key reads as false or 0.
    void Load(const std::string& path);
    // Replaces the file atomically; false when it could not be written.
    [[nodiscard]] bool Save(const std::string& path) const;

    // Path of the settings file in `settingsFolder`, creating the folder when missing.
    static std::string PathIn(const std::string& settingsFolder);
    // Registers the record as "osc::OscSettings" for queued signals.
    static void RegisterMetaType();

    bool oscEnabled = true;
    std::int32_t oscListenPort = 55037;
};

} // namespace vesk::osc

Q_DECLARE_METATYPE(vesk::osc::OscSettings)
