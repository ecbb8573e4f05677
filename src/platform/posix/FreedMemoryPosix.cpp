#include "FreedMemory.h"

#include <malloc.h>

void GiveFreedMemoryBack() {
    ::malloc_trim(0);
}

void ReuseLargeBlocks() {
    // Blocks below this come from the heap and go back to it when freed; the
    // C library would otherwise map each large one afresh until it has seen
    // one freed (a plan of 100,000 steps: some 40,000 first touches, not 25,000).
    ::mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
}
