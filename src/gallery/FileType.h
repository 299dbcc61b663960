// SPDX-License-Identifier: MIT
// Classifies a picture path by its extension: "JPG", "BMP", "PNG", "HEIC",
// "HEIF", "AVIF", "WEBP" or "ERR".
#pragma once

#include <string>

// The gallery's name for ReadFormatForName(path): "JPG" for JPG and JPEG,
// "BMP", "PNG", "HEIC", "HEIF", "AVIF", "WEBP", and "ERR" for anything
// else. Only names are looked at, never contents.
std::string GetFileType(const std::string& path);
