#pragma once

namespace kvl {

// Fixes the size from which the C library takes a block straight from the
// system (and gives it back when freed). Left to itself, glibc raises that
// size after the first large block is freed, and later large blocks then
// stay in the heaps of the threads that made them, unused but resident.
// Called once at start, before other threads run.
void ReturnLargeBlocksWhenFreed();

} // namespace kvl
