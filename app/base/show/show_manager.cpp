/*
 * Guards one shared player pointer and caches the change-log editor obtained from it. Calls that
 * need a player go through HeldPlayer, which turns a missing one into an exception. The editor is
 * a plain pointer that follows the player: it is read again after a change of file and cleared
 * with the player. The notice helpers use player_ directly, so they run only after a caller has
 * made sure that it is set.
 */
#include "show/show_manager.h"

#include <stdexcept>

#include "show/review_notice.h"

namespace vesk {

// Goes through SetPlayer, so notice windows can open during construction. A null player is
// accepted and can be replaced later.
ShowManager::ShowManager(std::shared_ptr<Interface> player)
{
    SetPlayer(std::move(player));
}

void ShowManager::SetPlayer(std::shared_ptr<Interface> player)
{
    // Tested before anything is assigned. After a Shutdown that failed, the old player is still
    // held, so this keeps throwing.
    if (player_)
        throw std::runtime_error("You must delete the previous player before instantiating a new one!");
    player_ = std::move(player);
    if (!player_)
        return;
    editor_ = player_->GetChangeLogEditor();
    ShowTempoScaleWarnings();
    ShowModifiedClickEdits();
    ShowInvertedLoopEvents();
}

void ShowManager::Shutdown()
{
    // Makes a second call do nothing.
    if (!player_)
        return;
    try {
        player_->Shutdown();
    } catch (...) {
        // Leaving here skips the reset, so player_ and editor_ stay a matching pair.
        return;
    }
    // Drops this object's share only; a copy handed out by GetPlayer keeps the player alive. The
    // editor came from that player, so its pointer goes too.
    player_.reset();
    editor_ = nullptr;
}

std::shared_ptr<Interface> ShowManager::GetPlayer() const
{
    return player_;
}

CL::Editor* ShowManager::GetChangeLogEditor() const
{
    return editor_;
}

CL::Editor* ShowManager::GetEditorForEditing()
{
    // Without a player this throws before the null editor can be returned.
    HeldPlayer()->Pause(false);
    return editor_;
}

void ShowManager::SetChangelogFilename(const std::string& filename)
{
    const std::shared_ptr<Interface> player = HeldPlayer();
    player->SetChangelogFilename(filename);
    player->Pause(false);
    // Must follow the change of file name, so that editor_ is the one the player now gives for the
    // new file.
    editor_ = player_->GetChangeLogEditor();
    ShowModifiedClickEdits();
    ShowTempoScaleWarnings();
    ShowInvertedLoopEvents();
}

void ShowManager::SelectSongLogForEditing(const std::string& songNumber)
{
    HeldPlayer(); // throws when no player is held
    editor_->SelectSongLogForEditing(songNumber);
}

std::string ShowManager::GetCurrentSongNumber()
{
    return HeldPlayer()->GetCurrentSongNumber();
}

std::string ShowManager::GetBarString(uint32_t tick)
{
    return HeldPlayer()->GetBarString(tick);
}

Interface::PanelEvents ShowManager::GetChangeLogPanelEvents()
{
    return HeldPlayer()->GetChangeLogPanelEvents();
}

std::string ShowManager::GetLogVersion()
{
    return HeldPlayer()->GetLogVersion();
}

std::vector<std::pair<cmn::VeskEvent*, std::string>> ShowManager::GetMarkersWithBarStrings()
{
    const std::shared_ptr<Interface> player = HeldPlayer();
    std::vector<std::pair<cmn::VeskEvent*, std::string>> markers;
    // The pairs carry the player's own marker pointers; only the vector and the bar texts belong
    // to the caller.
    for (cmn::VeskEvent* marker : player->GetMarkers())
        markers.emplace_back(marker, player->GetBarString(marker->abs_time()));
    return markers;
}

uint32_t ShowManager::GetSongLength(const std::string& songNumber)
{
    return HeldPlayer()->GetSongLength(songNumber);
}

uint32_t ShowManager::GetSongStartTickIndex(const std::string& songNumber)
{
    return HeldPlayer()->GetSongStartTickIndex(songNumber);
}

std::shared_ptr<Interface> ShowManager::HeldPlayer() const
{
    if (!player_)
        throw std::logic_error("No player");
    return player_;
}

void ShowManager::ShowTempoScaleWarnings()
{
    const std::string warnings = player_->GetTempoScaleWarnings();
    if (!warnings.empty())
        OpenReviewNotice(warnings);
}

void ShowManager::ShowModifiedClickEdits()
{
    const std::string log = player_->GetModifiedClickEditLog();
    if (!log.empty())
        OpenReviewNotice(log);
}

void ShowManager::ShowInvertedLoopEvents()
{
    // The count decides here, not an empty text as in the other two, because the fixed
    // introduction would always make the message non-empty.
    if (player_->GetInvertedLoopEventCount() == 0)
        return;
    OpenReviewNotice("We have detected and automatically fixed some unusual\n"
                     "change log edits. Please review the following changes to\n"
                     "ensure that they work as you expect.\n\n" +
                     player_->GetInvertedLoopEventDescription());
}

} // namespace vesk
