/*
 * Keeps the beat labels in the order of adding beside a map from label to tick, serving access by
 * position and by label.
 */
#include "bar_record.h"

#include <utility>

namespace vesk::qt {

BarRecord::BarRecord(uint32_t firstTick, std::string label)
    : firstTick_(firstTick)
    , label_(std::move(label))
{
}

std::string BarRecord::GetBeatLabel(size_t index) const
{
    return beatLabels_.at(index);
}

uint32_t BarRecord::GetBeatTick(const std::string& label) const
{
    return beatTicks_.at(label);
}

void BarRecord::AddBeat(uint32_t beatNumber, uint32_t tick)
{
    std::string label = std::to_string(beatNumber);
    // Has to come before the move below, which gives the label's content away.
    beatTicks_[label] = tick;
    beatLabels_.push_back(std::move(label));
}

} // namespace vesk::qt
