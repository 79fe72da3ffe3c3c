#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "vesk_core/events.h"
#include "vesk_core/timeline.h"

// Changed copies of a stored event, and the check of where an event may lie. The kinds without
// the value asked for are refused with CL::EditorError.
namespace CL::changes {

// Only start with adjustLeft alone, only end with adjustRight alone, otherwise both.
// Single-tick kinds keep no end.
std::shared_ptr<cmn::VeskEvent> WithStartEnd(const cmn::VeskEvent& stored, uint32_t start, uint32_t end,
                                             bool adjustLeft, bool adjustRight);
std::shared_ptr<cmn::VeskEvent> WithString(const cmn::VeskEvent& stored, const std::string& value);
std::shared_ptr<cmn::VeskEvent> WithInt(const cmn::VeskEvent& stored, int value);
std::shared_ptr<cmn::VeskEvent> WithFloat(const cmn::VeskEvent& stored, double value);
std::shared_ptr<cmn::VeskEvent> WithSfx(const cmn::VeskEvent& stored, const SfxProperties& properties);
std::shared_ptr<cmn::VeskEvent> WithOsc(const cmn::VeskEvent& stored, const OscProperties& properties);

// A paired event must end after it starts; every event must start inside the song
// [start tick, length) and a paired one end no later than the song.
void CheckPlacement(const cmn::VeskEvent& e, const TL::Timeline& song);

} // namespace CL::changes
