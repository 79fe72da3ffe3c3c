/*
 * Forwards the player's calls to its engine, which holds the playback state. The constructor
 * starts the playback thread unless the clock is manual; then AdvanceTicks and AdvanceMilliseconds
 * drive playback. Start only enables the subscriptions and begins no playback.
 */
#include "player_chain/midi_player.h"

#include "midi_player_engine.h"
#include "vesk_core/gui_dispatcher.h"

MidiPlayer::MidiPlayer(const std::string& showFolder, vesk_midi::ShowData& show,
                       MidiTimeCodeController& timeCode, MidiPlayerOptions options)
    : Player(showFolder)
    , engine_(std::make_unique<Engine>(*this, show, timeCode, options))
{
    if (!engine_->IsManual())
        engine_->StartThread();
}

MidiPlayer::~MidiPlayer()
{
    // Subscriptions end first, so that notifications stop coming in before the engine shuts down.
    RemoveSubscriptions();
    engine_->Shutdown();
}

gui::GuiUpdate::PositionSource MidiPlayer::GuiUpdatePositionSource()
{
    // The returned function keeps the engine's plain address, so it must not be called once this
    // player is gone. Without a song it returns false and leaves *tick untouched.
    Engine* engine = engine_.get();
    return [engine](unsigned* tick) {
        if (!engine->HasSong())
            return false;
        *tick = engine->Position();
        return true;
    };
}

void MidiPlayer::Start()
{
    EnableSubscriptions();
}

sequencer::MixerState& MidiPlayer::GetMixer()
{
    return engine_->Mixer();
}

void MidiPlayer::NewChangeLogLoaded()
{
    ClearChangeLogReloaded();
    engine_->ReloadSongMaterial();
}

void MidiPlayer::ResetPlayerNoFillBuffers()
{
    engine_->ReloadSongMaterial();
    ClearChangeLogReloaded();
    Player::ResetPlayerNoFillBuffers();
}

double MidiPlayer::GetElapsedTime()
{
    return engine_->ElapsedSeconds();
}

ShowControl& MidiPlayer::GetShowControl()
{
    return engine_->Flow();
}

void MidiPlayer::SetStretchTicks(uint32_t ticks)
{
    engine_->SetStretchTicks(ticks);
}

uint32_t MidiPlayer::GetPosition() const
{
    return engine_->Position();
}

void MidiPlayer::WaitForNextSongPlan()
{
    engine_->WaitForNextSongPlan();
}

void MidiPlayer::AdvanceTicks(uint32_t n)
{
    engine_->AdvanceTicks(n);
}

void MidiPlayer::AdvanceMilliseconds(double ms)
{
    engine_->AdvanceMilliseconds(ms);
}
