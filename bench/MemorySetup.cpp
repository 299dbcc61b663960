// SPDX-License-Identifier: MIT
// The benchmarks run with the same allocator settings as the programs.
#include "posix/MemoryTuning.h"

namespace {
const bool kTuned = (TunePictureMemory(), true);
}
