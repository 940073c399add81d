#pragma once

namespace kvl {

// Fixes the size from which the C library takes a block straight from the
// system (and gives it back when freed). Left to itself, glibc raises that
// size after the first large block is freed, and later large blocks then
// stay in the heaps of the threads that made them, unused but resident.
// Called once at start, before other threads run.
void ReturnLargeBlocksWhenFreed();

// Gives the system back the free memory inside every heap, not only at their
// tops: after a stretch that made and freed much on several threads, before
// one that needs much again.
void ReturnFreeMemory();

// While one lives, the heaps grow, and give memory back, in steps of a few
// MB instead of 128 KB: for a stretch in which many small blocks are made
// and freed on several threads, each growth or giving back being a system
// call and fresh pages to fault in. Up to a step more may stay resident in
// each heap meanwhile; the usual steps come back when it goes. Made and
// destroyed while no other thread allocates.
class TLargeHeapSteps {
public:
    TLargeHeapSteps();
    ~TLargeHeapSteps();
    TLargeHeapSteps(const TLargeHeapSteps&) = delete;
    TLargeHeapSteps& operator=(const TLargeHeapSteps&) = delete;
};

} // namespace kvl
