/*
 * Holds one song's change-log events in a typed sequence per kind and lets callers address them by
 * event code and index. Visit turns the runtime code into the matching sequence, and the add,
 * replace and remove operations all go through it. AddEvent inserts by tick, after events of the
 * same tick. Two sound effect codes share one sequence, so an index within a code is first
 * translated to a position. The displayed caesuras are a filtered copy of the full list and must
 * be updated whenever that list changes.
 */
#include "vesk_core/song_log.h"

#include <algorithm>
#include <stdexcept>
#include <type_traits>

#include "vesk_core/caesura_targets.h"

namespace CL {

namespace {

// A copy of e as Kind: a plain copy when e is a Kind, else built from e's accessors.
template <class Kind>
Kind AsKind(const cmn::VeskEvent& e)
{
    if (const auto* same = dynamic_cast<const Kind*>(&e)) {
        return *same;
    }
    Kind copy;
    // Sfx covers two codes, so a fresh copy must be told which one e has. This assignment replaces
    // the whole object and therefore has to come before the setters.
    if constexpr (std::is_same_v<Kind, Sfx>) {
        copy = Sfx(0, 0, std::string(), SfxProperties{}, e.code() == Sfx::ambient_code);
    }
    copy.set_start(e.start());
    copy.set_end(e.end());
    copy.set_event_id(e.EventId());
    copy.set_value(e.value());
    copy.set_int_value(e.int_value());
    copy.set_float_value(e.float_value());
    copy.set_osc_properties(e.osc_properties());
    copy.set_sfx_properties(e.sfx_properties());
    copy.set_version_target(e.VersionTarget());
    return copy;
}

// Needs events already sorted by abs_time. upper_bound finds the first later event, so equal ticks
// keep their order of insertion: adding tick 20 to 10, 20, 20, 30 puts it at index 3, before 30.
template <class Kind>
void InsertInTickOrder(std::vector<Kind>& events, Kind e)
{
    const auto after =
        std::upper_bound(events.begin(), events.end(), e.abs_time(),
                         [](uint32_t tick, const Kind& other) { return tick < other.abs_time(); });
    events.insert(after, std::move(e));
}

bool IsSfxCode(uint8_t code)
{
    return code == Sfx::evt_code || code == Sfx::ambient_code;
}

std::out_of_range UnknownCode(uint8_t code)
{
    return std::out_of_range("Unknown change-log event code " + std::to_string(code));
}

} // namespace

SongLog::SongLog() = default;

SongLog::SongLog(std::string songNumber)
    : songNumber_(std::move(songNumber))
{
}

const std::string& SongLog::GetSongNumber() const
{
    return songNumber_;
}
uint8_t SongLog::GetAttacca() const
{
    return attacca_;
}
void SongLog::SetAttacca(uint8_t state)
{
    attacca_ = state;
}

const cmn::SequenceTemplate<Vamp>& SongLog::GetVamps() const
{
    return vamps_;
}
const cmn::SequenceTemplate<Repeat>& SongLog::GetRepeats() const
{
    return repeats_;
}
const cmn::SequenceTemplate<Cut>& SongLog::GetCuts() const
{
    return cuts_;
}
const cmn::SequenceTemplate<Transpose>& SongLog::GetTranspositions() const
{
    return transpositions_;
}
const cmn::SequenceTemplate<TempoScale>& SongLog::GetTempoScales() const
{
    return tempoScales_;
}
const cmn::SequenceTemplate<Marker>& SongLog::GetMarkers() const
{
    return markers_;
}
// Changes made through this reference must leave the markers sorted by abs_time, because later
// insertions find their place by binary search.
cmn::SequenceTemplate<Marker>& SongLog::GetMarkers()
{
    return markers_;
}
const cmn::SequenceTemplate<Click>& SongLog::GetClicks() const
{
    return clicks_;
}
const cmn::SequenceTemplate<Fermata>& SongLog::GetFermatas() const
{
    return fermatas_;
}
const cmn::SequenceTemplate<Caesura>& SongLog::GetCaesuras() const
{
    return caesuras_;
}
// Leaves out the caesuras whose version target is the ignored one, so an index into this sequence
// need not match an index used with EventAt or RemoveEvent.
const cmn::SequenceTemplate<Caesura>& SongLog::GetDisplayCaesurasRef() const
{
    return displayCaesuras_;
}
const cmn::SequenceTemplate<Sfx>& SongLog::GetSfxs() const
{
    return sfxs_;
}
const cmn::SequenceTemplate<Osc>& SongLog::GetOscs() const
{
    return oscs_;
}

// A code listed here also needs a case in Visit, since AddEvent checks against this list and then
// relies on Visit to find the sequence.
const std::vector<uint8_t>& SongLog::EventCodes()
{
    static const std::vector<uint8_t> eventCodes = {
        Vamp::evt_code,       Repeat::evt_code, Cut::evt_code,     Transpose::evt_code,
        TempoScale::evt_code, Marker::evt_code, Click::evt_code,   Fermata::evt_code,
        Caesura::evt_code,    Sfx::evt_code,    Sfx::ambient_code, Osc::evt_code};
    return eventCodes;
}

bool SongLog::IsKnownCode(uint8_t code)
{
    const auto& known = EventCodes();
    return std::find(known.begin(), known.end(), code) != known.end();
}

// The callable is instantiated for every sequence type and must return the same type for each of
// them. Both Sfx codes lead to the same sequence, so callers that care about the difference must
// filter by code themselves.
template <class F>
decltype(auto) SongLog::Visit(uint8_t code, F&& f)
{
    switch (code) {
    case Vamp::evt_code:
        return f(vamps_);
    case Repeat::evt_code:
        return f(repeats_);
    case Cut::evt_code:
        return f(cuts_);
    case Transpose::evt_code:
        return f(transpositions_);
    case TempoScale::evt_code:
        return f(tempoScales_);
    case Marker::evt_code:
        return f(markers_);
    case Click::evt_code:
        return f(clicks_);
    case Fermata::evt_code:
        return f(fermatas_);
    case Caesura::evt_code:
        return f(caesuras_);
    case Sfx::evt_code:
    case Sfx::ambient_code:
        return f(sfxs_);
    case Osc::evt_code:
        return f(oscs_);
    default:
        throw UnknownCode(code);
    }
}

template <class F>
decltype(auto) SongLog::Visit(uint8_t code, F&& f) const
{
    // The cast only serves to reuse the switch above; the lambda passes the sequence on as const,
    // so f cannot change it. decltype(auto) keeps a returned reference a reference, which EventAt
    // depends on.
    return const_cast<SongLog*>(this)->Visit(
        code, [&f](const auto& sequence) -> decltype(auto) { return f(sequence); });
}

size_t SongLog::EventCount(uint8_t code) const
{
    if (IsSfxCode(code)) {
        return static_cast<size_t>(
            std::count_if(sfxs_.begin(), sfxs_.end(), [code](const Sfx& sfx) { return sfx.code() == code; }));
    }
    return Visit(code, [](const auto& sequence) { return sequence.size(); });
}

// Translates an index among the events of one code into a position in the stored sequence. The two
// differ only for sound effects: with stored codes evt, ambient, evt, index 1 of evt_code is
// position 2.
size_t SongLog::PositionOf(uint8_t code, size_t index) const
{
    if (!IsSfxCode(code)) {
        if (index >= EventCount(code)) {
            throw std::out_of_range("Event index out of range");
        }
        return index;
    }
    size_t seen = 0;
    for (size_t position = 0; position < sfxs_.size(); ++position) {
        // The code is tested first, so seen advances only on events of the wanted code.
        if (sfxs_[position].code() == code && seen++ == index) {
            return position;
        }
    }
    throw std::out_of_range("Event index out of range");
}

const cmn::VeskEvent& SongLog::EventAt(uint8_t code, size_t index) const
{
    const size_t position = PositionOf(code, index);
    // The spelled-out return type turns each kind into the common base reference. The reference
    // lasts only until the sequence is next changed.
    return Visit(code,
                 [position](const auto& sequence) -> const cmn::VeskEvent& { return sequence[position]; });
}

std::optional<size_t> SongLog::FindEvent(uint8_t code,
                                         const std::function<bool(const cmn::VeskEvent&)>& matches) const
{
    return Visit(code, [code, &matches](const auto& sequence) -> std::optional<size_t> {
        size_t index = 0;
        for (const auto& e : sequence) {
            // Events of the other sound effect code are skipped without counting, so the index
            // returned is the one that EventAt, ReplaceEvent and RemoveEvent expect.
            if (e.code() != code) {
                continue;
            }
            if (matches(e)) {
                return index;
            }
            ++index;
        }
        return std::nullopt;
    });
}

void SongLog::AddEvent(const cmn::VeskEvent& e)
{
    // Checked ahead of Visit so that an unknown code is reported as an invalid argument, not as
    // out of range.
    if (!IsKnownCode(e.code())) {
        throw std::invalid_argument("Unknown change-log event code " + std::to_string(e.code()));
    }
    Visit(e.code(), [&e](auto& sequence) {
        using Kind = typename std::decay_t<decltype(sequence)>::value_type;
        InsertInTickOrder(sequence.elements(), AsKind<Kind>(e));
    });
    // The shown caesuras keep the order of all caesuras, so one insertion keeps them in step.
    if (e.code() == Caesura::evt_code && e.VersionTarget() != GetCaesuraIgnoredVersionTarget()) {
        InsertInTickOrder(displayCaesuras_.elements(), AsKind<Caesura>(e));
    }
}

void SongLog::ReplaceEvent(uint8_t code, size_t index, const cmn::VeskEvent& e)
{
    const size_t position = PositionOf(code, index);
    // Overwriting in place is right only if tick and code stay the same. An event moved from tick
    // 480 to 960, or switched to another code, may belong elsewhere, so it is removed and inserted
    // anew.
    if (EventAt(code, index).abs_time() != e.abs_time() || code != e.code()) {
        RemoveEvent(code, index);
        AddEvent(e);
        return;
    }
    Visit(code, [position, &e](auto& sequence) {
        using Kind = typename std::decay_t<decltype(sequence)>::value_type;
        sequence[position] = AsKind<Kind>(e);
    });
    // The new version target may hide or reveal the caesura even though its tick is unchanged.
    CaesurasChanged(code);
}

void SongLog::RemoveEvent(uint8_t code, size_t index)
{
    const size_t position = PositionOf(code, index);
    Visit(code, [position](auto& sequence) {
        auto& events = sequence.elements();
        // Erases by position, as the index counts only events of this code and could point at the
        // other kind of sound effect.
        events.erase(events.begin() + static_cast<std::ptrdiff_t>(position));
    });
    CaesurasChanged(code);
}

// Visits kind by kind, so events come in stored order within a sequence but not by tick across the
// whole log. Equality relies on this fixed order, and displayCaesuras_ is left out because its
// events are already in caesuras_.
void SongLog::ForEachEvent(const std::function<void(const cmn::VeskEvent&)>& visit) const
{
    const auto visitAll = [&visit](const auto& sequence) {
        for (const auto& e : sequence) {
            visit(e);
        }
    };
    visitAll(vamps_);
    visitAll(repeats_);
    visitAll(cuts_);
    visitAll(transpositions_);
    visitAll(tempoScales_);
    visitAll(markers_);
    visitAll(clicks_);
    visitAll(fermatas_);
    visitAll(caesuras_);
    visitAll(sfxs_);
    visitAll(oscs_);
}

// Must add up the same sequences that ForEachEvent visits.
size_t SongLog::TotalEventCount() const
{
    return vamps_.size() + repeats_.size() + cuts_.size() + transpositions_.size() + tempoScales_.size() +
           markers_.size() + clicks_.size() + fermatas_.size() + caesuras_.size() + sfxs_.size() +
           oscs_.size();
}

// The song number is not compared. Equal totals are checked first because the std::equal call
// below takes no end for the second list and would otherwise read past it.
bool SongLog::operator==(const SongLog& other) const
{
    if (attacca_ != other.attacca_ || TotalEventCount() != other.TotalEventCount()) {
        return false;
    }
    std::vector<const cmn::VeskEvent*> mine;
    std::vector<const cmn::VeskEvent*> theirs;
    ForEachEvent([&mine](const cmn::VeskEvent& e) { mine.push_back(&e); });
    other.ForEachEvent([&theirs](const cmn::VeskEvent& e) { theirs.push_back(&e); });
    return std::equal(mine.begin(), mine.end(), theirs.begin(),
                      [](const cmn::VeskEvent* a, const cmn::VeskEvent* b) { return *a == *b; });
}

void SongLog::CaesurasChanged(uint8_t code)
{
    if (code == Caesura::evt_code) {
        RebuildDisplayCaesuras();
    }
}

void SongLog::RebuildDisplayCaesuras()
{
    const uint32_t ignored = GetCaesuraIgnoredVersionTarget();
    auto& shown = displayCaesuras_.elements();
    shown.clear();
    // Copying in stored order keeps the shown caesuras sorted, as AddEvent needs for its next
    // insertion.
    std::copy_if(caesuras_.begin(), caesuras_.end(), std::back_inserter(shown),
                 [ignored](const Caesura& c) { return c.VersionTarget() != ignored; });
}

} // namespace CL
