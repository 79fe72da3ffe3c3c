// MidiPlayer's songs: loading, next and previous song, change-log reloads.
#include "gui_update.h"
#include "midi_player_engine.h"
#include "show_navigation.h"
#include "show_navigation_errors.h"
#include "vesk_core/active_change_log.h"
#include "vesk_core/gui_dispatcher.h"

void MidiPlayer::LoadSong(std::string song)
{
    StopIfPlaying();
    engine_->ChangeSong(song);
}

bool MidiPlayer::NextSong()
{
    const std::string current = GetActiveSongNumberRef().Get();
    std::string next;
    try {
        ActiveChangeLogShared log;
        next = vesk_ext::get_song_after(log.Get(), engine_->Show(), current);
    } catch (const vesk_ext::EndOfShow&) {
        return true;
    }
    if (engine_->StopIfPlaying()) {
        notify::guiDispatcher.SendPlaybackStopped();
        GetGuiUpdate().Pause();
    }
    engine_->ChangeSong(next);
    return false;
}

void MidiPlayer::PrevSong()
{
    const std::string current = GetActiveSongNumberRef().Get();
    std::string previous = current;
    try {
        ActiveChangeLogShared log;
        previous = vesk_ext::get_song_before(log.Get(), engine_->Show(), current);
    } catch (const vesk_ext::StartOfShow&) {
        // the first song starts again
    }
    if (engine_->StopIfPlaying()) {
        notify::guiDispatcher.SendPlaybackStopped();
        GetGuiUpdate().Pause();
    }
    engine_->ChangeSong(previous);
}

void MidiPlayer::Engine::ChangeSong(const std::string& song)
{
    // Built first: a song the show data lacks raises before anything changes.
    std::shared_ptr<PlaybackSong> material = BuildSong(song);
    player_.SetActiveSongNumber(song);
    showControl_.LoadSong();
    mixer_.LoadTracks(show_.GetSongData(song).GetTracks());
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (rendering_)
            SilenceLocked();
        // The replaced song is released after the lock.
        song_.swap(material);
        channelVolume_.Reset();
        beatClock_.ForgetPosition();
        position_ = song_->StartTick();
        pendingJump_ = kNoJump;
        restart_ = true;
        hasSong_ = true;
        InterruptLocked();
        HandOverLocked(lock);
    }
    // May hand a jump past a cut at the start back through "internal_cut".
    showControl_.FullReset();
    notify::guiDispatcher.SendSongLoaded(song);
}

void MidiPlayer::Engine::ReloadSongMaterial()
{
    if (!hasSong_)
        return;
    std::shared_ptr<PlaybackSong> material = BuildSong(player_.GetActiveSongNumberRef().Get());
    std::unique_lock<std::mutex> lock(mutex_);
    if (rendering_)
        SilenceLocked();
    // The replaced song is released after the lock.
    song_.swap(material);
    restart_ = true;
    HandOverLocked(lock);
}

std::shared_ptr<PlaybackSong> MidiPlayer::Engine::BuildSong(const std::string& song)
{
    const vesk_midi::SongData& data = show_.GetSongData(song);
    ActiveChangeLogShared log;
    const CL::ChangeLog& changeLog = log.Get();
    const CL::SongLog* songLog = changeLog.HasSongLog(song) ? &changeLog.GetSongLog(song) : nullptr;
    return std::make_shared<PlaybackSong>(data, songLog, mixer_);
}

bool MidiPlayer::Engine::HasSong() const
{
    return hasSong_;
}

double MidiPlayer::Engine::ElapsedSeconds()
{
    return hasSong_ ? showControl_.ConvertTickIndexToSeconds(Position()) : 0.0;
}
