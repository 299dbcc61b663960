// SPDX-License-Identifier: MIT
// The one rule that ties a file name to the picture format it is written
// in and listed as: the gallery, the editor's export and the command line
// all ask here.
#pragma once

#include <cstdint>
#include <string_view>

// The format a path's extension names: kFormatJpeg for JPG and JPEG,
// kFormatBmp for BMP, kFormatPng for PNG, in any letter case; kFormatNone
// for anything else. The extension is the text after the last "." of the
// whole path, or the whole path when it has no dot. Only the name is looked
// at, never the file.
uint32_t PictureFormatForName(std::string_view path);

// The format a path's extension names among those read but never written:
// kFormatHeif for HEIC, HEIF and AVIF, kFormatWebp for WEBP; otherwise as
// PictureFormatForName. The strip lists these names and loads try this
// reader first (the content decides in the end).
uint32_t ReadFormatForName(std::string_view path);

// The usual extension of a format the rule above knows ("jpg", "bmp",
// "png"), or an empty text for any other format.
const char* ExtensionForFormat(uint32_t format);
