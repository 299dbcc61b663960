// SPDX-License-Identifier: MIT
#include "image/PipeStream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

size_t CPipeStream::ReadFile(uint8_t* out, size_t bytes) {
    if (m_file == nullptr) return 0;
    uint8_t scratch[4096];
    size_t total = 0;
    while (total < bytes) {
        uint8_t* target = out != nullptr ? out + total : scratch;
        const size_t want = out != nullptr ? bytes - total : std::min(bytes - total, sizeof scratch);
        const size_t n = std::fread(target, 1, want, m_file);
        if (m_read < kKeptBytes) {
            const size_t keep = std::min(n, kKeptBytes - m_read);
            m_kept.insert(m_kept.end(), target, target + keep);
        }
        m_read += n;
        total += n;
        if (n < want) break;
    }
    return total;
}

size_t CPipeStream::Read(void* buffer, size_t size, size_t count) {
    if (buffer == nullptr || size == 0 || count == 0) return 0;
    if (count > std::numeric_limits<size_t>::max() / size) return 0;
    const size_t bytes = size * count;
    auto* out = static_cast<uint8_t*>(buffer);
    size_t done = 0;
    if (m_pos < m_read) {
        // Only after a seek back, which is allowed while everything is kept.
        done = std::min(bytes, m_read - m_pos);
        std::memcpy(out, m_kept.data() + m_pos, done);
        m_pos += done;
    }
    if (done < bytes) {
        const size_t n = ReadFile(out + done, bytes - done);
        m_pos += n;
        done += n;
    }
    // Like fread: the bytes of a last, partial item are consumed.
    return done / size;
}

bool CPipeStream::Seek(int64_t offset, int origin) {
    int64_t base = 0;
    switch (origin) {
        case SEEK_SET: base = 0; break;
        case SEEK_CUR: base = static_cast<int64_t>(m_pos); break;
        default: return false;  // the end is not known
    }
    if (offset > 0 && base > std::numeric_limits<int64_t>::max() - offset) return false;
    const int64_t target = base + offset;
    if (target < 0) return false;
    const auto wanted = static_cast<uint64_t>(target);
    if (wanted <= m_read) {
        if (wanted < m_pos && m_read > m_kept.size()) return false;  // those bytes are gone
        m_pos = static_cast<size_t>(wanted);
        return true;
    }
    // Forward past what was read: read and drop (a seek past the end fails,
    // unlike a file's, since nothing is there to come back to).
    m_pos = m_read;
    const uint64_t gap = wanted - m_read;
    const size_t n =
        ReadFile(nullptr, static_cast<size_t>(std::min<uint64_t>(gap, std::numeric_limits<size_t>::max())));
    m_pos = m_read;
    return n == gap;
}

bool CPipeStream::Eof() { return m_pos >= m_read && (m_file == nullptr || std::feof(m_file) != 0); }

int CPipeStream::Error() { return m_file == nullptr ? -1 : std::ferror(m_file); }

int CPipeStream::GetC() {
    uint8_t c = 0;
    return Read(&c, 1, 1) == 1 ? c : -1;
}
