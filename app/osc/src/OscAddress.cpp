#include "vesk_osc/OscAddress.h"

#include <stdexcept>
#include <string_view>
#include <vector>

namespace vesk::osc {

namespace {

constexpr std::string_view Prefix = "/vesk/";

// Splits like repeated getline with '/': a trailing '/' gives no empty last part.
std::vector<std::string_view> SplitParts(std::string_view address)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start < address.size()) {
        const std::size_t slash = address.find('/', start);
        if (slash == std::string_view::npos) {
            parts.push_back(address.substr(start));
            break;
        }
        parts.push_back(address.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

} // namespace

OscAddress OscAddress::Parse(const std::string& address)
{
    if (address.size() < Prefix.size())
        throw std::runtime_error("OSC command is too short for processing.");
    if (std::string_view(address).substr(0, Prefix.size()) != Prefix)
        throw std::runtime_error("OSC commands to VESK software must start with /vesk/");

    OscAddress result;
    const std::vector<std::string_view> parts = SplitParts(address);
    for (std::size_t i = 2; i < parts.size(); i += 2) {
        const std::string_view part = parts[i];
        if (i + 1 == parts.size()) {
            result.action = part;
            break;
        }
        const std::string_view value = parts[i + 1];
        if (part == "show") {
            result.show = value;
        } else if (part == "song") {
            result.song = value;
        } else if (part == "event") {
            result.id = value;
            result.isEvent = true;
        } else if (part == "sfx") {
            result.id = value;
            result.isEffect = true;
        } else {
            throw std::runtime_error("Unknown OSC command part: " + std::string(part));
        }
    }
    return result;
}

} // namespace vesk::osc
