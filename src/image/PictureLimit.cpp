// SPDX-License-Identifier: MIT
#include "image/PictureLimit.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "image/Picture.h"

// Works out how many bytes a picture's pixel block takes and refuses one that is over the limit.
// CheckPictureLimit gets the block size from PictureBlockBytes, which rounds the depth up through
// StoredBits, adds the decoder's bytes and compares the sum with PictureMemoryLimit. The
// environment is read again on each check. Sizes that overflow stick at UINT64_MAX, above the 2^60
// bytes that is the highest limit the parser can return.
uint32_t StoredBits(int64_t bpp) {
    if (bpp <= 1) return 1;
    if (bpp <= 4) return 4;
    if (bpp <= 8) return 8;
    return 24;
}

uint64_t PictureMemoryLimit() {
    const char* text = std::getenv("VEXLOR_MAX_PICTURE_MB");
    // strtoull would skip leading spaces and accept a minus sign, wrapping -1 to a huge number, so
    // the first character has to be a digit.
    if (text == nullptr || *text < '0' || *text > '9') return kDefaultPictureLimit;
    char* end = nullptr;
    const unsigned long long mb = std::strtoull(text, &end, 10);
    // Anything beyond 2^40 MiB is no limit at all; keep the product in range.
    if (*end != '\0' || mb == 0 || mb > (uint64_t{1} << 40)) return kDefaultPictureLimit;
    return static_cast<uint64_t>(mb) << 20;
}

uint64_t PictureBlockBytes(int64_t width, int64_t height, int64_t bpp, bool alpha) {
    if (width <= 0 || height <= 0) return 0;
    if (width > (int64_t{1} << 40) || height > (int64_t{1} << 40)) return UINT64_MAX;
    const unsigned __int128 w = static_cast<uint64_t>(width);
    const unsigned __int128 h = static_cast<uint64_t>(height);
    // Rows are padded to whole 32-bit words: 10 pixels at 24 bits are 240 bits, (240 + 31) / 32 =
    // 8 words, so 32 bytes.
    const unsigned __int128 stride = (w * StoredBits(bpp) + 31) / 32 * 4;
    const unsigned __int128 bytes = stride * h + (alpha ? w * h : 0);
    return bytes > UINT64_MAX ? UINT64_MAX : static_cast<uint64_t>(bytes);
}

bool CheckPictureLimit(CPicture& picture, int64_t width, int64_t height, int64_t bpp, bool alpha,
                       uint64_t decoderBytes) {
    const uint64_t block = PictureBlockBytes(width, height, bpp, alpha);
    // Tested by subtraction, since the plain sum could wrap to a small number and pass.
    const uint64_t bytes = block > UINT64_MAX - decoderBytes ? UINT64_MAX : block + decoderBytes;
    const uint64_t limit = PictureMemoryLimit();
    if (bytes <= limit) return true;
    char decoding[64] = "";
    if (decoderBytes > 0) std::snprintf(decoding, sizeof decoding, " with the decoder's own buffers");
    char message[CPicture::kLastErrorSize];
    std::snprintf(message, sizeof message,
                  "picture too large: %" PRId64 " x %" PRId64 " pixels of %u bits%s need %" PRIu64
                  " bytes%s, more than the limit of %" PRIu64 " bytes; set VEXLOR_MAX_PICTURE_MB (in MiB) to raise it",
                  width, height, StoredBits(bpp), alpha ? " with alpha" : "", bytes, decoding, limit);
    picture.SetLastError(message);
    return false;
}
