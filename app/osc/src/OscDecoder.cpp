/*
 * Decodes one OSC message from a buffer: the address, then the type tags, then one argument for
 * each tag. Each read reports the bytes it used, and the position moves on by that amount before
 * the next. Malformed input throws, so the caller gets a whole message or none.
 */
#include "vesk_osc/OscDecoder.h"

#include "vesk_osc/OscWireReader.h"

#include <stdexcept>
#include <string_view>

namespace vesk::osc {

OscMessage DecodeOscMessage(const char* bytes, std::size_t length, std::size_t& consumed)
{
    OscMessage message;
    std::size_t position = 0;
    std::size_t used = 0;
    message.address = ReadOscString(bytes, length, used);
    position += used;
    if (std::string_view(message.address) == "#bundle")
        throw std::runtime_error("OSC Bundle detected. OSC Bundles unsupported at this time.");

    // A message without a type-tag string has no arguments.
    if (position < length && bytes[position] == ',') {
        const std::string tags = ReadOscString(bytes + position, length - position, used);
        position += used;
        // The tags still hold the leading comma: ",if" announces two arguments. The comma also
        // keeps the size at 1 or more, so the subtraction cannot wrap.
        message.arguments.reserve(tags.size() - 1);
        for (std::size_t i = 1; i < tags.size(); ++i) {
            message.arguments.push_back(
                ReadOscParam(OscParamTypeFromTag(tags[i]), bytes + position, length - position, used));
            position += used;
        }
    }
    // Set only on success. Bytes after the last argument are no error; they begin at this offset.
    consumed = position;
    return message;
}

} // namespace vesk::osc
