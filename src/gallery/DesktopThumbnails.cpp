// SPDX-License-Identifier: MIT
#include "gallery/DesktopThumbnails.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

#include "gallery/Md5.h"
#include "gallery/Thumbnail.h"
#include "image/ByteStream.h"
#include "image/codecs/Codecs.h"

namespace {

struct SizeClass {
    const char* folder;
    uint32_t side;
};
constexpr SizeClass kClasses[] = {{"normal", 128}, {"large", 256}, {"x-large", 512}, {"xx-large", 1024}};
constexpr size_t kClassCount = sizeof kClasses / sizeof kClasses[0];

// The first class whose thumbnails are at least `side` pixels (the largest
// when none is).
size_t ClassIndex(uint32_t side) {
    for (size_t i = 0; i < kClassCount; ++i)
        if (kClasses[i].side >= side) return i;
    return kClassCount - 1;
}

// No thumbnail is larger than the largest class; a file that claims more is
// no thumbnail, and is not decoded.
constexpr uint32_t kMaxThumbnailBytes = 4 * 1024 * 1024;
constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t BigEndian32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           p[3];
}

void PutBigEndian32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// A tEXt chunk: keyword, a zero byte, the text (Latin-1; a URI is ASCII).
void AppendText(std::vector<uint8_t>& out, const std::string& key, const std::string& text) {
    std::vector<uint8_t> chunk = {'t', 'E', 'X', 't'};
    chunk.insert(chunk.end(), key.begin(), key.end());
    chunk.push_back(0);
    chunk.insert(chunk.end(), text.begin(), text.end());
    PutBigEndian32(out, static_cast<uint32_t>(chunk.size() - 4));
    out.insert(out.end(), chunk.begin(), chunk.end());
    PutBigEndian32(out, static_cast<uint32_t>(crc32(0, chunk.data(), static_cast<uInt>(chunk.size()))));
}

// The tEXt chunks of a PNG, wherever they stand; false for no PNG.
struct ThumbnailText {
    std::string uri, modified, size;
};
bool ReadText(const std::vector<uint8_t>& png, ThumbnailText& text) {
    if (png.size() < 8 || std::memcmp(png.data(), kPngSignature, 8) != 0) return false;
    size_t at = 8;
    while (at + 12 <= png.size()) {
        const uint32_t length = BigEndian32(&png[at]);
        if (length > png.size() - at - 12) return false;
        const uint8_t* type = &png[at + 4];
        const char* data = reinterpret_cast<const char*>(&png[at + 8]);
        if (std::memcmp(type, "tEXt", 4) == 0) {
            const std::string_view chunk(data, length);
            const size_t zero = chunk.find('\0');
            if (zero != std::string_view::npos) {
                const std::string_view key = chunk.substr(0, zero), value = chunk.substr(zero + 1);
                if (key == "Thumb::URI") text.uri = value;
                else if (key == "Thumb::MTime") text.modified = value;
                else if (key == "Thumb::Size") text.size = value;
            }
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            return true;
        }
        at += 12 + length;
    }
    return true;
}

// The file whole, when it is a regular file of at most kMaxThumbnailBytes.
// Sized by the file, not the most a thumbnail may be: most lookups find a
// few kilobytes, or nothing.
bool ReadSmallFile(const std::string& path, std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    struct stat st;
    if (::fstat(::fileno(f), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 ||
        static_cast<uint64_t>(st.st_size) > kMaxThumbnailBytes) {
        std::fclose(f);
        return false;
    }
    bytes.resize(static_cast<size_t>(st.st_size));
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    bytes.resize(got);
    return got > 0;
}

// Makes each missing folder of `path` (below `root`, which must exist or be
// made too) with mode 0700.
bool MakePrivateFolders(const std::string& path) {
    std::string made;
    for (size_t at = 1; at <= path.size(); ++at) {
        if (at < path.size() && path[at] != '/') continue;
        made = path.substr(0, at);
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Inside(const std::string& folder, const std::string& path) {
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0;
}

std::string Normal(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (ec) return std::string();
    return absolute.lexically_normal().string();
}

}  // namespace

std::unique_ptr<DesktopThumbnails> DesktopThumbnails::FromEnvironment(uint32_t side) {
    // Relative cache homes are to be ignored, as if unset.
    const char* cacheHome = std::getenv("XDG_CACHE_HOME");
    std::string root;
    if (cacheHome != nullptr && cacheHome[0] == '/') {
        root = cacheHome;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] != '/') return nullptr;
        root = std::string(home) + "/.cache";
    }
    return std::make_unique<DesktopThumbnails>(root + "/thumbnails", side);
}

DesktopThumbnails::DesktopThumbnails(std::string folder, uint32_t side) : m_folder(std::move(folder)), m_side(side) {
    m_folder = Normal(m_folder);
    if (m_folder.empty() || m_folder.back() != '/') m_folder += '/';
}

const char* DesktopThumbnails::ClassFolder() const { return kClasses[ClassIndex(m_side)].folder; }

std::string DesktopThumbnails::FailFolder() { return std::string("fail/vexlor-") + VEXLOR_VERSION; }

std::string DesktopThumbnails::FileUri(const std::string& absolutePath) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const char c : absolutePath) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (std::isalnum(u) && u < 0x80) {
            uri += c;
        } else if (std::strchr("-._~!$&'()*+,;=:@/", c) != nullptr && c != '\0') {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[u >> 4];
            uri += kHex[u & 15];
        }
    }
    return uri;
}

std::optional<DesktopThumbnails::Key> DesktopThumbnails::KeyOf(const std::string& path) const {
    const std::string absolute = Normal(path);
    if (absolute.empty()) return std::nullopt;
    struct stat st;
    if (::stat(absolute.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    // The cache reached through a link is the cache too.
    std::error_code ec;
    const std::string real = std::filesystem::canonical(absolute, ec).string();
    const std::string realFolder =
        std::filesystem::weakly_canonical(m_folder.substr(0, m_folder.size() - 1), ec).string() + "/";
    if (Inside(m_folder, absolute) || (!real.empty() && Inside(realFolder, real))) return std::nullopt;
    Key key;
    key.uri = FileUri(absolute);
    Md5 md5;
    md5.Update(reinterpret_cast<const uint8_t*>(key.uri.data()), key.uri.size());
    key.name = md5.HexDigest() + ".png";
    key.modified = static_cast<int64_t>(st.st_mtim.tv_sec);
    key.size = static_cast<uint64_t>(st.st_size);
    return key;
}

namespace {

// The entry at `path` when it is a PNG made from the file `key` names as it
// is now: same URI, same modification time and, where recorded, size.
bool ValidEntry(const std::string& path, const DesktopThumbnails::Key& key, std::vector<uint8_t>& bytes) {
    ThumbnailText text;
    if (!ReadSmallFile(path, bytes) || !ReadText(bytes, text)) return false;
    if (text.uri != key.uri || text.modified != std::to_string(key.modified)) return false;
    return text.size.empty() || text.size == std::to_string(key.size);
}

}  // namespace

std::unique_ptr<CPicture> DesktopThumbnails::Find(const Key& key) const {
    std::vector<uint8_t> bytes;
    for (size_t i = ClassIndex(m_side); i < kClassCount; ++i) {
        if (!ValidEntry(m_folder + kClasses[i].folder + "/" + key.name, key, bytes)) continue;
        auto picture = std::make_unique<CPicture>(kFormatPng);
        CMemStream stream(bytes.data(), bytes.size());
        if (ReadPng(stream, *picture) && picture->IsValid() && picture->GetWidth() <= kClasses[kClassCount - 1].side &&
            picture->GetHeight() <= kClasses[kClassCount - 1].side)
            return picture;
    }
    if (ValidEntry(m_folder + FailFolder() + "/" + key.name, key, bytes)) return std::make_unique<CPicture>(kFormatPng);
    return nullptr;
}

bool DesktopThumbnails::Store(const Key& key, const CPicture& thumbnail) const {
    const bool failed = !thumbnail.IsValid();
    CPicture picture(kFormatPng);
    if (failed) {
        // A failure is recorded as the smallest picture a PNG holds.
        picture.Create(1, 1, 24, kFormatPng);
    } else {
        picture.Copy(thumbnail);
    }
    CMemStream stream;
    if (!picture.IsValid() || !WritePng(stream, picture)) return false;
    const std::vector<uint8_t>& png = stream.Data();
    // The keys go right after the header (signature and IHDR), where a
    // reader finds them before any pixel.
    constexpr size_t kHeader = 8 + 12 + 13;
    if (png.size() < kHeader) return false;
    std::vector<uint8_t> bytes(png.begin(), png.begin() + kHeader);
    AppendText(bytes, "Thumb::URI", key.uri);
    AppendText(bytes, "Thumb::MTime", std::to_string(key.modified));
    AppendText(bytes, "Thumb::Size", std::to_string(key.size));
    AppendText(bytes, "Software", std::string("Vexlor ") + VEXLOR_VERSION);
    bytes.insert(bytes.end(), png.begin() + kHeader, png.end());

    const std::string folder = m_folder + (failed ? FailFolder() : std::string(ClassFolder()));
    if (!MakePrivateFolders(folder)) return false;
    // Written under a temporary name beside the entry and renamed over it,
    // so that no program reads half a thumbnail. Not synced: it is a cache,
    // and a sync would hold the thumbnail back from the strip.
    std::string temporary = folder + "/.vexlor-XXXXXX";
    const int fd = ::mkstemp(temporary.data());  // mode 0600
    if (fd < 0) return false;
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    const bool ok = ::close(fd) == 0 && written == bytes.size() &&
                    std::rename(temporary.c_str(), (folder + "/" + key.name).c_str()) == 0;
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}

std::unique_ptr<CPicture> MakeSharedThumbnail(const DesktopThumbnails& cache, const std::string& path) {
    const std::optional<DesktopThumbnails::Key> key = cache.KeyOf(path);
    if (key) {
        if (std::unique_ptr<CPicture> found = cache.Find(*key)) {
            // Fitted as the photo would be; the cache's thumbnails stand
            // upright already.
            int32_t width = 0, height = 0;
            if (found->IsValid() && ThumbnailSize(found->GetWidth(), found->GetHeight(), width, height) &&
                width > 0 && height > 0 &&
                (static_cast<uint32_t>(width) != found->GetWidth() ||
                 static_cast<uint32_t>(height) != found->GetHeight()))
                found->Resample(width, height, ResampleMode::kNearest);
            return found;
        }
    }
    std::unique_ptr<CPicture> made = MakeThumbnail(path);
    // A file that could not be opened at all (no permission) is no failure
    // of its contents: it may be readable tomorrow at the same time stamp.
    if (key && (made->IsValid() || ::access(path.c_str(), R_OK) == 0)) cache.Store(*key, *made);
    return made;
}
