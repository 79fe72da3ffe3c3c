#pragma once

#include "vesk_osc/OscParam.h"

#include <memory>
#include <string>
#include <vector>

namespace vesk::osc {

// A decoded OSC message: its address and its arguments in datagram order.
struct OscMessage {
    std::string address;
    std::vector<std::unique_ptr<OscParam>> arguments;
};

} // namespace vesk::osc
