#pragma once

// One row of the MIDI manager: a remote command and the MIDI message (status, channel, note) that
// triggers it. The user sets the message by hand, which reaches the player once all three values
// are chosen, or presses "Learn", after which the player takes the next message of the input and
// reports it (the manager then shows it here). GUI thread only.

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

#include "controller/qml_controller.h"

class StringValueListModel;

namespace vesk {
class ShowManager;
}

namespace vesk::qt {

// The title of the MIDI manager's error messages.
inline constexpr char midiManagerErrorTitle[] = "MIDI Manager Error";

class MidiManagerCommandController : public QmlController {
    Q_OBJECT

public:
    // Loads the row into `parent` (the window's command column). A status of the player's allowed
    // statuses that has no name raises std::out_of_range. -1 stands for a value not set.
    MidiManagerCommandController(QQmlEngine* engine, std::shared_ptr<ShowManager> showManager,
                                 uint8_t commandId, const QString& commandName, bool learned, bool learning,
                                 int status, int channel, int note, QObject* parent);
    ~MidiManagerCommandController() override;

    uint32_t GetCommandId() const { return commandId_; }

    // Shows the values without sending them to the player.
    void SetCommandValues(int status, int channel, int note, bool learned, bool learning, bool enabled);
    // A message the player learned for the command: shown, lamp on, usable; nothing is sent.
    void ShowLearned(int status, int channel, int note);
    // No status, channel or note; lamp off; usable.
    void ResetCommand();

public slots:
    void onLearnClicked_();
    void onMidiStatusChanged_(int status);
    void onNoteChanged_(int note);
    void onChannelChanged_(int channel);

private:
    void SetLearning(bool learning);
    // Sends the command's message to the player once status, channel and note are all set.
    void ApplyCommand();
    // Runs `change` with the row's "initializing" on, so the row sends nothing meanwhile.
    template <class Change>
    void WhileInitializing(Change change);

    std::unique_ptr<StringValueListModel> statusList_;
    std::shared_ptr<ShowManager> showManager_;
    const uint32_t commandId_;
    int channel_ = -1;
    int note_ = -1;
    int status_ = -1;
    std::vector<int> allowedStatuses_;
};

} // namespace vesk::qt
