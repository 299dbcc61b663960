#include "gallery/Thumbnail.h"

#include "image/PictureFileName.h"

std::unique_ptr<CPicture> LoadGalleryPicture(const std::string& path, ResampleRule rule) {
    // The command line loads any name this way; a name the rule does not
    // know is tried as JPEG, and Load then falls back to the content.
    uint32_t type = PictureFormatForName(path);
    if (type == kFormatNone) type = kFormatJpeg;
    auto picture = std::make_unique<CPicture>(type);
    if (rule == nullptr)
        picture->Load(path.c_str(), type);
    else
        LoadResampled(*picture, path.c_str(), type, rule);
    return picture;
}

bool ThumbnailSize(uint32_t width, uint32_t height, int32_t& newWidth, int32_t& newHeight) {
    const double r = static_cast<double>(width) / height;
    newWidth = r > 1 ? 100 : static_cast<int32_t>(r * 100);
    newHeight = r > 1 ? static_cast<int32_t>(100 / r) : 100;
    return true;
}

std::unique_ptr<CPicture> MakeThumbnail(const std::string& path) {
    return LoadGalleryPicture(path, ThumbnailSize);
}
