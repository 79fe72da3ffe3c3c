#pragma once

#include <cstdint>

namespace CL {

// Caesuras whose version target equals this value are not shown; 0xFFFFFFFF by default.
uint32_t GetCaesuraIgnoredVersionTarget();
// The version target of the open show (0 by default).
void SetCaesuraVersionTarget(uint32_t target);
uint32_t GetCaesuraVersionTarget();
void SetCaesuraIgnoredVersionTargetForTesting(uint32_t ignored);

} // namespace CL
