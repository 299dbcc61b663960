// SPDX-License-Identifier: MIT
// Shared by the fuzz targets that work on decoded pictures: a small memory
// limit, set before the first input (so hostile sizes are refused quickly
// instead of exhausting the fuzzer), and a decode that keeps pictures small
// enough to run every operation on. Include it in one file per target.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "LibraryLeaks.h"
#include "image/ByteStream.h"
#include "image/Picture.h"

// 16 MB per picture: plenty for every picture kind, small for ASan. A run
// that watches what the decoding libraries hold beside the picture (under
// -rss_limit_mb) sets VEXLOR_FUZZ_REAL_LIMIT=1 and keeps the program's own
// limit: a small limit would refuse the very sizes whose cost it looks for.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* real = std::getenv("VEXLOR_FUZZ_REAL_LIMIT");
    if (real == nullptr || real[0] != '1') setenv("VEXLOR_MAX_PICTURE_MB", "16", 1);
    return 0;
}

// Decodes by content. A picture beyond `maxSide` either way is cut to its
// bottom-left maxSide x maxSide corner, so operations stay fast.
inline bool DecodeSmall(const uint8_t* data, size_t size, CPicture& picture, uint32_t maxSide = 48) {
    CMemStream stream(data, size);
    if (!picture.Decode(stream, 0)) return false;
    if (picture.GetWidth() > maxSide || picture.GetHeight() > maxSide) {
        const int32_t h = static_cast<int32_t>(picture.GetHeight());
        if (!picture.Crop(0, h - static_cast<int32_t>(maxSide), static_cast<int32_t>(maxSide), h)) return false;
    }
    return picture.IsValid();
}
