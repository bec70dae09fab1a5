#pragma once
// How many processors this process may run on, for choosing a number of
// worker threads.

namespace rotavix {

// The processors in the calling thread's affinity mask, else what the
// standard library reports; at least 1.
unsigned AvailableCores();

}  // namespace rotavix
