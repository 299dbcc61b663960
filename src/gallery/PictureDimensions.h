// SPDX-License-Identifier: MIT
// A picture file's pixel size read from its header alone, for hints such as
// the strip's tooltips: no pixel is decoded.
#pragma once

#include <cstdint>
#include <string>

// The size the picture shows at: a JPEG's as turned upright by its EXIF
// orientation, a HEIF's as turned by its own boxes. False when the file is
// no BMP, JPEG, PNG, GIF, WebP or HEIF whose header gives a size.
bool ReadPictureDimensions(const std::string& path, uint32_t& width, uint32_t& height);
