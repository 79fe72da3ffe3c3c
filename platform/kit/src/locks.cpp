#include "kit/locks.h"

namespace kit {

LockInterface::~LockInterface() = default;

} // namespace kit
