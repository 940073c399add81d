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

} // namespace kvl
