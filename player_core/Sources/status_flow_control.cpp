/*
 * Carries a banner type and a pass count as one value and hands both to the GUI dispatcher when
 * sent.
 */
#include "status_flow_control.h"

#include <utility>

#include "vesk_core/gui_dispatcher.h"

namespace gui {

// Gives an empty type and count 0, the status that clears the banner.
StatusFlowControl::StatusFlowControl() = default;

StatusFlowControl::StatusFlowControl(const std::string& type, int count)
    : type_(type)
    , count_(count)
{
}

StatusFlowControl::StatusFlowControl(const StatusFlowControl& other) = default;

// The exchange guarantees an empty type in the source, where a plain string move would leave it
// unspecified; the source's count is unchanged.
StatusFlowControl::StatusFlowControl(StatusFlowControl&& other)
    : type_(std::exchange(other.type_, std::string()))
    , count_(other.count_)
{
}

StatusFlowControl& StatusFlowControl::operator=(const StatusFlowControl& other) = default;

StatusFlowControl& StatusFlowControl::operator=(StatusFlowControl&& other)
{
    if (this != &other) {
        type_ = std::exchange(other.type_, std::string());
        count_ = other.count_;
    }
    return *this;
}

StatusFlowControl::~StatusFlowControl() = default;

std::string StatusFlowControl::GetType() const
{
    return type_;
}

int StatusFlowControl::GetCount() const
{
    return count_;
}

void StatusFlowControl::Send() const
{
    notify::guiDispatcher.SendStatusFlowControl(type_, count_);
}

} // namespace gui
