#include "song_log_lookup.h"

#include "editor_refusals.h"

namespace CL {

size_t FindStoredEvent(const SongLog& log, const cmn::VeskEvent& e)
{
    const uint8_t code = e.code();
    if (!SongLog::IsKnownCode(code))
        throw refusal::UnknownKind(code);
    const std::string id = e.EventId();
    const size_t count = log.EventCount(code);
    for (size_t i = 0; i < count; ++i) {
        const cmn::VeskEvent& stored = log.EventAt(code, i);
        if (id.empty() ? stored == e : stored.EventId() == id)
            return i;
    }
    throw refusal::NotFound();
}

void ApplyEventChange(SongLog& log, const cmn::VeskEvent* from, const cmn::VeskEvent* to)
{
    if (from == nullptr)
        log.AddEvent(*to);
    else if (to == nullptr)
        log.RemoveEvent(from->code(), FindStoredEvent(log, *from));
    else
        log.ReplaceEvent(from->code(), FindStoredEvent(log, *from), *to);
}

} // namespace CL
