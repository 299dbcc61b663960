#include "gallery/Thumbnail.h"

#include "gallery/FileType.h"

std::unique_ptr<CPicture> LoadGalleryPicture(const std::string& path) {
    const uint32_t type = GetFileType(path) == "BMP" ? kFormatBmp : kFormatJpeg;
    return std::make_unique<CPicture>(path.c_str(), type);
}

std::unique_ptr<CPicture> MakeThumbnail(const std::string& path) {
    std::unique_ptr<CPicture> picture = LoadGalleryPicture(path);
    if (!picture->IsValid()) return picture;
    const double r = static_cast<double>(picture->GetWidth()) / picture->GetHeight();
    if (r > 1)
        picture->Resample(100, static_cast<int32_t>(100 / r), 1);
    else
        picture->Resample(static_cast<int32_t>(r * 100), 100, 1);
    return picture;
}
