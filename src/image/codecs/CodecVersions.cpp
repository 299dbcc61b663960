// SPDX-License-Identifier: MIT
#include "image/CodecVersions.h"

#include <cstddef>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first

#include <jpeglib.h>
#include <png.h>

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
