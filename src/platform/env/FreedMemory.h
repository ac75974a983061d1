#pragma once

namespace platform {

// Hands the free pages of the heap back to the system. The C library keeps what a burst
// of large allocations left free (the pictures of a launch ad and of its fade), for the
// program's later use, and counts it as the program's resident memory until then. Costs
// a walk over the heap: for the end of such a burst, not for every frame. Any thread.
void returnFreedMemory();

}  // namespace platform
