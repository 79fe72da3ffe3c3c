/*
 * Builds changed copies of stored events and checks where an event may lie. The stored event is
 * never altered, so the editor can compare both versions and record them in its history. Value
 * changes first go through CopyOfKind, which refuses codes that lack the value in question.
 */
#include "event_changes.h"

#include <initializer_list>

#include "editor_refusals.h"

namespace CL::changes {

namespace {

// A copy of stored when its code is one of codes; refused otherwise.
std::shared_ptr<cmn::VeskEvent> CopyOfKind(const cmn::VeskEvent& stored, std::initializer_list<uint8_t> codes)
{
    for (uint8_t code : codes) {
        if (stored.code() == code)
            return CopyVeskEvent(stored);
    }
    throw refusal::NoSuchValue();
}

} // namespace

std::shared_ptr<cmn::VeskEvent> WithStartEnd(const cmn::VeskEvent& stored, uint32_t start, uint32_t end,
                                             bool adjustLeft, bool adjustRight)
{
    auto changed = CopyVeskEvent(stored);
    // With one flag set only that edge moves; with both or neither, both edges do. For a stored
    // 480-960 and arguments 240 and 1200, left alone gives 240-960, right alone 480-1200, and the
    // other two cases 240-1200.
    if (!adjustRight || adjustLeft)
        changed->set_start(start);
    if (!adjustLeft || adjustRight)
        changed->set_end(end);
    return changed;
}

std::shared_ptr<cmn::VeskEvent> WithString(const cmn::VeskEvent& stored, const std::string& value)
{
    auto changed = CopyOfKind(stored, {Marker::evt_code});
    changed->set_value(value);
    return changed;
}

std::shared_ptr<cmn::VeskEvent> WithInt(const cmn::VeskEvent& stored, int value)
{
    auto changed = CopyOfKind(stored, {Vamp::evt_code, Repeat::evt_code, Cut::evt_code, Transpose::evt_code,
                                       Click::evt_code, Fermata::evt_code});
    changed->set_int_value(value);
    return changed;
}

std::shared_ptr<cmn::VeskEvent> WithFloat(const cmn::VeskEvent& stored, double value)
{
    auto changed = CopyOfKind(stored, {TempoScale::evt_code});
    changed->set_float_value(value);
    return changed;
}

std::shared_ptr<cmn::VeskEvent> WithSfx(const cmn::VeskEvent& stored, const SfxProperties& properties)
{
    auto changed = CopyOfKind(stored, {Sfx::evt_code, Sfx::ambient_code});
    changed->set_sfx_properties(properties);
    return changed;
}

std::shared_ptr<cmn::VeskEvent> WithOsc(const cmn::VeskEvent& stored, const OscProperties& properties)
{
    auto changed = CopyOfKind(stored, {Osc::evt_code});
    changed->set_osc_properties(properties);
    return changed;
}

void CheckPlacement(const cmn::VeskEvent& e, const TL::Timeline& song)
{
    const bool paired = e.IsPairedEvent();
    if (paired && e.end() <= e.start())
        throw refusal::EndNotAfterStart();
    // The length is an exclusive limit for starts but an allowed end: in a song of length 1920 a
    // paired event may end at 1920, yet none may start there. For unpaired events the end is
    // ignored.
    if (e.start() < song.start_tick || e.start() >= song.length || (paired && e.end() > song.length))
        throw refusal::OutsideSong();
}

} // namespace CL::changes
