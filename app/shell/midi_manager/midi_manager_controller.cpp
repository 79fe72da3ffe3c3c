/*
 * Builds the window in a fixed order: the command rows from the player's names and learned
 * messages, then the signal for a chosen input, then the list of inputs and the connection to one.
 * After that it mostly passes things on: a report is led to its row by command id, and a chosen
 * input goes to the player and into the settings. Whatever needs the player fetches it anew
 * through RequirePlayer, so a closed show appears as an exception, which the slots turn into the
 * error signal.
 */
#include "midi_manager/midi_manager_controller.h"

#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <exception>
#include <map>
#include <stdexcept>
#include <utility>

#include "interface.h"
#include "midi_manager/midi_manager_command_controller.h"
#include "midi_manager/midi_manager_names.h"
#include "midi_manager/show_player.h"
#include "settings/app_settings.h"
#include "show/show_manager.h"

namespace vesk::qt {

using namespace MidiManagerNames;

namespace {

const QUrl windowUrl(QStringLiteral("qrc:/qt/qml/com/veskworks/musical_ui/qml/MidiManager.qml"));

} // namespace

MidiManagerController::MidiManagerController(QQmlEngine* engine, std::shared_ptr<ShowManager> showManager,
                                             std::shared_ptr<AppSettings> settings, QObject* parent)
    : QmlController(engine, windowUrl, parent, true)
    , showManager_(std::move(showManager))
    , settings_(std::move(settings))
{
    QObject* window = GetQmlObject();
    if (window == nullptr)
        throw std::runtime_error("The MIDI manager window could not be loaded.");
    CreateRows();
    connect(window, kSourceSelected, this, SLOT(onSourceSelected_(int)), Qt::UniqueConnection);
    ConnectSavedSource();
}

MidiManagerController::~MidiManagerController()
{
    // Each row's destructor still writes to its QML item, so the rows are destroyed here, before
    // the base class part of this controller.
    rows_.clear();
    settings_.reset();
    showManager_.reset();
}

void MidiManagerController::CreateRows()
{
    const std::shared_ptr<Interface> player = RequirePlayer(*showManager_);
    const std::map<uint8_t, std::string> names = player->GetCommandNames();
    const std::map<uint8_t, midi_commands::LearnedCommand> learned = player->GetLearnedCommands();
    auto* column = qvariant_cast<QObject*>(GetQmlObject()->property(kCommandColumnObject));
    // A std::map is walked in ascending key order, which gives rows_ its order by command id.
    for (const auto& [id, name] : names) {
        // A command without a learned message gets -1 for status, channel and note, which the row
        // treats as not set.
        const auto found = learned.find(id);
        const bool isLearned = found != learned.end();
        auto row = std::make_unique<MidiManagerCommandController>(
            GetEngine(), showManager_, id, QString::fromStdString(name), isLearned,
            player->IsMidiCommandLearning(id), isLearned ? found->second.status : -1,
            isLearned ? found->second.channel : -1, isLearned ? found->second.note : -1, column);
        // Relays a row's errors as this controller's own, so a listener needs to connect to the
        // window's controller only. The row stays at its address when the pointer moves into
        // rows_, so the connection holds.
        connect(row.get(), &QmlController::error, this, &QmlController::error);
        rows_.push_back(std::move(row));
    }
}

void MidiManagerController::ConnectSavedSource()
{
    const std::shared_ptr<Interface> player = RequirePlayer(*showManager_);
    // One name per source, in the player's order, so a position in this list is also the index
    // that SetMidiSource takes.
    QStringList names;
    for (const MidiEndPoint& source : player->GetMidiSources())
        names.append(QString::fromStdString(source.GetSourceName()));
    QObject* window = GetQmlObject();
    window->setProperty(kSourceModel, names);

    // A saved input that is gone leaves its name saved until the user picks another.
    const qsizetype saved = names.indexOf(settings_->currentMidiSourceName);
    if (!names.isEmpty()) {
        // With three inputs and the second one saved, indexOf gives 1 and that input is connected;
        // a name not in the list gives -1, which becomes 0, the first input. Of inputs with equal
        // names the first is taken.
        const int index = saved >= 0 ? static_cast<int>(saved) : 0;
        window->setProperty(kSourceIndex, index);
        player->SetMidiSource(index);
    }
    // The player is asked what is connected, so the selection and the status show its answer and
    // not just the index requested above. This also runs when the list of inputs is empty.
    if (player->HasMidiSource()) {
        window->setProperty(kSourceIndex, static_cast<int>(player->GetConnectedSourceIndex()));
        window->setProperty(kSourceStatus, true);
    }
}

// Command ids need not be consecutive, so the id is searched for and not used as an index. The
// rows are made once, in the constructor, so a position found stays valid while the window lives.
int MidiManagerController::RowOfCommand(int commandId) const
{
    for (size_t row = 0; row < rows_.size(); ++row) {
        if (static_cast<int>(rows_[row]->GetCommandId()) == commandId)
            return static_cast<int>(row);
    }
    return -1;
}

void MidiManagerController::MidiLearned(int commandId, int midiStatus, int channel, int note)
{
    try {
        const int row = RowOfCommand(commandId);
        if (row >= 0)
            rows_[static_cast<size_t>(row)]->ShowLearned(midiStatus, channel, note);
    } catch (const std::exception& e) {
        emit error(e.what(), midiManagerErrorTitle);
    }
}

void MidiManagerController::MidiUnlearned(int commandId)
{
    try {
        const int row = RowOfCommand(commandId);
        if (row >= 0)
            rows_[static_cast<size_t>(row)]->ResetCommand();
    } catch (const std::exception& e) {
        emit error(e.what(), midiManagerErrorTitle);
    }
}

void MidiManagerController::onSourceSelected_(int index)
{
    try {
        // Connecting comes before saving: when the player throws, the name saved earlier remains.
        RequirePlayer(*showManager_)->SetMidiSource(index);
        const QStringList names = GetQmlObject()->property(kSourceModel).toStringList();
        // An index outside the list, such as -1, still goes to the player above but leaves the
        // saved name as it was.
        if (index >= 0 && index < names.size()) {
            settings_->currentMidiSourceName = names.at(index);
            settings_->Save();
        }
    } catch (const std::exception& e) {
        emit error(e.what(), midiManagerErrorTitle);
    }
}

} // namespace vesk::qt
