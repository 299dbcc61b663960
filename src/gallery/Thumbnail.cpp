// SPDX-License-Identifier: MIT
#include "gallery/Thumbnail.h"

#include "image/PictureFileName.h"

namespace {

std::unique_ptr<CPicture> LoadAs(const std::string& path, ResampleRule rule, uint32_t draftSide) {
    // The command line loads any name this way; a name the rule does not
    // know is tried as JPEG, and Load then falls back to the content.
    uint32_t type = ReadFormatForName(path);
    if (type == kFormatNone) type = kFormatJpeg;
    // Cameras store a photo as the sensor saw it and record how to turn it;
    // the strip, the editor and the wallpaper show it as it was taken, by
    // what the file's own bytes record (not its name), from a pipe as from a
    // file. The rule sizes the upright picture.
    auto picture = std::make_unique<CPicture>(type);
    LoadUpright(*picture, path.c_str(), type, rule, draftSide);
    return picture;
}

}  // namespace

std::unique_ptr<CPicture> LoadGalleryPicture(const std::string& path, ResampleRule rule) {
    return LoadAs(path, rule, 0);
}

bool ThumbnailSize(uint32_t width, uint32_t height, int32_t& newWidth, int32_t& newHeight) {
    const double r = static_cast<double>(width) / height;
    newWidth = r > 1 ? kThumbnailSide : static_cast<int32_t>(r * kThumbnailSide);
    newHeight = r > 1 ? static_cast<int32_t>(kThumbnailSide / r) : kThumbnailSide;
    return true;
}

std::unique_ptr<CPicture> MakeThumbnail(const std::string& path) {
    // A thumbnail is only looked at: a JPEG is decoded at the smallest DCT
    // scale that still gives 100 pixels on its longer side, some ten times
    // less work for a camera photo.
    return LoadAs(path, ThumbnailSize, kThumbnailSide);
}
