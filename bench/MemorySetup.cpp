// The benchmarks run with the same allocator settings as the programs.
#include "image/MemoryTuning.h"

namespace {
const bool kTuned = (TunePictureMemory(), true);
}
