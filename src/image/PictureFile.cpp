// SPDX-License-Identifier: MIT
// CPicture's file side: Load and Save over paths, Decode and Encode over a
// byte stream with the per-format dispatch.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "image/FormatRecognition.h"
#include "image/InputFile.h"
#include "image/Outcome.h"
#include "image/Picture.h"
#include "image/PictureLimit.h"
#include "image/PictureSave.h"
#include "image/codecs/Codecs.h"
#include "posix/AtomicFile.h"
#include "posix/OutputPath.h"

namespace {

const char kUnknownDecode[] = "Decode: Unknown or wrong format";
const char kUnknownEncode[] = "Encode: Unknown format";
// What every writer says of a picture without pixels.
const char kNullImage[] = "null image!!!";

using Reader = bool (*)(CByteStream&, CPicture&);
using Writer = bool (*)(CByteStream&, CPicture&);

// Formats this build has a reader for; the others are recognised by nobody.
Reader ReaderFor(uint32_t type) {
    switch (type) {
        case kFormatBmp: return ReadBmp;
        case kFormatGif: return ReadGif;
        case kFormatJpeg: return ReadJpeg;
        case kFormatPng: return ReadPng;
        case kFormatHeif: return ReadHeif;
        case kFormatWebp: return ReadWebp;
        default: return nullptr;
    }
}

Writer WriterFor(uint32_t type) {
    switch (type) {
        case kFormatBmp: return WriteBmp;
        case kFormatJpeg: return WriteJpeg;
        case kFormatPng: return WritePng;
        default: return nullptr;
    }
}

// Order of the content-recognition fallback. HEIF and WebP are known by
// their first bytes alone: their readers take the whole input, which a
// device that never ends would fill up to the picture limit.
const uint32_t kRecognitionOrder[] = {
    kFormatBmp,  kFormatJpeg, kFormatIco, kFormatGif, kFormatPng, kFormatTiff, kFormatTga, kFormatPcx,
    kFormatWbmp, kFormatWmf,  kFormatJp2, kFormatJpc, kFormatPgx, kFormatPnm,  kFormatRas,
};

}  // namespace

bool CPicture::Load(const char* path, uint32_t type) {
    if (path == nullptr) return false;
    // A pipe, a terminal or a device is read once, front to back, into the
    // reader its first bytes name; see CPipeStream.
    InputFile input;
    std::string error;
    if (!input.Open(path, error)) {
        SetLastError(error.c_str());
        return false;
    }
    return LoadFrom(input.Stream(), type);
}

bool CPicture::LoadFrom(CByteStream& stream, uint32_t type) {
    // Content that names its format goes to that format's reader alone,
    // whatever the file's name says, so that a broken file is described in
    // its own format's words. Asked before any reader has moved the stream.
    const uint32_t recognised = RecogniseFormat(stream);
    if (recognised != kFormatNone) return Decode(stream, recognised);
    const int64_t start = stream.Tell();
    // A stream that cannot seek goes by its content alone: a reader that
    // failed past its first bytes could not hand it on to another.
    if (stream.Size() < 0) type = kFormatNone;

    if (type >= kFormatBmp && type <= kFormatWebp) {
        if (Decode(stream, type)) return true;
        stream.Seek(start, SEEK_SET);
    }
    // The caller's reader failed (or no type was given): go by the content,
    // but keep the caller's reader's message if that fails too.
    char saved[kLastErrorSize];
    std::memcpy(saved, m_info.lastError, sizeof(saved));
    const bool ok = Decode(stream, kFormatNone);
    if (!ok && type != kFormatNone) {
        std::memcpy(m_info.lastError, saved, sizeof(saved));
        m_info.lastError[kLastErrorSize - 1] = '\0';
    }
    return ok;
}

bool CPicture::Decode(CByteStream& stream, uint32_t type) {
    if (type == kFormatNone) {
        // Content that names its format goes to that reader alone, so its
        // message (not "unknown format") is what a failure reports.
        const uint32_t recognised = RecogniseFormat(stream);
        if (recognised != kFormatNone) return Decode(stream, recognised);
        const int64_t position = stream.Tell();
        for (uint32_t candidate : kRecognitionOrder) {
            const Reader read = ReaderFor(candidate);
            if (read == nullptr) continue;
            CPicture attempt;
            attempt.CopyInfo(*this);
            attempt.SetExifOrientation(1);
            attempt.SetSrgbTagged(false);
            if (read(stream, attempt)) {
                *this = std::move(attempt);
                return true;
            }
            if (!stream.Seek(position, SEEK_SET)) break;
        }
        SetLastError(kUnknownDecode);
        return false;
    }

    const Reader read = ReaderFor(type);
    if (read == nullptr) {
        SetLastError(kUnknownDecode);
        return false;
    }
    CPicture attempt;
    attempt.CopyInfo(*this);
    attempt.SetExifOrientation(1);
    attempt.SetSrgbTagged(false);
    if (read(stream, attempt)) {
        *this = std::move(attempt);
        return true;
    }
    SetLastError(attempt.LastError());
    if (type == kFormatGif) SetNumFrames(attempt.GetNumFrames());
    return false;
}

bool CPicture::Encode(CByteStream& stream, uint32_t type) {
    const Writer write = WriterFor(type);
    if (write == nullptr) {
        SetLastError(kUnknownEncode);
        return false;
    }
    // A file stream without a file reports error -1.
    if (stream.Error() < 0) {
        SetLastError("null file handler");
        return false;
    }
    if (!IsValid()) {
        SetLastError(kNullImage);
        return false;
    }
    return write(stream, *this);
}

// Save never destroys the file it replaces, and an interrupted save leaves
// nothing behind: see AtomicFile. Links are followed and only regular files
// are written: see ResolveOutputPath.
bool CPicture::Save(const char* path, uint32_t type) { return SavePicture(*this, path, type).IsApplied(); }

Outcome SavePicture(CPicture& picture, const char* path, uint32_t type) {
    // Every failure leaves its message in the picture's last error too.
    auto fail = [&picture](const std::string& message, int systemError = 0) {
        picture.SetLastError(message.c_str());
        return Outcome::Failed(picture.LastError(), systemError);
    };
    if (path == nullptr || *path == '\0') return fail("Save: no file name");
    if (WriterFor(type) == nullptr) return fail(kUnknownEncode);
    if (!picture.IsValid()) return fail(kNullImage);
    OutputTarget target;
    std::string error;
    int systemError = 0;
    if (!ResolveOutputPath(path, target, error, &systemError)) return fail("Save: " + error, systemError);
    // A file we may not write to stays as it is, as if it could not be
    // opened, even where its folder would let us replace it.
    if (target.exists && access(target.path.c_str(), W_OK) != 0) {
        systemError = errno;
        return fail(std::string("Save: ") + std::strerror(systemError), systemError);
    }
    AtomicFile file;
    if (!file.Open(target, error)) return fail("Save: " + error, file.ErrorNumber());
    bool encoded;
    {
        CFileStream stream(file.File());
        encoded = picture.Encode(stream, type);
    }
    // The writer's message stands and nothing is left.
    if (!encoded) return Outcome::Failed(picture.LastError());
    if (!file.Commit(error)) return fail("Save: " + error, file.ErrorNumber());
    return Outcome::Applied();
}
