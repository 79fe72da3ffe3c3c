// The output-paths window of the main window controller: made anew, hidden, at every show load and
// whenever another change log is taken into use; the paths it adds, changes and removes go into the
// change log.

#include "main_window/musical_main_controller.h"

#include <exception>

#include "controller/edit_controller.h"
#include "interface.h"
#include "main_window/musical_main_names.h"
#include "main_window/qml_signatures.h"
#include "output_paths/output_paths_manager_controller.h"

namespace vesk::qt {

// Builds the window from the player's path map and sends its add and remove signals through one
// shared runner to the player, then marks the change log modified if an edit controller exists.
// Opening is separate: the main window's QML signal only makes the window built here visible. The
// player must exist before this runs.
void MusicalMainController::CreateOutputPaths_()
{
    // Each call makes a new object, so the connections below must be made again every time.
    outputPaths_ = std::make_shared<OutputPathsManagerController>(player_->GetOutputPathMap(), GetEngine(),
                                                                  GetQmlObject());
    connect(outputPaths_.get(), &OutputPathsManagerController::AddOutputPathSignal, this,
            &MusicalMainController::onAddOutputhPath);
    connect(outputPaths_.get(), &OutputPathsManagerController::RemoveOutputPathSignal, this,
            &MusicalMainController::onRemoveOutputhPath);
    connect(outputPaths_.get(), &QmlController::error, this, &MusicalMainController::onError);
    outputPaths_->SetVisible(false);
}

void MusicalMainController::ConnectOutputPaths_()
{
    // The slot is given as text, so renaming it means changing this string too.
    ConnectBySignature(GetQmlObject(), musical_main::outputPathsOpenedSignal, this, "ShowOutputPaths_()",
                       Qt::UniqueConnection);
}

void MusicalMainController::ShowOutputPaths_()
{
    try {
        // With no window built yet, the request does nothing.
        if (outputPaths_)
            outputPaths_->SetVisible(true);
    } catch (const std::exception& e) {
        onError(e.what(), "Output Paths Error");
    }
}

void MusicalMainController::onAddOutputhPath(const CL::OutputPath& path)
{
    RunOutputPathSlot_([&] {
        // The player goes first: if it throws, the modified mark is skipped.
        player_->onAddOutputhPath(path);
        if (editController_)
            editController_->SetChangeLogModified();
    });
}

void MusicalMainController::onRemoveOutputhPath(const CL::OutputPath& path)
{
    RunOutputPathSlot_([&] {
        player_->onRemoveOutputhPath(path);
        if (editController_)
            editController_->SetChangeLogModified();
    });
}

// Calls the body before returning, which lets the callers' lambdas capture the path by reference.
// A std::exception ends here as an error message instead of leaving a Qt slot.
void MusicalMainController::RunOutputPathSlot_(const std::function<void()>& body)
{
    try {
        body();
    } catch (const std::exception& e) {
        onError(e.what(), "Error Saving Output Paths");
    }
}

} // namespace vesk::qt
