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

// Returns true at the end of the show. The next song is looked up before playback is stopped, so
// in that case the current song plays on undisturbed.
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

void MidiPlayer::SetAttaccaState(const std::string& song, unsigned char value)
{
    Player::SetAttaccaState(song, value);
    // Comes after the base class has handled the new value, because planning reads the attacca
    // state from the change log.
    engine_->WhatFollowsChanged();
}

void MidiPlayer::Engine::ChangeSong(const std::string& song)
{
    // Built first: a song the show data lacks raises before anything changes.
    std::unique_ptr<PreparedSong> material = Prepare(song);
    LoadPrepared(*material);
}

std::unique_ptr<PreparedSong> MidiPlayer::Engine::Prepare(const std::string& song)
{
    auto prepared = std::make_unique<PreparedSong>();
    prepared->number = song;
    prepared->playback = BuildSong(song);
    prepared->flow = showControl_.PrepareSong(song);
    prepared->tracks = sequencer::MixerState::MakeTracks(show_.GetSongData(song).GetTracks());
    return prepared;
}

// The flow control is loaded before mutex_ is taken, since none of its locking calls may run under
// that mutex. On return `song` holds the replaced material, which the caller releases outside the
// lock.
void MidiPlayer::Engine::LoadPrepared(PreparedSong& song)
{
    player_.SwapActiveSongNumber(song.number);
    showControl_.LoadPreparedSong(*song.flow);
    mixer_.SwapTracks(song.tracks);
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // Done before the swap, while song_ is still the song the sounding notes belong to.
        if (rendering_)
            SilenceLocked();
        // The new song renders into the room the old one's renderer has grown.
        if (song_)
            song.playback->Renderer().SwapRoom(song_->Renderer());
        song_.swap(song.playback);
        channelVolume_.Reset();
        beatClock_.ForgetPosition();
        // Set after SilenceLocked, which may move the position back within the old song.
        position_ = song_->StartTick();
        // Drops a jump meant for the old song, whose tick has no meaning in the new one. It has to
        // happen before FullReset below, or a jump recorded there for the new song would be lost.
        pendingJump_ = kNoJump;
        restart_ = true;
        hasSong_ = true;
        InterruptLocked();
        HandOverLocked(lock);
    }
    // Only now, with the new number active: a plan starts from the song that is current when it is
    // made.
    worker_.Invalidate();
    // May hand a jump past a cut at the start back through "internal_cut".
    showControl_.FullReset();
    // The reader stays locked until the function returns, so the number cannot be swapped while
    // the notice is being sent.
    ActiveSongNumber::Reader number(player_.GetActiveSongNumberRef());
    number.lock();
    notify::guiDispatcher.SendSongLoaded(number.Get());
}

std::unique_ptr<PreparedSong> MidiPlayer::Engine::PlanAfterCurrentSong()
{
    if (!hasSong_)
        return nullptr;
    const std::string current = player_.GetActiveSongNumberRef().Get();
    std::string next;
    {
        ActiveChangeLogShared log;
        const CL::ChangeLog& changeLog = log.Get();
        // Only the value 1 leads to a plan; a song without a log in the change log counts as
        // having no attacca.
        if (!changeLog.HasSongLog(current) || changeLog.GetSongLog(current).GetAttacca() != 1)
            return nullptr;
        try {
            next = vesk_ext::get_song_after(changeLog, show_, current);
        } catch (const vesk_ext::EndOfShow&) {
            return nullptr;
        }
    }
    // Outside the block above, so the change log is let go before BuildSong takes it again.
    return Prepare(next);
}

void MidiPlayer::Engine::ReloadSongMaterial()
{
    if (!hasSong_)
        return;
    // Built before mutex_ is taken, so playback keeps running on the old material in the meantime.
    std::shared_ptr<PlaybackSong> material = BuildSong(player_.GetActiveSongNumberRef().Get());
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (rendering_)
            SilenceLocked();
        // The replaced song is released after the lock.
        song_.swap(material);
        // The position is kept, unlike in LoadPrepared: the same song restarts from where
        // SilenceLocked left it, now with the new material.
        restart_ = true;
        HandOverLocked(lock);
    }
    worker_.Invalidate();
}

void MidiPlayer::Engine::WhatFollowsChanged()
{
    worker_.Invalidate();
}

std::shared_ptr<PlaybackSong> MidiPlayer::Engine::BuildSong(const std::string& song)
{
    const vesk_midi::SongData& data = show_.GetSongData(song);
    ActiveChangeLogShared log;
    const CL::ChangeLog& changeLog = log.Get();
    // Null when the change log has nothing for this song; PlaybackSong is then built from the show
    // data without one.
    const CL::SongLog* songLog = changeLog.HasSongLog(song) ? &changeLog.GetSongLog(song) : nullptr;
    return std::make_shared<PlaybackSong>(data, songLog, mixer_);
}

bool MidiPlayer::Engine::HasSong() const
{
    return hasSong_;
}

double MidiPlayer::Engine::ElapsedSeconds()
{
    // Without a song the flow control is not asked, and the time is 0.
    return hasSong_ ? showControl_.ConvertTickIndexToSeconds(Position()) : 0.0;
}
