#pragma once

// Unsigned integer types under the names that the editing controllers' signal and slot
// signatures use; both are built-in meta types, so they travel in signals as they are.

#include <cstdint>

using UInt8 = uint8_t;
using UInt32 = uint32_t;
