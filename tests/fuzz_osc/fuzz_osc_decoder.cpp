// Decodes arbitrary datagrams and dispatches what decodes; only std::runtime_error may leave the decoder.
#include "vesk_osc/EscapeNonPrintable.h"
#include "vesk_osc/OscCommandProcessor.h"
#include "vesk_osc/OscDecoder.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>

namespace {

// Converts every argument the way the handlers may, and escapes the reports.
class ConvertingHandler : public vesk::osc::OscProcInterface {
public:
    // The three conversions share one try block, so an argument whose toString throws skips its
    // two numeric conversions, and the loop then goes on to the next argument.
    void messageReceived(const vesk::osc::OscMessage& message) override
    {
        for (const auto& argument : message.arguments) {
            try {
                (void)argument->toString();
                (void)argument->toInt32();
                (void)argument->toFloat32();
            } catch (const std::runtime_error&) {
            }
        }
    }
    void reportError(const std::string& message, const std::string& title) override
    {
        (void)vesk::osc::EscapeNonPrintable(title + ": " + message);
    }
};

// One processor serves every input of the run, so whatever it keeps between messages carries over
// from one input to the next.
vesk::osc::OscCommandProcessor processor(std::make_unique<ConvertingHandler>());

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::size_t consumed = 0;
    try {
        const auto message = vesk::osc::DecodeOscMessage(reinterpret_cast<const char*>(data), size, consumed);
        // OSC pads its elements to four bytes, so a decoded message must end on such a boundary
        // and inside the input: 10 bytes consumed of 12 would trap, as 10 % 4 is 2.
        if (consumed > size || consumed % 4 != 0)
            __builtin_trap();
        processor.Process(message);
    } catch (const std::runtime_error& e) {
        (void)vesk::osc::EscapeNonPrintable(e.what());
    }
    return 0;
}
