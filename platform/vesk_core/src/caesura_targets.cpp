/*
 * Holds the process-wide caesura version target and the ignored target in two separate atomics, so
 * threads can read or set either one without a lock.
 */
#include "vesk_core/caesura_targets.h"

#include <atomic>

namespace CL {

namespace {
std::atomic<uint32_t> caesuraVersionTarget{0};
// Differs from the initial version target, 0.
std::atomic<uint32_t> caesuraIgnoredVersionTarget{0xFFFFFFFFu};
} // namespace

uint32_t GetCaesuraIgnoredVersionTarget()
{
    return caesuraIgnoredVersionTarget.load();
}

void SetCaesuraVersionTarget(uint32_t target)
{
    caesuraVersionTarget.store(target);
}

uint32_t GetCaesuraVersionTarget()
{
    return caesuraVersionTarget.load();
}

void SetCaesuraIgnoredVersionTargetForTesting(uint32_t ignored)
{
    caesuraIgnoredVersionTarget.store(ignored);
}

} // namespace CL
