/*
 * Brings up a show's player and takes it down again. StartPlayer initializes the base, builds the
 * player, attaches a GUI updater to its position and loads the first song; only when all of that
 * has succeeded does GetMidiPlayer hand the player out. ClosePlayer shuts down and detaches the
 * updater, and the destructor calls it too. SetGuiUpdate takes the updater over, while guiUpdate_
 * keeps a plain pointer to recognise it by.
 */
#include "player_chain/midi_interface.h"

#include <fstream>
#include <stdexcept>

#include "gui_update.h"
#include "kit/path.h"
#include "show_control.h"
#include "vesk_core/file_functions.h"

MidiInterface::MidiInterface(const std::string& showFolder, const std::string& settingsFolder,
                             MidiPlayerOptions options)
    : Interface(showFolder, settingsFolder)
    , options_(std::move(options))
{
}

MidiInterface::~MidiInterface()
{
    ClosePlayer();
}

Interface::SongNames MidiInterface::GetSongNamesBySongNumber()
{
    SongNames names;
    for (const vesk_midi::SongData& song : GetShowData().GetSongs())
        names[song.GetSongNumber()] = song.GetSongName();
    return names;
}

unsigned MidiInterface::GetCurrentStartTickIndex()
{
    return GetShowData().GetSongData(GetCurrentSongNumber()).GetSongStartTickIndex();
}

std::unique_ptr<std::istream> MidiInterface::GetScoreTar()
{
    if (GetScoreFilename().empty())
        throw std::runtime_error("The show has no score file.");
    const std::string path = kit::path::Join(GetShowDirectory(), GetScoreFilename());
    // A pipe would keep the stream waiting for a writer.
    vesk::RequireRegularFile(path);
    auto stream = std::make_unique<std::ifstream>(path, std::ios::binary);
    if (!*stream)
        throw std::runtime_error("Cannot open the score file " + path);
    return stream;
}

MidiPlayer& MidiInterface::GetMidiPlayer()
{
    // BuildPlayer_ sets player_ before the start is complete, so this flag decides, not the
    // pointer.
    if (!ready_)
        throw std::logic_error("Player not ready");
    return *player_;
}

Player& MidiInterface::GetPlayer()
{
    return GetMidiPlayer();
}

void MidiInterface::StartPlayer(std::shared_ptr<vesk::PlayerOscCallback> oscCallback)
{
    Initialize();
    try {
        BuildPlayer_(std::move(oscCallback));
    } catch (...) {
        // The updater goes before the player, because its position source holds a plain pointer to
        // the player's engine.
        UninstallGuiUpdate_();
        player_.reset();
        throw;
    }
    EnableSubscriptions();
    ready_ = true;
}

void MidiInterface::BuildPlayer_(std::shared_ptr<vesk::PlayerOscCallback> oscCallback)
{
    vesk_midi::ShowData& show = GetShowData();
    // Checked before anything is built; front() below needs at least one song.
    if (show.GetSongs().empty())
        throw std::runtime_error("The show has no songs.");
    player_ = std::make_unique<MidiPlayer>(GetShowDirectory(), show, GetMidiTimeCodeController(), options_);

    auto guiUpdate = std::make_unique<gui::GuiUpdate>(*player_, player_->GuiUpdatePositionSource());
    guiUpdate_ = guiUpdate.get();
    SetGuiUpdate(std::move(guiUpdate));
    guiUpdate_->StartUpdateGenerator();

    player_->GetShowControl().SetOscCallback(std::move(oscCallback));
    player_->LoadSong(show.GetSongs().front().GetSongNumber());
    player_->Start();
}

void MidiInterface::ClosePlayer()
{
    // A second call, such as the destructor's after an explicit close, finds ready_ false and does
    // not shut down again.
    if (ready_ && !HasShutDown()) {
        try {
            Shutdown();
        } catch (...) {
            // a failed shut-down still ends in the updater and the player being taken down
        }
    }
    RemoveSubscriptions();
    ready_ = false;
    UninstallGuiUpdate_();
}

void MidiInterface::UninstallGuiUpdate_()
{
    if (guiUpdate_ == nullptr)
        return;
    try {
        // Compared by address before it is used: when another updater has been installed since,
        // that one is left running.
        if (&GetGuiUpdate() == guiUpdate_) {
            guiUpdate_->Quit();
            SetGuiUpdate(nullptr);
        }
    } catch (const std::logic_error&) {
        // none installed: a later façade replaced this one's and removed its own
    }
    guiUpdate_ = nullptr;
}
