#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "vesk_midi/frame_rate.h"

namespace vesk_midi {
class SettingsFile;
}

// The time-code settings: on or off, frame rate and output port, kept in a settings file that is
// saved on every change. Thread-safe.
class MidiTimeCodeController {
public:
    // Reads the settings file (missing or damaged: off, 25 frames, no port). A file that is there but
    // cannot be used as a whole is left as it is: changes then last for the run only.
    explicit MidiTimeCodeController(const std::string& settingsPath);
    ~MidiTimeCodeController();

    void ActivateMidiTimeCode();
    void CancelMidiTimeCode();
    bool GetIsActive() const;

    FrameRate GetFrameRate() const;
    // std::invalid_argument for a value outside FrameRate.
    void SetFrameRate(FrameRate rate);

    // Index into GetNonVeskMidiDestinations(); 0 when none is chosen.
    unsigned GetOutputPortIndex() const;
    void SetOutputPortIndex(unsigned index);
    bool GetHasOutputPortIndex() const;

    // Time code is not produced, so these have nothing to stop; both may run any number of times.
    void PrepareForExit();
    void Shutdown();

private:
    void Save_() const;

    const std::unique_ptr<vesk_midi::SettingsFile> settingsFile_;
    mutable std::mutex mutex_;
    bool active_ = false;
    FrameRate frameRate_ = FR_25;
    std::optional<unsigned> outputPort_;
};
