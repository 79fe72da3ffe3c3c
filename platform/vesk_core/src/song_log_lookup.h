#pragma once

#include <cstddef>

#include "vesk_core/song_log.h"

namespace CL {

// Index of the stored event that e stands for, among the events of e's code: the one with e's id,
// or for an empty id the first equal one. EditorError when there is none or the code is unknown.
size_t FindStoredEvent(const SongLog& log, const cmn::VeskEvent& e);

// Turns the stored event from into to: adds to when from is null, removes from when to is null.
void ApplyEventChange(SongLog& log, const cmn::VeskEvent* from, const cmn::VeskEvent* to);

} // namespace CL
