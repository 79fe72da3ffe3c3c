#pragma once

// The "MIDI Manager" window: the MIDI input from which remote commands are taken, and one row per
// remote command with the MIDI message that triggers it. Opening it connects the input saved in
// the user settings (or the first input when that one is gone); choosing an input connects it and
// saves its name. The player's reports of a learned or cancelled command reach the rows through
// MidiLearned and MidiUnlearned. GUI thread only.

#include <memory>
#include <vector>

#include "controller/qml_controller.h"

namespace vesk {
class AppSettings;
class ShowManager;
} // namespace vesk

namespace vesk::qt {

class MidiManagerCommandController;

class MidiManagerController : public QmlController {
    Q_OBJECT

public:
    // The window starts hidden. Fails, making no window, on a status without a name or an input
    // the player refuses.
    MidiManagerController(QQmlEngine* engine, std::shared_ptr<ShowManager> showManager,
                          std::shared_ptr<AppSettings> settings, QObject* parent);
    ~MidiManagerController() override;

    // The row of the command; -1 when there is none.
    int RowOfCommand(int commandId) const;

public slots:
    // A command id without a row is ignored.
    void MidiLearned(int commandId, int midiStatus, int channel, int note);
    void MidiUnlearned(int commandId);
    void onSourceSelected_(int index);

private:
    void CreateRows();
    void ConnectSavedSource();

    std::shared_ptr<ShowManager> showManager_;
    std::shared_ptr<AppSettings> settings_;
    // One per command, in ascending command id.
    std::vector<std::unique_ptr<MidiManagerCommandController>> rows_;
};

} // namespace vesk::qt
