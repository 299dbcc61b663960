// SPDX-License-Identifier: MIT
// Error handling shared by the PNG reader and writer.
//
// libpng reports a fatal error by calling the error function, which must not
// return. We keep the library's text and jump back to the codec, which then
// hands the text to the picture as its last error. Warnings (chunks the
// library skips) are not reported anywhere.
#pragma once

#include <png.h>

#include "image/Picture.h"

// The error pointer given to png_create_*_struct.
struct PngErrorText {
    char message[CPicture::kLastErrorSize];
};

void PngKeepErrorAndJump(png_structp png, png_const_charp message);
void PngIgnoreWarning(png_structp png, png_const_charp message);
