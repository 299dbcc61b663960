#include "image/PictureFit.h"

#include <cstdio>

#include "image/ByteStream.h"
#include "image/Picture.h"
#include "image/codecs/Codecs.h"

namespace {

// Load tries the named format's reader first, then every reader in turn;
// for a file that starts like a JPEG and is named as one (or not named) the
// JPEG reader is the one that gives the picture.
bool StartsLikeJpeg(const char* path) {
    FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return false;
    unsigned char magic[2] = {};
    const bool jpeg = std::fread(magic, 1, 2, f) == 2 && magic[0] == 0xFF && magic[1] == 0xD8;
    std::fclose(f);
    return jpeg;
}

}  // namespace

bool LoadResampled(CPicture& picture, const char* path, uint32_t type, ResampleRule rule, uint32_t draftSide) {
    if (path == nullptr) return false;
    if (rule != nullptr && (type == kFormatJpeg || type == kFormatNone) && StartsLikeJpeg(path)) {
        CFileStream stream;
        if (stream.Open(path, "rb")) {
            CPicture attempt;
            attempt.CopyInfo(picture);
            const bool ok = ReadJpegResampled(stream, attempt, rule, draftSide);
            stream.Close();
            if (ok) {
                picture = std::move(attempt);
                return true;
            }
        }
    }
    // Whatever went wrong above is found again, with its own message, here.
    if (!picture.Load(path, type)) return false;
    int32_t newWidth = 0, newHeight = 0;
    if (rule != nullptr && rule(picture.GetWidth(), picture.GetHeight(), newWidth, newHeight))
        picture.Resample(newWidth, newHeight, ResampleMode::kNearest);
    return true;
}
