#pragma once

#include <string>

namespace gui {

// Texts of the flow-control banner; an empty type clears it.
inline constexpr const char* kStatusVamp = "Vamp";
inline constexpr const char* kStatusRepeat = "Repeat";
inline constexpr const char* kStatusSkip = "Skip";
inline constexpr const char* kStatusCaesura = "Caesura";

// One flow-control status: its type and the pass of a vamp or repeat (0 otherwise).
class StatusFlowControl {
public:
    StatusFlowControl();
    StatusFlowControl(const std::string& type, int count);
    StatusFlowControl(const StatusFlowControl& other);
    // Leaves the source's type empty.
    StatusFlowControl(StatusFlowControl&& other);
    StatusFlowControl& operator=(const StatusFlowControl& other);
    StatusFlowControl& operator=(StatusFlowControl&& other);
    ~StatusFlowControl();

    std::string GetType() const;
    int GetCount() const;

    // Reports the status on the GUI channel from the calling thread.
    void Send() const;

private:
    std::string type_;
    int count_ = 0;
};

} // namespace gui
