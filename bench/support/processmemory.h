#pragma once
// The memory this benchmark's own process takes, from /proc/self (0 where it cannot be read).

namespace bench {

// The resident memory now, in MB, once the allocator has given back what it only keeps for
// later (the buffers of reading a file, say).
double residentMB();

// The peak resident memory in MB since resetPeak(), from VmHWM.
void resetPeak();
double peakMB();

} // namespace bench
