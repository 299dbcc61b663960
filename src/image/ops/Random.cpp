// SPDX-License-Identifier: MIT
#include "image/ops/Random.h"

#include <cstdint>

namespace {
uint32_t g_state = 1;
}

int PictureRand() {
    g_state = g_state * 214013u + 2531011u;
    // At most 32767, the last index of Noise's table; state 1 yields 41 first.
    return static_cast<int>((g_state >> 16) & 0x7FFF);
}

void PictureSrand(unsigned seed) { g_state = seed; }

// Passing this value to PictureSrand later resumes the sequence here.
unsigned PictureRandState() { return g_state; }
