// SPDX-License-Identifier: MIT
#include "image/FormatRecognition.h"

#include <cstdio>
#include <cstring>

#include "image/PictureTypes.h"

namespace {

// The major brands of the HEIF files phones and the web write: HEVC-coded
// (HEIC) and AV1-coded (AVIF) pictures and sequences, and the generic image
// brands they may open with.
bool IsHeifBrand(const uint8_t* brand) {
    static const char kBrands[][5] = {"heic", "heix", "heim", "heis", "hevc", "hevx", "hevm", "hevs",
                                      "mif1", "msf1", "avif", "avis"};
    for (const char* known : kBrands)
        if (std::memcmp(brand, known, 4) == 0) return true;
    return false;
}

}  // namespace

uint32_t RecogniseFormat(CByteStream& stream) {
    const int64_t position = stream.Tell();
    uint8_t head[12] = {};
    const size_t n = stream.Read(head, 1, sizeof head);
    if (!stream.Seek(position, SEEK_SET)) return kFormatNone;
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (n >= 2 && head[0] == 'B' && head[1] == 'M') return kFormatBmp;
    if (n >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) return kFormatJpeg;
    if (n >= 4 && std::memcmp(head, "GIF8", 4) == 0) return kFormatGif;
    if (n >= 8 && std::memcmp(head, kPng, 8) == 0) return kFormatPng;
    if (n >= 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WEBP", 4) == 0) return kFormatWebp;
    if (n >= 12 && std::memcmp(head + 4, "ftyp", 4) == 0 && IsHeifBrand(head + 8)) return kFormatHeif;
    return kFormatNone;
}
