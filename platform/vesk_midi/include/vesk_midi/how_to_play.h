#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "vesk_core/timeline.h"

namespace CL {
class SongLog;
}
class UserControls;

// The musical state at the playback position of one song: bar and beat, meter, click, key, tempo,
// marker and score page, with the user's tempo scale and transposition. Each Update… tells
// whether its item differs from what that operation last reported and remembers the current
// value; the first call after SetSongData reports a change. No lock of its own: the owner
// serialises calls.
class HowToPlay {
public:
    struct SongEnd : std::runtime_error {
        using runtime_error::runtime_error;
        ~SongEnd() override;
    };
    struct SongBegin : std::runtime_error {
        using runtime_error::runtime_error;
        ~SongBegin() override;
    };

    struct MarkerEntry {
        uint32_t tick = 0;
        std::string text;
        bool operator==(const MarkerEntry&) const = default;
    };
    // What one song gives: its timeline and markers, each in tick order, and its resolution.
    struct Song {
        TL::Timeline timeline;
        std::vector<MarkerEntry> markers;
        unsigned ticksPerQuarter = 0;
        // The texts last reported of the song SwapSong let go of, handed out with it so that the
        // swap frees nothing; a song from MakeSong has none.
        std::optional<std::optional<MarkerEntry>> reportedMarker;
        std::optional<std::string> reportedSongTitle;
        std::optional<std::string> reportedMeter;
        std::optional<std::string> reportedKey;
    };

    explicit HowToPlay(const UserControls& controls);
    virtual ~HowToPlay();

    // Copies of the song's markers and timeline, put in tick order.
    static Song MakeSong(const CL::SongLog& log, const TL::Timeline& timeline, unsigned ticksPerQuarter);
    // MakeSong, then SwapSong.
    virtual void SetSongData(const CL::SongLog& log, const TL::Timeline& timeline, unsigned ticksPerQuarter);
    // Takes the song in, leaving the one held so far in `song` (nothing is copied or freed), and
    // goes to the song's start tick with every item to be reported afresh.
    void SwapSong(Song& song);
    virtual void AdvanceToTickIndex(uint32_t tick);
    // Moves the position and asks for marker and song title to be sent again.
    virtual void SeekToTickIndex(uint32_t tick);

    // True once after SetSongData and after each seek; reading clears it.
    bool GetSendMarkerAndSongTitle();
    // false: the next UpdateMarker reports the current marker, if any, as changed.
    void SetMarkerUpdated(bool updated);

    // The last change-log marker at or before the position; false when there is none.
    bool UpdateMarker();
    uint32_t GetMarkerTickIndex() const;
    std::string GetMarkerString() const;

    bool UpdateSongTitle();
    std::string GetSongTitle() const;

    bool UpdateBar();
    // "MMMMBB": the bar label right-aligned in four places filled with '0' (the last four
    // characters of a longer label), then the beat in two digits.
    std::string GetBarString() const;

    bool UpdateMeter();
    std::string GetMeterString() const; // "4/4"; "" without a meter

    bool UpdateClick();
    // Thirty-second notes per click of the meter; 0 without a meter.
    int GetNotated32PerClick() const;

    bool UpdateTransposition();
    int GetTranspositionValue() const;

    bool UpdateKey();
    std::string GetKeyString() const; // "Eb", "F#m"; "" without a key

    bool UpdateTempoScale();
    std::string GetTempoScaleString() const; // "100%"

    bool UpdateTempo();
    std::string GetTempoString() const; // the song's tempo in whole quarter beats a minute
    double GetTempoDouble() const;      // the song's tempo times the tempo scale
    int GetTempoInteger() const;

    bool UpdatePageNumber();
    // Page (from 1) at the position; the first page before it; 0 for a song without pages.
    int GetPageNumberValue() const;

    // First bar start after the tick; SongEnd when there is none.
    uint32_t GetNextMeasureTickIndex(uint32_t tick) const;
    // Last bar start before the tick; SongBegin when there is none.
    uint32_t GetPreviousMeasureTickIndex(uint32_t tick) const;
    // The tick rounded down to a whole MIDI clock (24 a quarter).
    uint32_t RoundDownToNearestClock(uint32_t tick) const;
    // Beats after the position and before the song's end tick.
    uint32_t GetClicksToSongEnd() const;

private:
    // Remembers the value and tells whether it differs from the one remembered before.
    template <class T>
    static bool Changed_(std::optional<T>& reported, const T& current);

    const TL::BarsBeats* CurrentBar_() const;
    const TL::Meter* CurrentMeter_() const;
    const TL::Key* CurrentKey_() const;
    std::optional<MarkerEntry> CurrentMarker_() const;
    uint32_t CurrentTempoValue_() const;

    const UserControls& controls_;
    TL::Timeline timeline_;
    std::vector<MarkerEntry> markers_;
    unsigned ticksPerQuarter_ = 0;
    uint32_t tick_ = 0;
    bool sendMarkerAndSongTitle_ = false;

    std::optional<std::optional<MarkerEntry>> reportedMarker_;
    std::optional<std::string> reportedSongTitle_;
    std::optional<const TL::BarsBeats*> reportedBar_;
    std::optional<std::string> reportedMeter_;
    std::optional<int> reportedClick_;
    std::optional<int> reportedTransposition_;
    std::optional<std::string> reportedKey_;
    std::optional<double> reportedTempoScale_;
    std::optional<uint32_t> reportedTempo_;
    std::optional<int> reportedPage_;
};
