// SPDX-License-Identifier: MIT
// Where nearest-pixel resampling reads: shared by Resample and by the
// decoders that resample while they read, which must pick the very same
// source pixels.
#pragma once

#include <cstdint>
#include <vector>

namespace sampling {

// width ÷ newWidth, rounded to single precision. The quotient is formed in
// double first so that sizes beyond 2^24 are not rounded before dividing.
inline float ScaleOf(uint32_t size, int32_t newSize) {
    volatile float q = static_cast<float>(static_cast<double>(size) / static_cast<double>(newSize));
    return q;
}

// The source position sampled by destination position i: the product
// i × scale rounded to single precision, then truncated toward zero.
inline int64_t SamplePos(int64_t i, float scale) {
    volatile float product = static_cast<float>(static_cast<double>(i) * static_cast<double>(scale));
    return static_cast<int64_t>(product);
}

// Sample positions for every destination column (or row); false when any of
// them falls outside the source, where the outside-the-picture read rule
// applies instead of a plain row read.
inline bool SampleTable(uint32_t dstLen, uint32_t srcLen, float scale, std::vector<uint32_t>& out) {
    out.resize(dstLen);
    bool inside = true;
    for (uint32_t i = 0; i < dstLen; ++i) {
        const int64_t p = SamplePos(i, scale);
        if (p < 0 || p >= static_cast<int64_t>(srcLen)) {
            inside = false;
            out[i] = 0;
        } else {
            out[i] = static_cast<uint32_t>(p);
        }
    }
    return inside;
}

}  // namespace sampling
