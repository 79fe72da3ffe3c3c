#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace vesk::qt {

// One bar of a song's bar-and-beat index: its label, its first tick and the tick of each of its
// beats by beat label (the beat number in decimal, "1" for the bar's first beat). A plain value,
// copied freely; a default record stands for the beats before a song's first bar line.
class BarRecord {
public:
    BarRecord() = default;
    BarRecord(uint32_t firstTick, std::string label);

    uint32_t GetFirstTick() const { return firstTick_; }
    std::string GetLabel() const { return label_; }
    size_t GetBeatCount() const { return beatLabels_.size(); }
    // Throws std::out_of_range when index is not below GetBeatCount().
    std::string GetBeatLabel(size_t index) const;
    // Throws std::out_of_range when the bar holds no beat with that label.
    uint32_t GetBeatTick(const std::string& label) const;

    // Appends the beat's label; a label the bar already holds is appended again and its tick
    // replaced.
    void AddBeat(uint32_t beatNumber, uint32_t tick);

private:
    uint32_t firstTick_ = 0;
    std::string label_ = "Unk";
    std::vector<std::string> beatLabels_;
    std::unordered_map<std::string, uint32_t> beatTicks_;
};

} // namespace vesk::qt
