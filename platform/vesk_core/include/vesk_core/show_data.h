#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "vesk_core/midi_file.h"
#include "vesk_core/timeline.h"

namespace vesk_midi {

// Mixer defaults of one MIDI channel; id is the channel, 0-15.
struct TrackInfo {
    uint16_t id = 0;
    std::string name;
    bool vocal = false;
    uint8_t volume = 100;
    uint8_t pan = 64;
    uint8_t program = 0;
};

// Channel and notes the player generates the click with.
struct ClickSettings {
    uint8_t channel = 9;
    uint8_t accentNote = 76;
    uint8_t beatNote = 77;
};

class SongData {
public:
    SongData(std::string number, std::string name, TL::Timeline timeline, std::vector<TrackInfo> tracks,
             MidiFile midi, ClickSettings click);

    const std::string& GetSongNumber() const { return number_; }
    const std::string& GetSongName() const { return name_; }
    uint32_t GetSongStartTickIndex() const { return timeline_.start_tick; }
    uint16_t GetTicksPerQuarter() const { return midi_.ticksPerQuarter; }
    const TL::Timeline& GetTimeline() const { return timeline_; }
    const std::vector<TrackInfo>& GetTracks() const { return tracks_; }
    // Events of each track chunk of the song's MIDI file, in tick order.
    const std::vector<std::vector<MidiEvent>>& GetTrackEvents() const { return midi_.tracks; }
    const ClickSettings& GetClick() const { return click_; }

private:
    std::string number_;
    std::string name_;
    TL::Timeline timeline_;
    std::vector<TrackInfo> tracks_;
    MidiFile midi_;
    ClickSettings click_;
};

// The songs of a show, read from a ".showdata" file (see docs/showdata-format.md).
class ShowData {
public:
    // Raises std::runtime_error naming the file, the song and the fault when the file cannot be
    // read or is malformed.
    explicit ShowData(const std::string& showdataPath);
    // The same from the JSON text itself.
    static std::unique_ptr<ShowData> FromJson(const std::string& json);
    virtual ~ShowData();

    ShowData(const ShowData&) = delete;
    ShowData& operator=(const ShowData&) = delete;

    // The song stored under exactly this number; std::out_of_range otherwise.
    const SongData& GetSongData(const std::string& song) const;
    // True when GetActualSongNumber finds a stored song for the text.
    bool SongExists(const std::string& song) const;
    // The stored number matching the text exactly, else ignoring case, else also ignoring leading
    // zeros of digit runs; the text unchanged when none matches.
    std::string GetActualSongNumber(const std::string& song) const;
    // Songs in show order.
    const std::vector<SongData>& GetSongs() const { return songs_; }

private:
    explicit ShowData(std::vector<SongData> songs);
    const SongData* FindSong(const std::string& song) const;

    std::vector<SongData> songs_;
    std::unordered_map<std::string, size_t> byNumber_;
    std::unordered_map<std::string, size_t> byLooseNumber_;
};

} // namespace vesk_midi
