#include "engine/core/freed_memory.h"

// Any C library header says which C library this is; only then can the test below see it.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void returnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void keepHeapCompact() {
#if defined(__GLIBC__)
    // Each extra heap kept what its thread once freed: some 25 MB over a level.
    mallopt(M_ARENA_MAX, 1);
    // Fixed, so that freeing a large block does not raise it: pictures and frame-sized
    // buffers then stay out of the heap, where they left holes that were never returned.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

}  // namespace engine
