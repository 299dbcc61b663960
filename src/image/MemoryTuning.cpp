/*
 * Passes two thresholds to glibc's malloc; with other C libraries it does nothing.
 */
#include "image/MemoryTuning.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void TunePictureMemory() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
#endif
}
