// The OSC manager window of the main window controller: opening it, and storing and applying the
// settings and network destinations it hands back.

#include "main_window/musical_main_controller.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "controller/edit_controller.h"
#include "interface.h"
#include "osc/osc_manager_controller.h"
#include "vesk_core/editor.h"

namespace vesk::qt {

void MusicalMainController::ShowOscManager_()
{
    try {
        oscManager_.reset();
        if (!player_)
            return;
        oscManager_ =
            std::make_unique<OscManagerController>(GetEngine(), oscSettings_, player_, GetQmlObject());
        connect(oscManager_.get(), &OscManagerController::oscSettingsUpdated, this,
                &MusicalMainController::onOscSettingsUpdated_);
        connect(oscManager_.get(), &QmlController::error, this, &MusicalMainController::onError);
        oscManager_->SetVisible(true);
    } catch (const std::exception& e) {
        onError(e.what(), "OSC Manager Error");
    }
}

void MusicalMainController::onOscSettingsUpdated_(osc::OscSettings settings, CL::NetworkPathVectorT& networks)
{
    try {
        // The destinations are stored even when the settings file cannot be written.
        const std::string path = GetOscSettingsPath().toStdString();
        const bool saved = settings.Save(path);
        if (!player_)
            throw std::runtime_error("No show is open to keep the network destinations.");
        player_->GetChangeLogEditor()->UpdateNetworks(networks);
        if (editController_) {
            editController_->ReloadChangeLog();
            editController_->UpdateAfterEdit({});
        }
        if (!saved)
            throw std::runtime_error("The OSC settings could not be written to " + path + ".");
    } catch (const std::exception& e) {
        onError(e.what(), "OSC Settings Failed to Save");
    }
    oscSettings_ = settings;
    SetUpOsc();
}

} // namespace vesk::qt
