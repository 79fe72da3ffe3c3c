#pragma once

namespace kit {

// Blocks the calling thread; 0 returns at once.
void Sleep(unsigned milliseconds);

} // namespace kit
