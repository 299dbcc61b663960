// SPDX-License-Identifier: MIT
#include "gallery/ThumbnailCache.h"

#include <sys/stat.h>

#include <utility>

#include "gallery/Thumbnail.h"

ThumbnailCache::ThumbnailCache(size_t capacity, std::unique_ptr<DesktopThumbnails> desktop)
    : m_capacity(capacity > 0 ? capacity : 1), m_desktop(std::move(desktop)) {}

bool ThumbnailCache::ReadStamp(const std::string& path, Stamp& stamp) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return false;
    stamp.size = static_cast<uint64_t>(st.st_size);
    stamp.modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    // The change time cannot be set back by a copy that keeps times, and the
    // inode tells a file renamed over the old one.
    stamp.changedNs = static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    stamp.inode = static_cast<uint64_t>(st.st_ino);
    return true;
}

SharedThumbnail ThumbnailCache::FindLocked(const std::string& path, const Stamp& stamp) {
    const auto found = m_byPath.find(path);
    if (found == m_byPath.end()) return nullptr;
    const auto entry = found->second;
    if (!(entry->stamp == stamp)) {
        // The file has changed: what was made from it is of no use any more.
        ForgetLocked(path);
        return nullptr;
    }
    m_entries.splice(m_entries.begin(), m_entries, entry);
    return entry->thumbnail;
}

void ThumbnailCache::ForgetLocked(const std::string& path) {
    const auto found = m_byPath.find(path);
    if (found == m_byPath.end()) return;
    m_entries.erase(found->second);
    m_byPath.erase(found);
}

SharedThumbnail ThumbnailCache::Find(const std::string& path) {
    Stamp stamp;
    const bool exists = ReadStamp(path, stamp);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!exists) {
        ForgetLocked(path);
        return nullptr;
    }
    return FindLocked(path, stamp);
}

SharedThumbnail ThumbnailCache::Make(const std::string& path) {
    // Stamped before decoding: a file rewritten meanwhile is stamped anew by
    // then, so the next look misses and decodes it again.
    Stamp stamp;
    const bool exists = ReadStamp(path, stamp);
    if (exists) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (SharedThumbnail kept = FindLocked(path, stamp)) return kept;
    }
    SharedThumbnail made = m_desktop ? MakeSharedThumbnail(*m_desktop, path) : MakeThumbnail(path);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!exists) {
        ForgetLocked(path);
        return made;
    }
    // Another worker may have made it meanwhile: everyone shares the first.
    if (SharedThumbnail kept = FindLocked(path, stamp)) return kept;
    m_entries.push_front(Entry{path, stamp, made});
    m_byPath[path] = m_entries.begin();
    while (m_entries.size() > m_capacity) {
        m_byPath.erase(m_entries.back().path);
        m_entries.pop_back();
    }
    return made;
}

size_t ThumbnailCache::Size() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries.size();
}
