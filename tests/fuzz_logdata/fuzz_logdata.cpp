#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "vesk_core/logdata_format.h"

// Any bytes either load or are refused with an exception; whatever loads writes back and reads
// back equal.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CL::ChangeLog log;
    try {
        log = CL::logdata::Parse(std::string(data, data + size), "fuzz.logdata");
    } catch (const std::runtime_error&) {
        return 0;
    }
    const std::string written = CL::logdata::Serialize(log);
    if (!(CL::logdata::Parse(written, "written.logdata") == log)) {
        std::abort();
    }
    return 0;
}
