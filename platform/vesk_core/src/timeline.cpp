/*
 * Turns timeline elements into text and derives values from them, such as beats per minute, key
 * names and allowed click values. Each element's wording sits in one Describe overload that both
 * WriteString variants use, so std::ostream and kit::CoutBuffer receive the same text. The
 * detailed dump shares one template in the same way and takes the line end as an argument, because
 * the two outputs end lines differently.
 */
#include "vesk_core/timeline.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace TL {
namespace {

template <class Out>
void WriteTabs(Out& out, int count)
{
    for (int i = 0; i < count; ++i)
        out << "\t";
}

std::string Describe(const BarsBeats& b)
{
    return "BarsBeats(tick=" + std::to_string(b.tick) + ", bar=" + b.bar_number() +
           ", beat=" + std::to_string(b.beat) + ")";
}

std::string Describe(const Tempo& t)
{
    return "Tempo(tick=" + std::to_string(t.tick) + ", us_per_quarter=" + std::to_string(t.us_per_quarter) +
           ")";
}

std::string Describe(const Meter& m)
{
    return "Meter(tick=" + std::to_string(m.tick) + ", " + m.as_string() +
           ", clocks_per_click=" + std::to_string(m.clocks_per_click) +
           ", thirty_seconds_per_quarter=" + std::to_string(m.thirty_seconds_per_quarter) + ")";
}

std::string Describe(const Key& k)
{
    return "Key(tick=" + std::to_string(k.tick) + ", " + k.as_string() + ")";
}

std::string Describe(const PageNum& p)
{
    return "PageNum(tick=" + std::to_string(p.tick) + ", page=" + std::to_string(p.page) + ")";
}

} // namespace

std::string BarsBeats::bar_number() const
{
    // A label that fills all kLabelSize bytes has no terminating zero, so the length must be
    // bounded.
    return std::string(bar_label, strnlen(bar_label, kLabelSize));
}

void BarsBeats::set_bar_number(const std::string& label)
{
    // Clearing first removes the rest of a longer label: "12" written over "Intro" must not read
    // as "12tro". Text beyond kLabelSize bytes is cut off without an error.
    std::memset(bar_label, 0, kLabelSize);
    std::memcpy(bar_label, label.data(), std::min(label.size(), kLabelSize));
}

std::string BarsBeats::as_string() const
{
    return bar_number() + "." + std::to_string(beat);
}
void BarsBeats::WriteString(std::ostream& os) const
{
    os << Describe(*this);
}
void BarsBeats::WriteString(kit::CoutBuffer& b) const
{
    b << Describe(*this);
}

// Quarters per minute, scaled by the beat's length at 24 clocks to a quarter. For 500000
// microseconds, 24 clocks give 120, 12 clocks (an eighth) 240 and 36 clocks (a dotted quarter) 80.
// A zero tempo or a beat length that is not positive gives 0 and avoids the division.
double Tempo::bpm(int clocksPerBeat) const
{
    if (us_per_quarter == 0 || clocksPerBeat <= 0)
        return 0.0;
    return 60000000.0 / us_per_quarter * 24.0 / clocksPerBeat;
}

// Counts quarters whatever the meter, rounded to a whole number. The value is at most 60000000, so
// it fits the buffer.
std::string Tempo::as_string(const Meter&) const
{
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", bpm(24));
    return text;
}

void Tempo::WriteString(std::ostream& os) const
{
    os << Describe(*this);
}
void Tempo::WriteString(kit::CoutBuffer& b) const
{
    b << Describe(*this);
}

bool operator==(const Tempo& a, const Tempo& b)
{
    return a.tick == b.tick && a.us_per_quarter == b.us_per_quarter;
}

bool operator!=(const Tempo& a, const Tempo& b)
{
    return !(a == b);
}

std::string Meter::as_string() const
{
    return std::to_string(numerator) + "/" + std::to_string(denominator);
}
void Meter::WriteString(std::ostream& os) const
{
    os << Describe(*this);
}
void Meter::WriteString(kit::CoutBuffer& b) const
{
    b << Describe(*this);
}

std::string Key::as_string() const
{
    return Keys::keyNameFromSig(signature, mode);
}
void Key::WriteString(std::ostream& os) const
{
    os << Describe(*this);
}
void Key::WriteString(kit::CoutBuffer& b) const
{
    b << Describe(*this);
}

void PageNum::WriteString(std::ostream& os) const
{
    os << Describe(*this);
}
void PageNum::WriteString(kit::CoutBuffer& b) const
{
    b << Describe(*this);
}

// A click value of n thirty-seconds lasts n * 24 / thirty_seconds_per_quarter clocks, and only
// values with a whole result are allowed. At the usual 8 that is 3 * n, so the full list passes;
// at 9 only 3, 6, 12, 24 and 30 do.
std::vector<int> Timeline::GetAllowedClickValuesAtTickIndex(uint32_t tick) const
{
    static constexpr std::array<int, 15> kNotatedClicks = {1,  2,  3,  4,  6,  7,  8, 12,
                                                           14, 16, 24, 28, 30, 31, 32};

    const auto& meters = meters_.elements();
    // Finds the first meter past the tick, so the one before it is in force, including one that
    // starts exactly there. This needs meters sorted by tick; a tick before the first meter gives
    // an empty list.
    auto after = std::upper_bound(meters.begin(), meters.end(), tick,
                                  [](uint32_t t, const Meter& m) { return t < m.tick; });
    if (after == meters.begin())
        return {};
    const int thirtySeconds = std::prev(after)->thirty_seconds_per_quarter;
    // Guards the remainder below against division by zero.
    if (thirtySeconds == 0)
        return {};

    std::vector<int> allowed;
    for (int value : kNotatedClicks) {
        if (value * 24 % thirtySeconds == 0)
            allowed.push_back(value);
    }
    return allowed;
}

namespace {

template <class Out, class LineEnd>
void WriteTimeline(const Timeline& t, Out& out, int indent, LineEnd lineEnd)
{
    WriteTabs(out, indent);
    out << "Timeline(title=" << t.title << ", start=" << t.start_tick << ", end=" << t.length
        << ", audio_start=" << t.audio_start << ", audio_end=" << t.audio_end << ")";
    lineEnd(out);
    t.GetBarsBeats().WriteStringDetailed(out, indent + 1);
    t.GetTempos().WriteStringDetailed(out, indent + 1);
    t.GetMeters().WriteStringDetailed(out, indent + 1);
    t.GetKeys().WriteStringDetailed(out, indent + 1);
    t.GetPageNums().WriteStringDetailed(out, indent + 1);
}

} // namespace

void Timeline::WriteStringDetailed(std::ostream& os, int indent) const
{
    WriteTimeline(*this, os, indent, [](std::ostream& out) { out << std::endl; });
}

void Timeline::WriteStringDetailed(kit::CoutBuffer& b, int indent) const
{
    WriteTimeline(*this, b, indent, [](kit::CoutBuffer& out) { out << kit::endl; });
}

} // namespace TL

std::string Keys::keyNameFromSig(uint16_t signature, uint16_t mode)
{
    // Ordered from seven flats at index 0 through none at 7 to seven sharps at 14. The minor table
    // holds the relative minor at the same index, such as A beside C.
    static constexpr std::array<const char*, 15> kMajor = {"Cb", "Gb", "Db", "Ab", "Eb", "Bb", "F", "C",
                                                           "G",  "D",  "A",  "E",  "B",  "F#", "C#"};
    static constexpr std::array<const char*, 15> kMinor = {"Ab", "Eb", "Bb", "F",  "C",  "G",  "D", "A",
                                                           "E",  "B",  "F#", "C#", "G#", "D#", "A#"};
    // Restores the sign: 0xFFFD becomes -3 and index 4, which is "Eb" in major and "Cm" in minor.
    const int sharps = static_cast<int16_t>(signature);
    // Keeps the index within the tables; a signature or mode out of range yields an empty name.
    if (sharps < -7 || sharps > 7 || mode > 1)
        return "";
    const size_t index = static_cast<size_t>(sharps + 7);
    return mode == 0 ? std::string(kMajor[index]) : std::string(kMinor[index]) + "m";
}
