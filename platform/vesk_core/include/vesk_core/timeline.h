#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

#include "kit/cout_buffer.h"
#include "vesk_core/sequence.h"

// Timeline elements are plain records written to files as raw bytes: trivially copyable,
// standard layout, zero-initialised, fixed size.
namespace TL {

struct BarsBeats {
    static constexpr uint8_t evt_code = 0x01;
    static constexpr size_t kLabelSize = 8;

    uint32_t tick = 0;
    char bar_label[kLabelSize] = {}; // NUL-padded, not NUL-terminated when 8 bytes long
    uint32_t beat = 0;               // 1 for the first beat of a bar

    uint8_t code() const { return evt_code; }
    std::string bar_number() const;
    // Stores at most kLabelSize bytes; longer labels are cut.
    void set_bar_number(const std::string& label);
    std::string as_string() const; // "<label>.<beat>"
    void WriteString(std::ostream& os) const;
    void WriteString(kit::CoutBuffer& b) const;
};

struct Meter {
    static constexpr uint8_t evt_code = 0x03;

    uint32_t tick = 0;
    uint8_t numerator = 0;
    uint8_t denominator = 0; // a plain number: 4 for a quarter
    uint8_t clocks_per_click = 0;
    uint8_t thirty_seconds_per_quarter = 0;

    uint8_t code() const { return evt_code; }
    std::string as_string() const; // "N/D"
    void WriteString(std::ostream& os) const;
    void WriteString(kit::CoutBuffer& b) const;
};

struct Tempo {
    static constexpr uint8_t evt_code = 0x02;

    uint32_t tick = 0;
    uint32_t us_per_quarter = 0;

    uint8_t code() const { return evt_code; }
    // Beats per minute for a beat of clocksPerBeat MIDI clocks (24 clocks a quarter); 0 when undefined.
    double bpm(int clocksPerBeat) const;
    std::string as_string(const Meter& meter) const; // whole beats per minute of a quarter
    void WriteString(std::ostream& os) const;
    void WriteString(kit::CoutBuffer& b) const;
};

bool operator==(const Tempo& a, const Tempo& b);
bool operator!=(const Tempo& a, const Tempo& b);

struct Key {
    static constexpr uint8_t evt_code = 0x04;

    uint32_t tick = 0;
    uint16_t mode = 0;      // 0 major, 1 minor
    uint16_t signature = 0; // sharps (positive) or flats (negative), an int16 value

    uint8_t code() const { return evt_code; }
    std::string as_string() const; // e.g. "Eb", "F#m"
    void WriteString(std::ostream& os) const;
    void WriteString(kit::CoutBuffer& b) const;
};

struct PageNum {
    static constexpr uint8_t evt_code = 0x05;

    uint32_t tick = 0;
    uint32_t page = 0; // counted from 1

    uint8_t code() const { return evt_code; }
    void WriteString(std::ostream& os) const;
    void WriteString(kit::CoutBuffer& b) const;
};

static_assert(sizeof(BarsBeats) == 16 && std::is_trivially_copyable_v<BarsBeats> &&
              std::is_standard_layout_v<BarsBeats>);
static_assert(sizeof(Tempo) == 8 && std::is_trivially_copyable_v<Tempo> && std::is_standard_layout_v<Tempo>);
static_assert(sizeof(Meter) == 8 && std::is_trivially_copyable_v<Meter> && std::is_standard_layout_v<Meter>);
static_assert(sizeof(Key) == 8 && std::is_trivially_copyable_v<Key> && std::is_standard_layout_v<Key>);
static_assert(sizeof(PageNum) == 8 && std::is_trivially_copyable_v<PageNum> &&
              std::is_standard_layout_v<PageNum>);

// Binary form: code byte, little-endian uint32 count, then the elements' raw bytes.
template <class T>
class TimelineSequence : public cmn::SequenceTemplate<T> {
public:
    void WriteBinary(std::ostream& os) const override
    {
        const uint32_t count = static_cast<uint32_t>(this->elements_.size());
        const char header[5] = {static_cast<char>(T::evt_code), static_cast<char>(count & 0xFF),
                                static_cast<char>((count >> 8) & 0xFF),
                                static_cast<char>((count >> 16) & 0xFF),
                                static_cast<char>((count >> 24) & 0xFF)};
        os.write(header, sizeof header);
        os.write(reinterpret_cast<const char*>(this->elements_.data()),
                 static_cast<std::streamsize>(this->elements_.size() * sizeof(T)));
    }
};

// One song's musical map: bars and beats, tempos, meters, keys and score pages, in tick order.
class Timeline {
public:
    uint32_t start_tick = 0;
    uint32_t length = 0; // the song's end tick
    uint32_t audio_start = 0;
    uint32_t audio_end = 0;
    std::string title;

    TimelineSequence<BarsBeats>& GetBarsBeats() { return barsBeats_; }
    const TimelineSequence<BarsBeats>& GetBarsBeats() const { return barsBeats_; }
    TimelineSequence<Tempo>& GetTempos() { return tempos_; }
    const TimelineSequence<Tempo>& GetTempos() const { return tempos_; }
    TimelineSequence<Meter>& GetMeters() { return meters_; }
    const TimelineSequence<Meter>& GetMeters() const { return meters_; }
    TimelineSequence<Key>& GetKeys() { return keys_; }
    const TimelineSequence<Key>& GetKeys() const { return keys_; }
    TimelineSequence<PageNum>& GetPageNums() { return pageNums_; }
    const TimelineSequence<PageNum>& GetPageNums() const { return pageNums_; }

    // Click values (in thirty-second notes) that make a whole number of MIDI clocks under the
    // meter in effect at the tick, ascending; empty when no meter is in effect.
    std::vector<int> GetAllowedClickValuesAtTickIndex(uint32_t tick) const;

    void WriteStringDetailed(std::ostream& os, int indent) const;
    void WriteStringDetailed(kit::CoutBuffer& b, int indent) const;

private:
    TimelineSequence<BarsBeats> barsBeats_;
    TimelineSequence<Tempo> tempos_;
    TimelineSequence<Meter> meters_;
    TimelineSequence<Key> keys_;
    TimelineSequence<PageNum> pageNums_;
};

} // namespace TL

struct Keys {
    // Key name for a signature (sharps positive, flats negative, as int16) and mode (0 major,
    // 1 minor): "C", "Eb", "F#m". "" for a signature beyond 7 or an unknown mode.
    static std::string keyNameFromSig(uint16_t signature, uint16_t mode);
};
