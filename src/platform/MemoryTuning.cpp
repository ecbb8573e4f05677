#include "MemoryTuning.h"

#include <malloc.h>

void KeepLargeBuffersApart() {
#ifdef M_MMAP_THRESHOLD
    // Fixing the bar also keeps the library from moving it.
    ::mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}
