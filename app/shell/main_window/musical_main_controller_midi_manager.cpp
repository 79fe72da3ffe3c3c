// The MIDI manager window of the main window controller: opening it over the open show, and
// passing the player's learned and cancelled command reports on to it.

#include "main_window/musical_main_controller.h"

#include <exception>
#include <iostream>
#include <vector>

#include "interface.h"
#include "midi_manager/midi_manager_command_controller.h"
#include "midi_manager/midi_manager_controller.h"
#include "settings/app_settings.h"

namespace vesk::qt {

void MusicalMainController::ConnectSavedMidiSource_()
{
    try {
        const QString saved = userSettings_->currentMidiSourceName;
        if (saved.isEmpty())
            return;
        const std::vector<MidiEndPoint> sources = player_->GetMidiSources();
        for (size_t index = 0; index < sources.size(); ++index) {
            if (QString::fromStdString(sources[index].GetSourceName()) == saved) {
                player_->SetMidiSource(static_cast<int>(index));
                return;
            }
        }
    } catch (const std::exception& e) {
        // A missing input must not keep the show from opening; the MIDI manager offers the choice.
        std::cerr << "Connecting the saved MIDI input failed: " << e.what() << std::endl;
    }
}

void MusicalMainController::ShowMidiManager_()
{
    try {
        midiManager_.reset();
        if (!showManager_ || !userSettings_)
            return;
        userSettings_->Load();
        midiManager_ =
            std::make_unique<MidiManagerController>(GetEngine(), showManager_, userSettings_, GetQmlObject());
        connect(this, &MusicalMainController::MidiLearned, midiManager_.get(),
                &MidiManagerController::MidiLearned);
        connect(this, &MusicalMainController::MidiUnlearned, midiManager_.get(),
                &MidiManagerController::MidiUnlearned);
        connect(midiManager_.get(), &QmlController::error, this, &MusicalMainController::onError);
        midiManager_->SetVisible(true);
    } catch (const std::exception& e) {
        midiManager_.reset();
        onError(e.what(), midiManagerErrorTitle);
    }
}

} // namespace vesk::qt
