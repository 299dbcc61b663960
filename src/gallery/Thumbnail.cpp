#include "gallery/Thumbnail.h"

#include "image/ExifOrientation.h"
#include "image/PictureFileName.h"

std::unique_ptr<CPicture> LoadGalleryPicture(const std::string& path) {
    // The command line loads any name this way; a name the rule does not
    // know is tried as JPEG, and Load then falls back to the content.
    uint32_t type = PictureFormatForName(path);
    if (type == kFormatNone) type = kFormatJpeg;
    auto picture = std::make_unique<CPicture>(path.c_str(), type);
    // Cameras store a photo as the sensor saw it and record how to turn it;
    // the strip, the editor and the wallpaper show it as it was taken.
    if (picture->IsValid() && picture->GetType() == kFormatJpeg) AutoOrient(*picture, ReadExifOrientation(path));
    return picture;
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
