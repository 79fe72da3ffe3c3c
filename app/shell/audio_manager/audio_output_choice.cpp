/*
 * Converts between list entries and device ids, shifted by one for the leading default entry, and
 * between linear volume and slider position.
 */
#include "audio_manager/audio_output_choice.h"

#include <cmath>

namespace vesk::qt {

namespace {

// About -94 dB, from 20 * log10(2e-5).
constexpr double silenceBelow = 2e-5;

} // namespace

QStringList OutputDeviceEntries(const std::vector<audio::AudioDevice>& devices)
{
    QStringList entries{QStringLiteral("(default)")};
    for (const audio::AudioDevice& device : devices)
        entries.append(QString::fromStdString(device.name));
    return entries;
}

int OutputDeviceEntryOf(const std::vector<audio::AudioDevice>& devices, const std::string& deviceId)
{
    int entry = 0;
    for (std::size_t i = 0; i < devices.size(); ++i)
        if (devices[i].id == deviceId)
            entry = static_cast<int>(i) + 1;
    return entry;
}

std::string OutputDeviceIdAt(const std::vector<audio::AudioDevice>& devices, int entry)
{
    // Values below 1 are refused first, so a negative entry is never cast to a huge index.
    if (entry < 1 || static_cast<std::size_t>(entry) > devices.size())
        return {};
    return devices[static_cast<std::size_t>(entry) - 1].id;
}

double VolumeSliderPosition(double linearVolume)
{
    // Volume 1.0 is 0 dB and gives 1; 0.1 is -20 dB and gives exp(-0.8), about 0.449.
    return std::exp(20.0 * std::log10(linearVolume) / 25.0);
}

double ChosenLinearVolume(double linearVolumeFromWindow)
{
    return linearVolumeFromWindow < silenceBelow ? 0.0 : linearVolumeFromWindow;
}

} // namespace vesk::qt
