/*
 * Filters device hints down to outputs and gives each a one-line display name, falling back to its
 * id.
 */
#include "sfx/output_device_hints.h"

#include <algorithm>

#include "default_entry_name.h"

namespace vesk::audio {

namespace {

std::string DisplayName(const std::string& description)
{
    std::string joined;
    std::size_t lineStart = 0;
    while (lineStart <= description.size()) {
        // Without a further newline, find returns npos, which min turns into the text's end, so
        // the last line is handled like the others.
        const std::size_t lineEnd = std::min(description.find('\n', lineStart), description.size());
        // Empty lines add no separator: "A\n\nB" becomes "A, B".
        if (lineEnd > lineStart) {
            if (!joined.empty())
                joined += ", ";
            joined.append(description, lineStart, lineEnd - lineStart);
        }
        lineStart = lineEnd + 1;
    }
    return joined;
}

// ALSA's "null" device discards what it is given: it is listed on machines without a sound card
// but sounds nowhere.
bool IsOutput(const DeviceHint& hint)
{
    return hint.name && !hint.name->empty() && *hint.name != "null" &&
           (!hint.direction || *hint.direction == "Output");
}

} // namespace

std::vector<AudioDevice> OutputDevicesFromHints(const std::vector<DeviceHint>& hints)
{
    std::vector<AudioDevice> devices;
    for (const DeviceHint& hint : hints) {
        if (!IsOutput(hint))
            continue;
        std::string name = hint.description ? DisplayName(*hint.description) : std::string();
        // Also covers a description made only of newlines. IsOutput has made sure that the name is
        // there.
        if (name.empty())
            name = *hint.name;
        // Tested after the fallback, so an id with this text is caught too.
        if (name == kDefaultEntryName)
            continue;
        devices.push_back(AudioDevice{std::move(name), *hint.name});
    }
    return devices;
}

} // namespace vesk::audio
