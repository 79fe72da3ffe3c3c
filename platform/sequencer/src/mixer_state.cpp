/*
 * Keeps the mixer settings of the 16 channels behind one mutex and applies them to note-ons as
 * they are played. A new song's table is built without the lock by MakeTracks and exchanged in one
 * step by SwapTracks. The per-track getters and setters go through Read_ and Write_, which take
 * the lock before looking the channel up. Volume, pan and program are clamped whenever they are
 * stored, so Filter and SetupMessages use them without a check.
 */
#include "sequencer/mixer_state.h"

#include <algorithm>

namespace sequencer {

namespace {

constexpr uint8_t kControlChange = 0xB0;
constexpr uint8_t kProgramChange = 0xC0;
constexpr uint8_t kPan = 10;

uint8_t Clamped(uint8_t value)
{
    return std::min(value, MixerState::kMaxValue);
}

} // namespace

MixerState::Tracks MixerState::MakeTracks(const std::vector<vesk_midi::TrackInfo>& tracks)
{
    Tracks made;
    for (const vesk_midi::TrackInfo& track : tracks) {
        // Ids from 16 on have no MIDI channel and are left out. If two tracks share an id, the
        // later one replaces the earlier.
        if (track.id >= made.channels.size())
            continue;
        Channel& channel = made.channels[track.id];
        channel.known = true;
        channel.defaults = track;
        // Has to come after the defaults are copied, since it reads volume, pan and program from
        // them.
        Reset_(channel);
    }
    return made;
}

void MixerState::LoadTracks(const std::vector<vesk_midi::TrackInfo>& tracks)
{
    Tracks made = MakeTracks(tracks);
    SwapTracks(made);
}

void MixerState::SwapTracks(Tracks& tracks)
{
    std::lock_guard lock(mutex_);
    // The old table moves to the caller, so its strings are freed after the lock is released and
    // the playback thread does not wait for that. The click volume is not part of the table and
    // stays.
    channels_.swap(tracks.channels);
}

void MixerState::ResetToDefaults()
{
    std::lock_guard lock(mutex_);
    for (Channel& channel : channels_) {
        if (channel.known)
            Reset_(channel);
    }
}

// Takes no lock itself: MakeTracks calls it on a local table, ResetToDefaults with the lock
// already held. The mutex is not recursive, so locking here would break the latter.
void MixerState::Reset_(Channel& channel)
{
    channel.muted = false;
    channel.soloed = false;
    channel.mutedByOtherSolo = false;
    channel.volume = Clamped(channel.defaults.volume);
    channel.pan = Clamped(channel.defaults.pan);
    channel.program = Clamped(channel.defaults.program);
}

MixerState::Channel* MixerState::Find_(uint16_t track)
{
    // The range is tested first, so an id of 16 or more never indexes the array.
    return track < channels_.size() && channels_[track].known ? &channels_[track] : nullptr;
}

const MixerState::Channel* MixerState::Find_(uint16_t track) const
{
    return track < channels_.size() && channels_[track].known ? &channels_[track] : nullptr;
}

std::vector<uint16_t> MixerState::TrackIds() const
{
    std::lock_guard lock(mutex_);
    std::vector<uint16_t> ids;
    for (uint16_t id = 0; id < channels_.size(); ++id) {
        if (channels_[id].known)
            ids.push_back(id);
    }
    return ids;
}

std::string MixerState::GetName(uint16_t track) const
{
    return Read_(track, [](const Channel& c) { return c.defaults.name; });
}

bool MixerState::GetMuted(uint16_t track) const
{
    return Read_(track, [](const Channel& c) { return c.muted; });
}

bool MixerState::GetSoloed(uint16_t track) const
{
    return Read_(track, [](const Channel& c) { return c.soloed; });
}

bool MixerState::GetMutedByOtherSolo(uint16_t track) const
{
    return Read_(track, [](const Channel& c) { return c.mutedByOtherSolo; });
}

bool MixerState::GetVocal(uint16_t track) const
{
    return Read_(track, [](const Channel& c) { return c.defaults.vocal; });
}

uint8_t MixerState::GetVolume(uint16_t track) const
{
    return Read_(track, [](const Channel& c) { return c.volume; });
}

uint8_t MixerState::GetPan(uint16_t track) const
{
    return Read_(track, [](const Channel& c) { return c.pan; });
}

uint8_t MixerState::GetProgram(uint16_t track) const
{
    return Read_(track, [](const Channel& c) { return c.program; });
}

uint8_t MixerState::GetClickVolume() const
{
    std::lock_guard lock(mutex_);
    return clickVolume_;
}

void MixerState::SetMuted(uint16_t track, bool muted)
{
    Write_(track, [&](Channel& c) { c.muted = muted; });
}

void MixerState::SetSoloed(uint16_t track, bool soloed)
{
    Write_(track, [&](Channel& c) { c.soloed = soloed; });
}

void MixerState::SetMutedByOtherSolo(uint16_t track, bool muted)
{
    Write_(track, [&](Channel& c) { c.mutedByOtherSolo = muted; });
}

void MixerState::SetVolume(uint16_t track, uint8_t volume)
{
    Write_(track, [&](Channel& c) { c.volume = Clamped(volume); });
}

void MixerState::SetPan(uint16_t track, uint8_t pan)
{
    Write_(track, [&](Channel& c) { c.pan = Clamped(pan); });
}

void MixerState::SetProgram(uint16_t track, uint8_t program)
{
    Write_(track, [&](Channel& c) { c.program = Clamped(program); });
}

void MixerState::SetClickVolume(uint8_t volume)
{
    std::lock_guard lock(mutex_);
    clickVolume_ = Clamped(volume);
}

bool MixerState::Filter(ScheduledEvent& event) const
{
    // Note-offs pass even on a muted channel, so that a note begun before the mute still ends.
    if (!event.IsNoteOn())
        return true;
    std::lock_guard lock(mutex_);
    const Channel* channel = Find_(event.Channel());
    if (channel == nullptr)
        return true;
    // A soloed channel is not silenced by other solos, but its own mute, its mutedByOtherSolo flag
    // and volume 0 still silence it.
    const bool anotherSoloed =
        !channel->soloed &&
        std::any_of(channels_.begin(), channels_.end(), [](const Channel& c) { return c.known && c.soloed; });
    if (channel->muted || channel->mutedByOtherSolo || anotherSoloed || channel->volume == 0)
        return false;
    // Velocity 100 at volume 64 gives 6400 / 127 = 50. Velocity 1 at volume 64 gives 0 and is
    // raised to 1, because a note-on of velocity 0 means note-off.
    const unsigned scaled = unsigned{event.bytes[2]} * channel->volume / kMaxValue;
    event.bytes[2] = static_cast<uint8_t>(std::max(1u, scaled));
    return true;
}

void MixerState::SetupMessages(std::vector<ScheduledEvent>& messages) const
{
    // Held for the whole loop, so that all the messages describe one song even if SwapTracks is
    // called meanwhile.
    std::lock_guard lock(mutex_);
    messages.clear();
    for (uint8_t id = 0; id < channels_.size(); ++id) {
        const Channel& channel = channels_[id];
        if (!channel.known)
            continue;
        // A program change has a single data byte: the size is 2 and the third byte is only
        // filler.
        messages.push_back({0, {uint8_t(kProgramChange | id), channel.program, 0}, 2});
        messages.push_back({0, {uint8_t(kControlChange | id), kPan, channel.pan}, 3});
    }
}

} // namespace sequencer
