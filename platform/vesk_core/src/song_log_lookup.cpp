/*
 * Finds the log's own counterpart of a given event and uses it to apply one change, described as a
 * pair of events before and after.
 */
#include "song_log_lookup.h"

#include "editor_refusals.h"

namespace CL {

size_t FindStoredEvent(const SongLog& log, const cmn::VeskEvent& e)
{
    const uint8_t code = e.code();
    if (!SongLog::IsKnownCode(code))
        throw refusal::UnknownKind(code);
    const std::string id = e.EventId();
    const std::optional<size_t> index = log.FindEvent(code, [&](const cmn::VeskEvent& stored) {
        // An id decides alone, even if other fields differ; without one, the first equal event is
        // taken.
        return id.empty() ? stored == e : stored.EventId() == id;
    });
    if (!index)
        throw refusal::NotFound();
    return *index;
}

void ApplyEventChange(SongLog& log, const cmn::VeskEvent* from, const cmn::VeskEvent* to)
{
    // A null from means add and a null to means remove, so at least one must be set.
    if (from == nullptr)
        log.AddEvent(*to);
    else if (to == nullptr)
        log.RemoveEvent(from->code(), FindStoredEvent(log, *from));
    else
        log.ReplaceEvent(from->code(), FindStoredEvent(log, *from), *to);
}

} // namespace CL
