/*
 * Keeps a QML row, the stored status, channel and note, and the player's setting for one command
 * in step. A user's edit arrives as a signal of the row; its slot stores the changed value and
 * ApplyCommand sends all three once none is negative. Values from the player go the other way,
 * through SetCommandValues inside WhileInitializing, so that showing them does not send them back.
 * Learning is only started here; its result comes in through ShowLearned.
 */
#include "midi_manager/midi_manager_command_controller.h"

#include <QUrl>
#include <QVariant>

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "interface.h"
#include "midi_manager/midi_manager_command_names.h"
#include "midi_manager/show_player.h"
#include "mixer/string_value_list_model.h"
#include "show/show_manager.h"
#include "vesk_core/codes.h"

namespace vesk::qt {

using namespace MidiManagerCommandNames;

namespace {

const QUrl rowUrl(QStringLiteral("qrc:/qt/qml/com/veskworks/musical_ui/qml/MidiManagerCommand.qml"));

} // namespace

MidiManagerCommandController::MidiManagerCommandController(QQmlEngine* engine,
                                                           std::shared_ptr<ShowManager> showManager,
                                                           uint8_t commandId, const QString& commandName,
                                                           bool learned, bool learning, int status,
                                                           int channel, int note, QObject* parent)
    : QmlController(engine, rowUrl, parent, true)
    , statusList_(std::make_unique<StringValueListModel>())
    , showManager_(std::move(showManager))
    , commandId_(commandId)
    , channel_(channel)
    , note_(note)
    , status_(status)
{
    QObject* row = GetQmlObject();
    // A row that failed to load ends the construction here, since the steps below write through
    // the pointer unchecked.
    if (row == nullptr)
        throw std::runtime_error("The MIDI command row could not be loaded.");
    row->setProperty(kCommandName, commandName);

    // The list model is filled from allowedStatuses_ in the same order and without gaps, because
    // the row selects a status by its position in that list.
    allowedStatuses_ = RequirePlayer(*showManager_)->GetAllowedCommandStatuses();
    for (int allowed : allowedStatuses_) {
        const std::string& name = std_midi::sb::status_names.at(static_cast<uint8_t>(allowed));
        statusList_->AddItem({QString::fromStdString(name), allowed});
    }
    // The row gets a bare pointer to a list that this controller owns, which is why the destructor
    // takes it away again.
    row->setProperty(kMidiStatusModel, QVariant::fromValue<QObject*>(statusList_.get()));

    // Done before the signals are connected, so the starting values cannot reach the slots.
    WhileInitializing([&] { SetCommandValues(status, channel, note, learned, learning, true); });

    connect(row, kLearnClicked, this, SLOT(onLearnClicked_()));
    connect(row, kMidiStatusChanged, this, SLOT(onMidiStatusChanged_(int)));
    connect(row, kNoteChanged, this, SLOT(onNoteChanged_(int)));
    connect(row, kChannelChanged, this, SLOT(onChannelChanged_(int)));
}

MidiManagerCommandController::~MidiManagerCommandController()
{
    // The row outlives this controller until its deferred deletion; it must not show a deleted
    // list meanwhile, and taking the list away must not reach the player as a choice.
    if (QObject* row = GetQmlObject()) {
        disconnect(row, nullptr, this, nullptr);
        row->setProperty(kInitializing, true);
        row->setProperty(kMidiStatusModel, QVariant::fromValue<QObject*>(nullptr));
    }
    showManager_.reset();
    // The list may go only now that the row's model property no longer points to it.
    statusList_.reset();
}

// Not to be nested: the inner call would switch "initializing" off while the outer change is still
// running. The definition can stay in this source because only methods here use it.
template <class Change>
void MidiManagerCommandController::WhileInitializing(Change change)
{
    QObject* row = GetQmlObject();
    row->setProperty(kInitializing, true);
    change();
    row->setProperty(kInitializing, false);
}

// Updates the row and the stored values together, so that a later edit of one value is sent with
// the other two as shown. Channel and note serve as indexes unchanged; the status has to be looked
// up.
void MidiManagerCommandController::SetCommandValues(int status, int channel, int note, bool learned,
                                                    bool learning, bool enabled)
{
    QObject* row = GetQmlObject();
    row->setProperty(kChannelIndex, channel);
    channel_ = channel;
    row->setProperty(kMidiNoteIndex, note);
    note_ = note;
    row->setProperty(kLearnedCommand, learned);
    row->setProperty(kEnabledCommand, enabled);
    SetLearning(learning);
    // A status outside the list selects no entry.
    const auto found = std::find(allowedStatuses_.begin(), allowedStatuses_.end(), status);
    // The index is the distance from the start of the list: with three allowed statuses, the
    // second gives 1, while -1 is not found and gives 3, one past the last entry.
    row->setProperty(kMidiStatusIndex, static_cast<int>(found - allowedStatuses_.begin()));
    status_ = status;
}

// The two properties are opposites: a row that waits for a message cannot be used until the
// learning ends.
void MidiManagerCommandController::SetLearning(bool learning)
{
    QObject* row = GetQmlObject();
    row->setProperty(kEnabledCommand, !learning);
    row->setProperty(kLearningCommand, learning);
}

void MidiManagerCommandController::ShowLearned(int status, int channel, int note)
{
    // Passing false for learning also ends the waiting state that onLearnClicked_ began.
    WhileInitializing([&] { SetCommandValues(status, channel, note, true, false, true); });
}

void MidiManagerCommandController::ResetCommand()
{
    // With all three at -1, ApplyCommand sends nothing until the user has chosen each value again.
    WhileInitializing([this] { SetCommandValues(-1, -1, -1, false, false, true); });
}

void MidiManagerCommandController::ApplyCommand()
{
    // Zero counts as set. After a reset, choosing channel 0 and then a status sends nothing, as
    // note_ is still -1; choosing note 60 then sends all three. From there on each single change
    // sends the whole message again.
    if (channel_ < 0 || note_ < 0 || status_ < 0)
        return;
    RequirePlayer(*showManager_)
        ->SetMidiCommand(static_cast<uint8_t>(commandId_), static_cast<uint8_t>(status_),
                         static_cast<uint8_t>(channel_), static_cast<uint8_t>(note_));
}

void MidiManagerCommandController::onMidiStatusChanged_(int status)
{
    try {
        // Stored before it is sent, so if the player fails, the value is kept and goes out with
        // the next change.
        status_ = status;
        ApplyCommand();
    } catch (const std::exception& e) {
        emit error(e.what(), midiManagerErrorTitle);
    }
}

void MidiManagerCommandController::onNoteChanged_(int note)
{
    try {
        note_ = note;
        ApplyCommand();
    } catch (const std::exception& e) {
        emit error(e.what(), midiManagerErrorTitle);
    }
}

void MidiManagerCommandController::onChannelChanged_(int channel)
{
    try {
        channel_ = channel;
        ApplyCommand();
    } catch (const std::exception& e) {
        emit error(e.what(), midiManagerErrorTitle);
    }
}

void MidiManagerCommandController::onLearnClicked_()
{
    try {
        // Set before the player is asked, so the row is already locked when learning starts.
        SetLearning(true);
        RequirePlayer(*showManager_)->LearnMidiCommand(static_cast<uint8_t>(commandId_));
    } catch (const std::exception& e) {
        // Without this the row would stay disabled, waiting for a message that the player was
        // never set to learn.
        SetLearning(false);
        emit error(e.what(), midiManagerErrorTitle);
    }
}

} // namespace vesk::qt
