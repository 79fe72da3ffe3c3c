#pragma once

// Holder of the open show's player interface and of its change-log editor. It takes its player
// once, shuts it down once, and hands the editor out for a change only after pausing playback, so
// that no edit happens under a running song. Whenever a change log is taken into use it opens a
// notice window for each correction the player engine made while loading it.
//
// GUI thread only; the player's own threads never call in. Made with make_shared and shared by
// the main window controller and the editing controllers. Every operation but SetPlayer, Shutdown,
// GetPlayer and GetChangeLogEditor throws std::logic_error once no player is held.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "interface.h"

namespace vesk {

class ShowManager {
public:
    explicit ShowManager(std::shared_ptr<Interface> player);
    ShowManager(const ShowManager&) = delete;
    ShowManager& operator=(const ShowManager&) = delete;

    // std::runtime_error while a player is held; nothing changes then.
    void SetPlayer(std::shared_ptr<Interface> player);
    // Shuts the player down and releases it; when its shut-down throws, the error is swallowed
    // and the player is kept until this object goes.
    void Shutdown();

    // Empty when no player is held.
    std::shared_ptr<Interface> GetPlayer() const;
    // For reading only (version, read-only state, undo state); null before SetPlayer.
    CL::Editor* GetChangeLogEditor() const;
    // Pauses playback first; every change of the change log takes the editor here.
    CL::Editor* GetEditorForEditing();

    // Takes another change-log file of the show folder into use.
    void SetChangelogFilename(const std::string& filename);
    void SelectSongLogForEditing(const std::string& songNumber);

    std::string GetCurrentSongNumber();
    std::string GetBarString(uint32_t tick);
    Interface::PanelEvents GetChangeLogPanelEvents();
    std::string GetLogVersion();
    // Each marker of the current song with the bar text of its tick, in tick order.
    std::vector<std::pair<cmn::VeskEvent*, std::string>> GetMarkersWithBarStrings();
    uint32_t GetSongLength(const std::string& songNumber);
    uint32_t GetSongStartTickIndex(const std::string& songNumber);

private:
    // A copy of the player, kept for the duration of a call; std::logic_error when none is held.
    std::shared_ptr<Interface> HeldPlayer() const;
    void ShowTempoScaleWarnings();
    void ShowModifiedClickEdits();
    void ShowInvertedLoopEvents();

    std::shared_ptr<Interface> player_;
    CL::Editor* editor_ = nullptr;
};

} // namespace vesk
