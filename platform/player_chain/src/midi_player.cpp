/*
 * A MidiPlayer whose transport methods do nothing and whose queries give fixed answers, such as
 * position 0 and volume 1.0. The parts that act are the subscriptions, enabled by Start and
 * removed by the destructor, and the engine object built with the player.
 */
#include "player_chain/midi_player.h"

#include <stdexcept>

#include "player_chain/midi_show_control.h"

class MidiPlayer::Engine {
public:
    Engine(MidiPlayer&, vesk_midi::ShowData&) {}
    std::unique_ptr<MidiShowControl> showControl;
};

MidiPlayer::MidiPlayer(const std::string& showFolder, vesk_midi::ShowData& show, MidiTimeCodeController& /*timeCode*/,
                       MidiPlayerOptions /*options*/)
    : Player(showFolder), engine_(std::make_unique<Engine>(*this, show))
{
}

MidiPlayer::~MidiPlayer()
{
    // Runs in the destructor body, before members are destroyed, so engine_ still exists while
    // subscriptions are being removed.
    RemoveSubscriptions();
}

gui::GuiUpdate::PositionSource MidiPlayer::GuiUpdatePositionSource()
{
    // The returned callable captures nothing, so it may outlive the player; it gives false and
    // leaves its argument unwritten.
    return [](unsigned*) { return false; };
}

void MidiPlayer::Start()
{
    // The constructor here does not enable subscriptions, so they wait for this call.
    EnableSubscriptions();
}

sequencer::MixerState& MidiPlayer::GetMixer()
{
    // The return type is a reference and cannot express absence, so callers get an exception.
    throw std::logic_error("not ready");
}

void MidiPlayer::NewChangeLogLoaded() {}
void MidiPlayer::Play() {}
double MidiPlayer::GetElapsedTime() { return 0.0; }
ShowControl& MidiPlayer::GetShowControl() { return *engine_->showControl; }
bool MidiPlayer::StopIfPlaying() { return false; }
void MidiPlayer::LoadSong(std::string /*song*/) {}
bool MidiPlayer::NextSong() { return true; }
void MidiPlayer::Pause(bool) {}
void MidiPlayer::Fade(std::function<void()>, float) {}
void MidiPlayer::FadeTo(std::function<void()>, float, float) {}
void MidiPlayer::CancelFade(bool) {}
void MidiPlayer::PrevSong() {}
// Returns true without storing the value: after SetVolume(0.5, ...) GetVolume still gives 1.0.
bool MidiPlayer::SetVolume(double, vesk_audio::VolumeType) { return true; }
double MidiPlayer::GetVolume(vesk_audio::VolumeType) { return 1.0; }
void MidiPlayer::Seek(unsigned) {}
void MidiPlayer::SeekLeft() {}
void MidiPlayer::SeekRight() {}
void MidiPlayer::PrepareForExit() {}
void MidiPlayer::Shutdown() {}
void MidiPlayer::HaltPlayback() {}
void MidiPlayer::StopPlayback() {}
void MidiPlayer::JumpToTickIndex(unsigned) {}
void MidiPlayer::AdvanceTicks(uint32_t) {}
void MidiPlayer::AdvanceMilliseconds(double) {}
void MidiPlayer::SetStretchTicks(uint32_t) {}
uint32_t MidiPlayer::GetPosition() const { return 0; }
std::vector<std::string> MidiPlayer::TransportCalls() const { return {}; }
