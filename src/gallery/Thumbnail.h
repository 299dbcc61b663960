// SPDX-License-Identifier: MIT
// Thumbnails of the strip: the file decoded and scaled so that its longer
// side is 100 pixels.
#pragma once

#include <memory>
#include <string>

#include "image/Picture.h"
#include "image/PictureFit.h"

// The longer side of a thumbnail of the strip, in the window's pixels.
constexpr int32_t kThumbnailSide = 100;

// Decodes `path` with the type its extension gives (1 for BMP, 3 for JPEG, 4 for PNG)
// and scales it in place. A file that fails to decode gives a picture without
// pixels; a picture whose short side would become 0 keeps its decoded size.
std::unique_ptr<CPicture> MakeThumbnail(const std::string& path);

// Loads a gallery file the way a thumbnail click does (a JPEG turned upright
// by its EXIF orientation), at full size or
// resampled by nearest pixel to the size `rule` gives (a JPEG then never
// exists at full size in memory; the picture is the same either way).
std::unique_ptr<CPicture> LoadGalleryPicture(const std::string& path, ResampleRule rule = nullptr);

// The thumbnail's size for a picture of width x height: 100 on the longer side.
bool ThumbnailSize(uint32_t width, uint32_t height, int32_t& newWidth, int32_t& newHeight);
