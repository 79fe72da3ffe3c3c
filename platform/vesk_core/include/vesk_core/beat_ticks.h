#pragma once

#include <cstdint>
#include <list>

#include "vesk_core/events.h"
#include "vesk_core/sequence.h"
#include "vesk_core/timeline.h"

// A song's bars and beats with every click edit applied: inside each edit the beats fall every
// click interval from the first beat at or after its start; a new beat on a beat of another bar
// starts that bar at 1, and the beats after the edit count on until the next downbeat.
// Click edits with no meter before them or a zero interval are skipped.
TL::TimelineSequence<TL::BarsBeats> ApplyClickEdits(const TL::TimelineSequence<TL::BarsBeats>& barsBeats,
                                                    const cmn::SequenceTemplate<CL::Click>& clicks,
                                                    const TL::TimelineSequence<TL::Meter>& meters,
                                                    uint16_t ticksPerQuarter);

// Every beat tick below songLength, ascending, with click edits applied as ApplyClickEdits does.
std::list<uint32_t> CreateBeatTicks(const TL::TimelineSequence<TL::BarsBeats>& barsBeats,
                                    const cmn::SequenceTemplate<CL::Click>& clicks,
                                    const TL::TimelineSequence<TL::Meter>& meters, uint32_t songLength,
                                    uint16_t ticksPerQuarter);
