// Thumbnails of the strip: the file decoded and scaled so that its longer
// side is 100 pixels.
#pragma once

#include <memory>
#include <string>

#include "image/Picture.h"

// Decodes `path` with the type its extension gives (1 for BMP, 3 for JPEG, 4 for PNG)
// and scales it in place. A file that fails to decode gives a picture without
// pixels; a picture whose short side would become 0 keeps its decoded size.
std::unique_ptr<CPicture> MakeThumbnail(const std::string& path);

// Loads a gallery file at full size the way a thumbnail click does, a JPEG
// turned upright by its EXIF orientation.
std::unique_ptr<CPicture> LoadGalleryPicture(const std::string& path);
