// CPicture's file side: Load and Save over paths, Decode and Encode over a
// byte stream with the per-format dispatch.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "image/Picture.h"
#include "image/codecs/Codecs.h"

namespace {

const char kUnknownDecode[] = "Decode: Unknown or wrong format";
const char kUnknownEncode[] = "Encode: Unknown format";
const char kWriteFailed[] = "Save: can't write the file";

using Reader = bool (*)(CByteStream&, CPicture&);
using Writer = bool (*)(CByteStream&, CPicture&);

// Formats this build has a reader for; the others are recognised by nobody.
Reader ReaderFor(uint32_t type) {
    switch (type) {
    case kFormatBmp: return ReadBmp;
    case kFormatGif: return ReadGif;
    case kFormatJpeg: return ReadJpeg;
    case kFormatPng: return ReadPng;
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

// Order of the content-recognition fallback.
const uint32_t kRecognitionOrder[] = {
    kFormatBmp, kFormatJpeg, kFormatIco, kFormatGif, kFormatPng, kFormatTiff, kFormatTga,
    kFormatPcx, kFormatWbmp, kFormatWmf, kFormatJp2, kFormatJpc, kFormatPgx, kFormatPnm,
    kFormatRas,
};

std::string DirectoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

mode_t CurrentUmask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

}  // namespace

bool CPicture::Load(const char* path, uint32_t type) {
    if (path == nullptr) return false;
    if (type >= 1 && type <= 15) {
        CFileStream stream;
        if (!stream.Open(path, "rb")) return false;
        const bool ok = Decode(stream, type);
        stream.Close();
        if (ok) return true;
    }

    // The caller's reader failed (or no type was given): try every reader,
    // but keep the caller's reader's message if none of them succeeds.
    char saved[kLastErrorSize];
    std::memcpy(saved, m_info.lastError, sizeof(saved));
    CFileStream stream;
    if (!stream.Open(path, "rb")) return false;
    const bool ok = Decode(stream, kFormatNone);
    stream.Close();
    if (!ok && type != kFormatNone) {
        std::memcpy(m_info.lastError, saved, sizeof(saved));
        m_info.lastError[kLastErrorSize - 1] = '\0';
    }
    return ok;
}

bool CPicture::Decode(CByteStream& stream, uint32_t type) {
    if (type == kFormatNone) {
        const int64_t position = stream.Tell();
        for (uint32_t candidate : kRecognitionOrder) {
            const Reader read = ReaderFor(candidate);
            if (read == nullptr) continue;
            CPicture attempt;
            attempt.CopyInfo(*this);
            if (read(stream, attempt)) {
                Transfer(attempt);
                return true;
            }
            stream.Seek(position, SEEK_SET);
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
    if (read(stream, attempt)) {
        Transfer(attempt);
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
        SetLastError("null image!!!");
        return false;
    }
    return write(stream, *this);
}

// Save never destroys the file it replaces: the picture is written to a new
// file next to the target and renamed over it only once it is complete, so a
// failed save leaves the target as it was and no partial file behind.
bool CPicture::Save(const char* path, uint32_t type) {
    if (path == nullptr || *path == '\0') return false;

    std::string target = path;
    struct stat st;
    bool exists = false;
    if (lstat(path, &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            // Replace the file the link points to, not the link.
            char* real = realpath(path, nullptr);
            if (real != nullptr) {
                target = real;
                std::free(real);
                exists = stat(target.c_str(), &st) == 0;
            }
        } else {
            exists = true;
        }
    }

    if (exists && !S_ISREG(st.st_mode)) {
        // A device or pipe cannot be replaced; write to it directly.
        CFileStream stream;
        if (!stream.Open(path, "wb")) return false;
        const bool ok = Encode(stream, type) && stream.Flush();
        return stream.Close() && ok;
    }
    // A target we may not write to stays as it is, as if it could not be opened.
    if (exists && access(target.c_str(), W_OK) != 0) return false;

    // Keep the temporary name short enough for any file system.
    std::string base = BaseNameOf(target);
    if (base.size() > 200) base.resize(200);
    std::string temp = DirectoryOf(target) + "/." + base + ".XXXXXX";
    const int fd = mkstemp(&temp[0]);
    if (fd < 0) return false;

    // A new file gets the mode any new file would get; a replaced one keeps
    // its mode and owner.
    if (exists) {
        fchmod(fd, st.st_mode & 0777);
        if (fchown(fd, st.st_uid, st.st_gid) != 0) {
            // Only the superuser may give a file away; the file stays ours.
        }
    } else {
        fchmod(fd, 0666 & ~CurrentUmask());
    }

    FILE* file = fdopen(fd, "wb");
    if (file == nullptr) {
        close(fd);
        unlink(temp.c_str());
        return false;
    }
    bool encoded;
    bool written;
    {
        CFileStream stream(file);
        encoded = Encode(stream, type);
        written = encoded && stream.Flush() && fsync(fd) == 0;
    }
    const bool closed = std::fclose(file) == 0;
    if (!encoded) {
        unlink(temp.c_str());
        return false;
    }
    if (!written || !closed || std::rename(temp.c_str(), target.c_str()) != 0) {
        unlink(temp.c_str());
        SetLastError(kWriteFailed);
        return false;
    }
    return true;
}
