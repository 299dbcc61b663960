// SPDX-License-Identifier: MIT
#include "image/CodecVersions.h"

#include <cstddef>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first

#include <jpeglib.h>
#include <lcms2.h>
#include <libheif/heif.h>
#include <png.h>
#include <webp/decode.h>

std::string JpegLibraryVersion() {
#ifdef LIBJPEG_TURBO_VERSION_NUMBER
    // The number is major * 1000000 + minor * 1000 + patch.
    const long n = LIBJPEG_TURBO_VERSION_NUMBER;
    char text[32];
    std::snprintf(text, sizeof text, "%ld.%ld.%ld", n / 1000000, n / 1000 % 1000, n % 1000);
    return text;
#else
    return "unknown (not libjpeg-turbo)";
#endif
}

std::string PngLibraryVersion() { return png_get_libpng_ver(nullptr); }

std::string HeifLibraryVersion() { return heif_get_version(); }

namespace {

// Three bytes: major, minor, revision.
std::string PackedVersion(int packed) {
    char text[32];
    std::snprintf(text, sizeof text, "%d.%d.%d", (packed >> 16) & 0xFF, (packed >> 8) & 0xFF, packed & 0xFF);
    return text;
}

}  // namespace

std::string WebpLibraryVersion() { return PackedVersion(WebPGetDecoderVersion()); }

std::string ColourLibraryVersion() {
    // major * 1000 + minor * 10 (2140 for 2.14).
    const int n = cmsGetEncodedCMMversion();
    char text[32];
    std::snprintf(text, sizeof text, "%d.%d", n / 1000, n % 1000 / 10);
    return text;
}
