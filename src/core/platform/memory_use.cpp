#include "core/platform/memory_use.h"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kvl {

void ReturnLargeBlocksWhenFreed() {
#if defined(__GLIBC__)
    // glibc's own starting size; setting it turns the raising off.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

void ReturnFreeMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

#if defined(__GLIBC__)
namespace {
// glibc's own padding, and the one used meanwhile.
constexpr int kUsualTopPad = 128 * 1024;
constexpr int kLargeTopPad = 2 * 1024 * 1024;
} // namespace

TLargeHeapSteps::TLargeHeapSteps() {
    mallopt(M_TOP_PAD, kLargeTopPad);
}

TLargeHeapSteps::~TLargeHeapSteps() {
    mallopt(M_TOP_PAD, kUsualTopPad);
}
#else
TLargeHeapSteps::TLargeHeapSteps() = default;
TLargeHeapSteps::~TLargeHeapSteps() = default;
#endif

} // namespace kvl
