/*
 * Builds a song's track list from its MIDI events and the settings given for it. One pass over the
 * events notes for each channel its first note, the first track that uses it and the earliest
 * program, volume and pan; a loop over the channels then merges this with the settings. The
 * settings are validated before anything else, since their channel numbers index arrays of 16
 * elements.
 */
#include "song_tracks.h"

#include <array>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

namespace vesk_midi::showdata {
namespace {

constexpr size_t kChannels = 16;
constexpr uint8_t kMetaTrackName = 0x03;
constexpr uint8_t kVolumeController = 7;
constexpr uint8_t kPanController = 10;
// Means "no note" as a first note. As the limit in AtOrBefore it lets any value through, so a
// channel that is named but silent still takes the file's values.
constexpr uint32_t kNever = std::numeric_limits<uint32_t>::max();

// The earliest value of one setting on a channel (ties go to the earlier track).
struct FirstValue {
    uint32_t tick = kNever;
    std::optional<uint8_t> value;

    void Offer(uint32_t at, uint8_t v)
    {
        if (!value || at < tick) {
            tick = at;
            value = v;
        }
    }
    std::optional<uint8_t> AtOrBefore(uint32_t limit) const
    {
        // Only the earliest value is kept, and that is enough: if it lies past the limit, so do
        // all the others.
        return value && tick <= limit ? value : std::nullopt;
    }
};

struct ChannelUse {
    uint32_t firstNote = kNever;
    std::optional<size_t> firstTrack;
    FirstValue program, volume, pan;
};

// The first name event decides. If its text is empty the result is an empty string, not nullopt,
// so no default name replaces it.
std::optional<std::string> TrackName(const std::vector<MidiEvent>& track)
{
    for (const MidiEvent& e : track) {
        if (e.MetaType() == kMetaTrackName) {
            const auto text = e.MetaData();
            return std::string(text.begin(), text.end());
        }
    }
    return std::nullopt;
}

std::array<ChannelUse, kChannels> ScanChannels(const MidiFile& midi)
{
    std::array<ChannelUse, kChannels> use{};
    for (size_t t = 0; t < midi.tracks.size(); ++t) {
        for (const MidiEvent& e : midi.tracks[t]) {
            if (!e.IsChannelMessage())
                continue;
            // The low four bits hold the channel, so 0x93 selects element 3 and the index cannot
            // exceed 15.
            ChannelUse& ch = use[e.bytes[0] & 0x0F];
            // Any channel message counts, so the name can come from a track that only sets the
            // channel up.
            if (!ch.firstTrack)
                ch.firstTrack = t;
            switch (e.bytes[0] & 0xF0) {
            case 0x90:
                // A note-on with velocity 0 is a note-off in MIDI and does not make the channel
                // count as playing.
                if (e.bytes[2] > 0 && e.tick < ch.firstNote)
                    ch.firstNote = e.tick;
                break;
            case 0xC0:
                ch.program.Offer(e.tick, e.bytes[1]);
                break;
            case 0xB0:
                if (e.bytes[1] == kVolumeController)
                    ch.volume.Offer(e.tick, e.bytes[2]);
                else if (e.bytes[1] == kPanController)
                    ch.pan.Offer(e.tick, e.bytes[2]);
                break;
            default:
                break;
            }
        }
    }
    return use;
}

void Validate(const std::vector<TrackSettings>& settings)
{
    std::array<bool, kChannels> named{};
    for (const TrackSettings& s : settings) {
        if (s.channel >= kChannels)
            throw std::runtime_error("track channel " + std::to_string(s.channel) + " is not 0 to 15");
        if (named[s.channel])
            throw std::runtime_error("track channel " + std::to_string(s.channel) + " is listed twice");
        named[s.channel] = true;
    }
}

} // namespace

std::vector<TrackInfo> BuildTracks(const MidiFile& midi, const std::vector<TrackSettings>& settings)
{
    Validate(settings);
    const auto use = ScanChannels(midi);
    // Points into settings; null marks a channel they do not name.
    std::array<const TrackSettings*, kChannels> given{};
    for (const TrackSettings& s : settings)
        given[s.channel] = &s;

    std::vector<TrackInfo> tracks;
    for (uint16_t channel = 0; channel < kChannels; ++channel) {
        const ChannelUse& ch = use[channel];
        const TrackSettings* s = given[channel];
        if (ch.firstNote == kNever && s == nullptr)
            continue;
        TrackInfo info;
        info.id = channel;
        std::optional<std::string> fileName;
        if (ch.firstTrack)
            fileName = TrackName(midi.tracks[*ch.firstTrack]);
        // Default names count from 1: channel 9 becomes "Channel 10".
        info.name = (s && s->name) ? *s->name : fileName.value_or("Channel " + std::to_string(channel + 1));
        info.vocal = s && s->vocal.value_or(false);
        auto pick = [&](const std::optional<uint8_t>& fromSettings, const FirstValue& fromFile,
                        uint8_t fallback) {
            return fromSettings.value_or(fromFile.AtOrBefore(ch.firstNote).value_or(fallback));
        };
        // Until they are assigned, the fields of info hold TrackInfo's defaults, which serve as
        // the fallback.
        info.volume = pick(s ? s->volume : std::nullopt, ch.volume, info.volume);
        info.pan = pick(s ? s->pan : std::nullopt, ch.pan, info.pan);
        info.program = pick(s ? s->program : std::nullopt, ch.program, info.program);
        tracks.push_back(std::move(info));
    }
    return tracks;
}

} // namespace vesk_midi::showdata
