// SPDX-License-Identifier: MIT
#include "image/PictureFit.h"

#include <cstdio>
#include <string>
#include <utility>

#include "image/ByteStream.h"
#include "image/ExifOrientation.h"
#include "image/FormatRecognition.h"
#include "image/InputFile.h"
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

bool LoadUprightFrom(CPicture& picture, CByteStream& stream, bool seekable, uint32_t type, ResampleRule rule,
                     uint32_t draftSide) {
    const int64_t start = stream.Tell();
    const uint32_t recognised = RecogniseFormat(stream);
    if (draftSide > 0 && seekable && recognised == kFormatHeif) {
        CPicture attempt;
        attempt.CopyInfo(picture);
        if (ReadHeifDraft(stream, attempt, draftSide)) {
            int32_t newWidth = 0, newHeight = 0;
            if (rule != nullptr && rule(attempt.GetWidth(), attempt.GetHeight(), newWidth, newHeight))
                attempt.Resample(newWidth, newHeight, ResampleMode::kNearest);
            picture = std::move(attempt);
            return true;
        }
        // Found again, in the reader's own words, below.
        if (!stream.Seek(start, SEEK_SET)) return false;
    }
    if (recognised == kFormatJpeg) {
        CPicture attempt;
        attempt.CopyInfo(picture);
        if (ReadJpegUpright(stream, attempt, rule, draftSide)) {
            picture = std::move(attempt);
            return true;
        }
        if (!seekable) {
            picture.SetLastError(attempt.LastError());
            return false;
        }
        // Read again in full below, where a fault is found again in the
        // reader's own words.
        if (!stream.Seek(start, SEEK_SET)) return false;
    }
    if (!picture.LoadFrom(stream, type)) return false;
    if (!AutoOrient(picture, picture.GetExifOrientation())) return false;
    picture.SetExifOrientation(1);
    int32_t newWidth = 0, newHeight = 0;
    if (rule != nullptr && rule(picture.GetWidth(), picture.GetHeight(), newWidth, newHeight))
        picture.Resample(newWidth, newHeight, ResampleMode::kNearest);
    return true;
}

}  // namespace

bool LoadUpright(CPicture& picture, const char* path, uint32_t type, ResampleRule rule, uint32_t draftSide) {
    InputFile input;
    std::string error;
    if (!input.Open(path, error)) {
        picture.SetLastError(error.c_str());
        return false;
    }
    return LoadUprightFrom(picture, input.Stream(), input.Seekable(), type, rule, draftSide);
}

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
