#pragma once

#include <string>

namespace CL {

// What an OSC cue sends: the message text and the id of its network destination.
class OscProperties {
public:
    OscProperties();
    OscProperties(std::string message, std::string networkId);

    const std::string& Message() const;
    const std::string& NetworkId() const;

    bool operator==(const OscProperties& other) const;

private:
    std::string message_;
    std::string networkId_;
};

// The sound effect a sound-effect event plays.
struct SfxProperties {
    std::string name;

    bool operator==(const SfxProperties& other) const = default;
};

} // namespace CL
