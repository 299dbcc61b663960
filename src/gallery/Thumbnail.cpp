#include "gallery/Thumbnail.h"

#include <sys/stat.h>

#include "image/ExifOrientation.h"
#include "image/PictureFileName.h"

namespace {

constexpr int32_t kThumbnailSide = 100;

std::unique_ptr<CPicture> LoadAs(const std::string& path, ResampleRule rule, uint32_t draftSide) {
    // The command line loads any name this way; a name the rule does not
    // know is tried as JPEG, and Load then falls back to the content.
    uint32_t type = PictureFormatForName(path);
    if (type == kFormatNone) type = kFormatJpeg;
    // A pipe (standard input) can be read once only: whole, recognised by its
    // content. Cameras store a photo as the sensor saw it and record how to
    // turn it; the strip, the editor and the wallpaper show it as it was
    // taken. A turned photo is read whole, turned, then sized: sampling while
    // reading would pick other pixels than sampling the upright picture does.
    struct stat st;
    const bool regular = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    const int orientation = regular && type == kFormatJpeg ? ReadExifOrientation(path) : 1;
    auto picture = std::make_unique<CPicture>(type);
    const bool whole = rule == nullptr || orientation > 1 || !regular;
    if (whole)
        picture->Load(path.c_str(), type);
    else
        LoadResampled(*picture, path.c_str(), type, rule, draftSide);
    if (orientation > 1 && picture->IsValid() && picture->GetType() == kFormatJpeg) AutoOrient(*picture, orientation);
    int32_t w = 0, h = 0;
    if (whole && rule && picture->IsValid() && rule(picture->GetWidth(), picture->GetHeight(), w, h))
        picture->Resample(w, h, ResampleMode::kNearest);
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
