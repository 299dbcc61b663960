// SPDX-License-Identifier: MIT
#include "image/codecs/PngCommon.h"

#include <cstring>

void PngKeepErrorAndJump(png_structp png, png_const_charp message) {
    auto* error = static_cast<PngErrorText*>(png_get_error_ptr(png));
    // A null message becomes an empty text, and a long one is cut to leave room for the terminator
    // set next.
    std::strncpy(error->message, message ? message : "", sizeof error->message - 1);
    error->message[sizeof error->message - 1] = '\0';
    png_longjmp(png, 1);
}

void PngIgnoreWarning(png_structp, png_const_charp) {}
