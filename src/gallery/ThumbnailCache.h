// SPDX-License-Identifier: MIT
// Thumbnails already made, so that a page shown before comes back without
// decoding. An entry is found only while its file is the one it was made
// from: same size, modification and change times and inode; a file
// replaced or rewritten in place is decoded afresh.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "gallery/DesktopThumbnails.h"
#include "image/Picture.h"

using SharedThumbnail = std::shared_ptr<const CPicture>;

class ThumbnailCache {
public:
    // Keeps at most `capacity` thumbnails, dropping the least recently used.
    // With `desktop`, what is not kept is first looked for in the desktop's
    // shared thumbnails, and what is made is filed there.
    explicit ThumbnailCache(size_t capacity, std::unique_ptr<DesktopThumbnails> desktop = nullptr);
    ThumbnailCache(const ThumbnailCache&) = delete;
    ThumbnailCache& operator=(const ThumbnailCache&) = delete;

    // The thumbnail of `path` as the file is now, or null when none is kept.
    SharedThumbnail Find(const std::string& path);
    // Find, or else MakeThumbnail (or the desktop's thumbnail), kept for next time. Never null: a file
    // that fails to decode gives a picture without pixels, as MakeThumbnail
    // does; one that is gone is not kept.
    SharedThumbnail Make(const std::string& path);

    size_t Size() const;

private:
    struct Stamp {
        uint64_t size = 0;
        int64_t modifiedNs = 0;
        int64_t changedNs = 0;
        uint64_t inode = 0;
        bool operator==(const Stamp& o) const {
            return size == o.size && modifiedNs == o.modifiedNs && changedNs == o.changedNs && inode == o.inode;
        }
    };
    struct Entry {
        std::string path;
        Stamp stamp;
        SharedThumbnail thumbnail;
    };
    static bool ReadStamp(const std::string& path, Stamp& stamp);
    SharedThumbnail FindLocked(const std::string& path, const Stamp& stamp);
    void ForgetLocked(const std::string& path);

    const size_t m_capacity;
    const std::unique_ptr<DesktopThumbnails> m_desktop;
    mutable std::mutex m_mutex;
    std::list<Entry> m_entries;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> m_byPath;
};
