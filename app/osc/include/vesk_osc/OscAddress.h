#pragma once

#include <string>

namespace vesk::osc {

// A parsed "/vesk/" address: optional key-value parts, then the action.
struct OscAddress {
    std::string show;
    std::string song;
    std::string id; // event id or sound-effect id
    std::string action;
    bool isEvent = false;
    bool isEffect = false;

    // Parses "/vesk/[show/<s>/][song/<n>/][event/<id>/][sfx/<id>/]<action>"; throws std::runtime_error.
    static OscAddress Parse(const std::string& address);
};

} // namespace vesk::osc
