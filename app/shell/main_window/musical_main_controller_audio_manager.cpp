// The audio settings window of the main window controller: opening it, and applying and storing
// the output device and volume it hands back.

#include "main_window/musical_main_controller.h"

#include <exception>

#include "audio_manager/audio_manager_controller.h"
#include "interface.h"
#include "settings/app_settings.h"

namespace vesk::qt {

// Opens the audio settings window and carries its result to the player and the stored user
// settings. ShowAudioManager_ builds a fresh controller around the current player and connects it,
// so that audioSettingsUpdated leads to onAudioSettingsUpdated. That slot pulls the chosen device
// and volume back out of the controller, since the signal is connected without using any values
// from it. Standard exceptions in either method end in onError.
void MusicalMainController::ShowAudioManager_()
{
    try {
        // Dropped before the player check, so a call without a player also removes a window left
        // from an earlier one.
        audioManager_.reset();
        if (!player_)
            return;
        audioManager_ = std::make_unique<AudioManagerController>(GetEngine(), player_, GetQmlObject());
        connect(audioManager_.get(), &QmlController::error, this, &MusicalMainController::onError);
        connect(audioManager_.get(), &AudioManagerController::audioSettingsUpdated, this,
                &MusicalMainController::onAudioSettingsUpdated);
        audioManager_->SetVisible(true);
    } catch (const std::exception& e) {
        onError(e.what(), "Audio Manager Error");
    }
}

void MusicalMainController::onAudioSettingsUpdated()
{
    try {
        if (!audioManager_ || !player_)
            return;
        const QString device = audioManager_->GetChosenDeviceUid();
        // Playback stops before the output device is switched, and nothing here starts it again.
        player_->Stop();
        player_->SetOutputDeviceUid(device.toStdString().c_str());
        const double volume = audioManager_->GetChosenVolume();
        player_->SetVolume(volume, vesk_audio::kUserVolume);
        // Stored only after the player calls have returned: if one of them throws, the saved
        // defaults keep their previous values.
        userSettings_->SetDefaultVolume(volume);
        userSettings_->SetDefaultOutputDeviceString(device);
        userSettings_->Save();
    } catch (const std::exception& e) {
        onError(e.what(), "Error Updating Audio Settings");
    }
}

} // namespace vesk::qt
