// SPDX-License-Identifier: MIT
// The thumbnails the desktop's file managers and viewers share: one PNG per
// file under $XDG_CACHE_HOME/thumbnails/ (~/.cache/thumbnails/ by default),
// in a folder per size class (normal 128, large 256, x-large 512, xx-large
// 1024 pixels), named by the MD5 of the file's URI. Each records the URI
// and the file's modification time in whole seconds, and is worth using only
// while both still match. Files that no program could read are recorded as
// small PNGs under fail/<program>-<version>/, so that no one tries again.
//
// The strip reads such a thumbnail instead of decoding a 12 MP photo, and
// shares the ones it makes: written whole (a temporary file renamed into
// place), readable by the user alone (0600 in folders of 0700). Files inside
// the cache itself get none, or a viewer of the cache would fill it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "image/Picture.h"

class DesktopThumbnails {
public:
    // The cache under $XDG_CACHE_HOME, or ~/.cache when that is unset or not
    // absolute; thumbnails at least `side` pixels on the longer side are
    // read, and made ones filed under the class that holds `side`.
    static std::unique_ptr<DesktopThumbnails> FromEnvironment(uint32_t side);
    // The cache in `folder` (the "thumbnails" folder itself).
    DesktopThumbnails(std::string folder, uint32_t side);

    // What names and validates the entry of one file, read before it is
    // decoded: a file changed while it is decoded then gets an entry that is
    // already stale.
    struct Key {
        std::string uri;
        std::string name;  // MD5 of the URI in lower-case hex, plus ".png"
        int64_t modified = 0;  // seconds
        uint64_t size = 0;
    };
    // Null for a file that is gone or lies inside the cache.
    std::optional<Key> KeyOf(const std::string& path) const;

    // The file's thumbnail from the cache, as made (not fitted), from the
    // class that fits or a larger one; a picture without pixels when the
    // file is recorded as unreadable by this version; null when neither.
    std::unique_ptr<CPicture> Find(const Key& key) const;
    // Files a made thumbnail, or records the file as unreadable when the
    // thumbnail has no pixels. False when nothing could be written.
    bool Store(const Key& key, const CPicture& thumbnail) const;

    const std::string& Folder() const { return m_folder; }
    // The folder of the size class made thumbnails go to ("normal", ...).
    const char* ClassFolder() const;
    // "fail/vexlor-<version>".
    static std::string FailFolder();

    // file:// and the absolute path, percent-encoded as RFC 3986 has it:
    // letters, digits, "-._~", the sub-delimiters, ":", "@" and "/" stay.
    static std::string FileUri(const std::string& absolutePath);

private:
    std::string m_folder;  // ends in '/'
    uint32_t m_side;
};

// The shared thumbnail of `path` fitted to the strip's slot as a made one
// would be, or made from the file (and filed) when the cache has none.
// Never null; a file that cannot be read gives a picture without pixels.
std::unique_ptr<CPicture> MakeSharedThumbnail(const DesktopThumbnails& cache, const std::string& path);
