// SPDX-License-Identifier: MIT
// The one memory rule for pictures: no pixel block (rows with their padding,
// plus the alpha plane when there is one) may exceed a byte limit, 1 GiB
// unless VEXLOR_MAX_PICTURE_MB says otherwise. Readers and operations ask
// before they allocate, so a small hostile file cannot cost gigabytes.
#pragma once

#include <cstdint>

class CPicture;

constexpr uint64_t kDefaultPictureLimit = uint64_t{1} << 30;

// The limit in bytes: VEXLOR_MAX_PICTURE_MB mebibytes when that is a whole
// number from 1 up, else the default.
uint64_t PictureMemoryLimit();

// The depth a picture asked for with `bpp` bits is stored at: 1, 4, 8 or 24.
uint32_t StoredBits(int64_t bpp);

// Bytes of the rows of a width x height picture at bpp bits (1, 4, 8 or 24)
// plus width x height alpha bytes when `alpha`; saturates instead of
// overflowing, so absurd sizes compare as too large.
uint64_t PictureBlockBytes(int64_t width, int64_t height, int64_t bpp, bool alpha);

// True when such a picture is within the limit. Otherwise leaves a message
// naming the sizes in the picture's last error and returns false. A reader
// whose library holds buffers of its own while it decodes (a whole frame of
// its own layout, say) gives their bytes as `decoderBytes`: the picture and
// those together must fit, so that a small file cannot cost several times
// the limit.
bool CheckPictureLimit(CPicture& picture, int64_t width, int64_t height, int64_t bpp, bool alpha,
                       uint64_t decoderBytes = 0);
