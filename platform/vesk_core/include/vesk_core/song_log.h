#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "vesk_core/events.h"
#include "vesk_core/sequence.h"

namespace CL {

// One song's edits: the attacca state and one tick-ordered sequence per event kind. Equal ticks
// keep their insertion order; a change of one kind never moves events of another kind.
class SongLog {
public:
    SongLog();
    explicit SongLog(std::string songNumber);

    const std::string& GetSongNumber() const;
    // 0 normal, 1 attacca, 2 skip.
    uint8_t GetAttacca() const;
    void SetAttacca(uint8_t state);

    const cmn::SequenceTemplate<Vamp>& GetVamps() const;
    const cmn::SequenceTemplate<Repeat>& GetRepeats() const;
    const cmn::SequenceTemplate<Cut>& GetCuts() const;
    const cmn::SequenceTemplate<Transpose>& GetTranspositions() const;
    const cmn::SequenceTemplate<TempoScale>& GetTempoScales() const;
    const cmn::SequenceTemplate<Marker>& GetMarkers() const;
    cmn::SequenceTemplate<Marker>& GetMarkers();
    const cmn::SequenceTemplate<Click>& GetClicks() const;
    const cmn::SequenceTemplate<Fermata>& GetFermatas() const;
    const cmn::SequenceTemplate<Caesura>& GetCaesuras() const;
    // The caesuras whose version target is not the process's ignored target.
    const cmn::SequenceTemplate<Caesura>& GetDisplayCaesurasRef() const;
    // Sound effects of both codes (81 and 82).
    const cmn::SequenceTemplate<Sfx>& GetSfxs() const;
    const cmn::SequenceTemplate<Osc>& GetOscs() const;

    // Event codes this log stores, ascending.
    static const std::vector<uint8_t>& EventCodes();
    static bool IsKnownCode(uint8_t code);

    // Access by code; an unknown code or index raises std::out_of_range.
    size_t EventCount(uint8_t code) const;
    const cmn::VeskEvent& EventAt(uint8_t code, size_t index) const;
    // The index, as EventAt takes it, of the first event of the code that matches; one pass over
    // the kind's events. An unknown code raises std::out_of_range.
    std::optional<size_t> FindEvent(uint8_t code,
                                    const std::function<bool(const cmn::VeskEvent&)>& matches) const;
    // Inserts a copy after the events at the same tick; std::invalid_argument for an unknown code.
    void AddEvent(const cmn::VeskEvent& e);
    // Replaces the event in place, or re-inserts it when its tick changed.
    void ReplaceEvent(uint8_t code, size_t index, const cmn::VeskEvent& e);
    void RemoveEvent(uint8_t code, size_t index);

    // Every event, kind by kind in ascending code order, each kind in tick order; both
    // sound-effect codes come together, by tick.
    void ForEachEvent(const std::function<void(const cmn::VeskEvent&)>& visit) const;
    size_t TotalEventCount() const;

    // Attacca and events by value; the song number is not compared.
    bool operator==(const SongLog& other) const;

private:
    template <class F>
    decltype(auto) Visit(uint8_t code, F&& f);
    template <class F>
    decltype(auto) Visit(uint8_t code, F&& f) const;
    size_t PositionOf(uint8_t code, size_t index) const;
    void CaesurasChanged(uint8_t code);
    void RebuildDisplayCaesuras();

    std::string songNumber_;
    uint8_t attacca_ = 0;
    EventSequence<Vamp> vamps_;
    EventSequence<Repeat> repeats_;
    EventSequence<Cut> cuts_;
    EventSequence<Transpose> transpositions_;
    EventSequence<TempoScale> tempoScales_;
    EventSequence<Marker> markers_;
    EventSequence<Click> clicks_;
    EventSequence<Fermata> fermatas_;
    EventSequence<Caesura> caesuras_;
    EventSequence<Caesura> displayCaesuras_;
    EventSequence<Sfx> sfxs_;
    EventSequence<Osc> oscs_;
};

} // namespace CL
