/*
 * Turns incoming OSC commands into player calls or signals. Commands that carry a show and song
 * are first matched against the open show, and network values are checked and clamped before they
 * are passed on; volume names no show and skips the match. ContinueAndFlush_ resumes the player
 * first and then requests the held-back cues.
 */
#include "vesk_osc_player/VeskOscCallbacks.h"

#include "vesk_osc/NormalizeOscName.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <utility>

namespace vesk {
namespace {

constexpr float kMaxFadeSeconds = 10.0f;
constexpr float kFullLevel = 1.0f;
constexpr unsigned char kAttacca = 1;

float Finite(float value, const char* what)
{
    // Has to come before the clamp: NaN compares false with both bounds, so std::clamp would
    // return it unchanged.
    if (!std::isfinite(value))
        throw std::invalid_argument(std::string(what) + " is not a finite number.");
    return value;
}

// For example, 2.5 gives 2500, 12 gives 10000 and -1 gives 0.
float FadeMilliseconds(float seconds)
{
    return std::clamp(Finite(seconds, "The fade time"), 0.0f, kMaxFadeSeconds) * 1000.0f;
}

// 1.0 is the player's full level; nothing from the network goes above it.
float PlayerLevel(float level)
{
    return std::clamp(Finite(level, "The level"), 0.0f, kFullLevel);
}

} // namespace

// The OSC name is built from the member showName_, since the parameter has been moved from by
// then; this needs showName_ declared before oscShowName_.
VeskOscCallbacks::VeskOscCallbacks(std::shared_ptr<Interface> player, std::string showName)
    : player_(std::move(player))
    , showName_(std::move(showName))
    , oscShowName_(osc::NormalizeOscName(showName_))
{
}

VeskOscCallbacks::~VeskOscCallbacks() = default;

// The comparison uses the normalised name, not showName_ itself; an empty name fits any show.
bool VeskOscCallbacks::ShowMatches_(const std::string& show) const
{
    return show.empty() || show == oscShowName_;
}

bool VeskOscCallbacks::Matches_(const std::string& show, const std::string& song) const
{
    return ShowMatches_(show) && (song.empty() || song == player_->GetCurrentSongNumber());
}

void VeskOscCallbacks::stop(const std::string& show, const std::string& song)
{
    if (Matches_(show, song))
        player_->Stop();
}

void VeskOscCallbacks::play(const std::string& show, const std::string& song)
{
    // Only the show is matched here, because another song number is a request to load that song,
    // not a reason to ignore the command.
    if (!ShowMatches_(show))
        return;
    if (!song.empty() && song != player_->GetCurrentSongNumber()) {
        PlayAnotherSong_(song);
        return;
    }
    player_->Stop();
    player_->Play();
    emit RequestPlayQueudOscEvents();
}

// An unknown song, or a standard exception while loading or starting it, ends in reportError and
// does not reach the caller.
void VeskOscCallbacks::PlayAnotherSong_(const std::string& song)
{
    try {
        if (!player_->SongExists(song))
            throw std::runtime_error("Song " + song + " does not exist.");
        player_->LoadSong(player_->GetActualSongNumber(song));
        player_->Play();
        emit RequestPlayQueudOscEvents();
    } catch (const std::exception& e) {
        reportError(e.what(), "OSC was unable to load and play the specified song number");
    }
}

void VeskOscCallbacks::fadeOut(const std::string& show, const std::string& song, float seconds)
{
    if (Matches_(show, song))
        emit FadeRequested(FadeMilliseconds(seconds));
}

void VeskOscCallbacks::fadeTo(const std::string& show, const std::string& song, float seconds, float level,
                              bool gotoNextSong)
{
    if (Matches_(show, song))
        emit FadeToRequested(FadeMilliseconds(seconds), PlayerLevel(level), gotoNextSong);
}

void VeskOscCallbacks::volume(float level)
{
    player_->SetVolume(static_cast<double>(PlayerLevel(level)));
}

void VeskOscCallbacks::advance(const std::string& show, const std::string& song)
{
    if (Matches_(show, song))
        ContinueAndFlush_();
}

void VeskOscCallbacks::pause(const std::string& show, const std::string& song)
{
    if (!Matches_(show, song))
        return;
    if (player_->GetIsPaused())
        ContinueAndFlush_();
    else
        player_->Pause(false);
}

void VeskOscCallbacks::eventAdvance(const std::string& show, const std::string& song,
                                    const std::string& eventId)
{
    if (!Matches_(show, song))
        return;
    const auto events = player_->GetChangeLogEditor()->GetEventsByEventId();
    const auto found = events.find(eventId);
    if (found == events.end())
        return;
    const cmn::VeskEvent& event = *found->second;
    const unsigned shown = player_->GetTickIndex();
    if (event.end() != 0) {
        if (event.start() <= shown && shown <= event.end())
            player_->Continue();
        else
            SeekAndContinue_(event.end());
    } else if (shown == event.start()) {
        ContinueAndFlush_();
    } else {
        SeekAndContinue_(event.start());
    }
}

// A target below the song's end tick is sought within the song; one at or past it moves to the
// next song. With an end tick of 4000, 3999 seeks and 4000 moves on.
void VeskOscCallbacks::SeekAndContinue_(unsigned target)
{
    const std::string song = player_->GetCurrentSongNumber();
    if (target < player_->GetSongAudioEndTick(song)) {
        player_->Pause(false);
        player_->Seek(target);
        ContinueAndFlush_();
        return;
    }
    // Read before NextSong, because the value of the song being left decides whether playback
    // continues.
    const unsigned char attacca = player_->GetAttacca(song);
    player_->NextSong();
    if (attacca == kAttacca)
        ContinueAndFlush_();
}

void VeskOscCallbacks::ContinueAndFlush_()
{
    player_->Continue();
    emit RequestPlayQueudOscEvents();
}

void VeskOscCallbacks::messageReceived(const osc::OscMessage&)
{
    emit Notification();
}

} // namespace vesk
