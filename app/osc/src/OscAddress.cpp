/*
 * Splits an OSC address into show, song, event or effect id, and action. After the fixed prefix,
 * parts are read as pairs of keyword and value, and a last part without a value is the action:
 * /vesk/show/a/song/b/go gives show a, song b and action go. A wrong prefix or an unknown keyword
 * throws.
 */
#include "vesk_osc/OscAddress.h"

#include <stdexcept>
#include <string_view>

namespace vesk::osc {

namespace {

constexpr std::string_view Prefix = "/vesk/";

// Takes the next '/'-separated part off `rest`, the way getline with '/' reads it:
// a '/' at the very end leaves nothing behind, so no empty last part follows.
std::string_view TakePart(std::string_view& rest)
{
    std::size_t slash = 0;
    while (slash < rest.size() && rest[slash] != '/')
        ++slash;
    const std::string_view part = rest.substr(0, slash);
    rest = slash == rest.size() ? std::string_view() : rest.substr(slash + 1);
    return part;
}

} // namespace

OscAddress OscAddress::Parse(const std::string& address)
{
    if (address.size() < Prefix.size())
        throw std::runtime_error("OSC command is too short for processing.");
    if (std::string_view(address).substr(0, Prefix.size()) != Prefix)
        throw std::runtime_error("OSC commands to VESK software must start with /vesk/");

    OscAddress result;
    std::string_view rest = std::string_view(address).substr(Prefix.size());
    while (!rest.empty()) {
        const std::string_view part = TakePart(rest);
        // The last part is the action whatever its text, even "show". A trailing slash changes
        // nothing: "go/" also gives go.
        if (rest.empty()) {
            result.action = part;
            break;
        }
        // The value may be empty, as in "show//go". If it ends the address, the loop stops and no
        // action is set.
        const std::string_view value = TakePart(rest);
        if (part == "show") {
            result.show = value;
        } else if (part == "song") {
            result.song = value;
        } else if (part == "event") {
            // Events and effects share the id: when an address names both, the later id wins and
            // both flags stay set.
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
