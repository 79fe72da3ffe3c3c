#pragma once

namespace startup_bench {

// Milliseconds after the first frame at which the peak resident memory is read.
constexpr int kPeakMemoryAfterFrameMs = 3000;

// This process's peak resident memory so far (VmHWM) in kilobytes; -1 when unknown.
long PeakResidentKb();

// Prints "peak-rss-kb" with PeakResidentKb() on standard output.
void PrintPeakResident();

} // namespace startup_bench
