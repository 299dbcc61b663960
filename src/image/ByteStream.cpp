// SPDX-License-Identifier: MIT
#include "image/ByteStream.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

#include <sys/types.h>

// ---- CFileStream -------------------------------------------------------------
//
// Every operation is the matching buffered-file call. Without a file the
// stream answers like an empty, broken one: nothing is read or written, Eof is
// true and Size, Error and GetC give -1.

CFileStream::~CFileStream() { Close(); }

// The previous file is closed or let go before the arguments are checked, so a failed open leaves
// the stream without a file.
bool CFileStream::Open(const char* path, const char* mode) {
    Close();
    if (m_file != nullptr) {
        // A file handed to us by the caller stays theirs; forget it.
        m_file = nullptr;
    }
    if (path == nullptr || mode == nullptr) return false;
    m_file = std::fopen(path, mode);
    m_owned = m_file != nullptr;
    return m_file != nullptr;
}

// A borrowed file stays attached and usable, and the result is then true, as it is with no file at
// all.
bool CFileStream::Close() {
    int result = 0;
    if (m_file != nullptr && m_owned) {
        result = std::fclose(m_file);
        // Cleared even when fclose reports an error, since the handle may not be used after that
        // call.
        m_file = nullptr;
        m_owned = false;
    }
    return result == 0;
}

size_t CFileStream::Read(void* buffer, size_t size, size_t count) {
    if (m_file == nullptr || buffer == nullptr) return 0;
    return std::fread(buffer, size, count, m_file);
}

size_t CFileStream::Write(const void* buffer, size_t size, size_t count) {
    if (m_file == nullptr || buffer == nullptr) return 0;
    return std::fwrite(buffer, size, count, m_file);
}

bool CFileStream::Seek(int64_t offset, int origin) {
    if (m_file == nullptr) return false;
    // Where off_t is narrower than 64 bits, the cast below would otherwise turn a large offset
    // into a different position.
    if (offset > std::numeric_limits<off_t>::max() || offset < std::numeric_limits<off_t>::min()) return false;
    return fseeko(m_file, static_cast<off_t>(offset), origin) == 0;
}

int64_t CFileStream::Tell() {
    if (m_file == nullptr) return 0;
    // A failed ftello comes through as -1, whereas a stream without a file gives 0.
    return static_cast<int64_t>(ftello(m_file));
}

// Measures by seeking to the end and back, so a file that cannot seek, such as a pipe, gives -1.
int64_t CFileStream::Size() {
    if (m_file == nullptr) return -1;
    const off_t position = ftello(m_file);
    if (position < 0) return -1;
    if (fseeko(m_file, 0, SEEK_END) != 0) return -1;
    const off_t size = ftello(m_file);
    fseeko(m_file, position, SEEK_SET);
    return static_cast<int64_t>(size);
}

bool CFileStream::Flush() {
    if (m_file == nullptr) return false;
    return std::fflush(m_file) == 0;
}

// Turns true only after a read has run into the end, while CMemStream reports it as soon as the
// position reaches the size.
bool CFileStream::Eof() {
    if (m_file == nullptr) return true;
    return std::feof(m_file) != 0;
}

int CFileStream::Error() {
    if (m_file == nullptr) return -1;
    return std::ferror(m_file);
}

int CFileStream::GetC() {
    if (m_file == nullptr) return -1;
    const int c = std::fgetc(m_file);
    return c == EOF ? -1 : c;
}

// ---- CMemStream --------------------------------------------------------------
//
// Positions past the end are allowed, as with files: reads there return
// nothing, and a write there fills the gap with zero bytes.

CMemStream::CMemStream(const uint8_t* data, size_t size) {
    if (data != nullptr && size > 0) m_data.assign(data, data + size);
}

size_t CMemStream::Read(void* buffer, size_t size, size_t count) {
    if (buffer == nullptr || size == 0 || count == 0 || m_pos >= m_data.size()) return 0;
    const size_t available = m_data.size() - m_pos;
    // Only whole items are copied: with 10 bytes left, size 4 and count 3 give 2 items, and the
    // position moves by 8, leaving the last 2 bytes unread.
    const size_t items = std::min(count, available / size);
    if (items == 0) return 0;
    std::memcpy(buffer, m_data.data() + m_pos, items * size);
    m_pos += items * size;
    return items;
}

// Writes everything or nothing: on failure it returns 0 with the data and the position unchanged.
size_t CMemStream::Write(const void* buffer, size_t size, size_t count) {
    if (buffer == nullptr || size == 0 || count == 0) return 0;
    // Tested by division, because the product itself could wrap round to a small number.
    if (count > std::numeric_limits<size_t>::max() / size) return 0;
    const size_t bytes = size * count;
    if (m_pos > std::numeric_limits<size_t>::max() - bytes) return 0;
    const size_t end = m_pos + bytes;
    try {
        // Growing also zeroes any gap: with 4 bytes held and the position at 10, writing 2 bytes
        // resizes to 12 and leaves bytes 4 to 9 zero.
        if (end > m_data.size()) m_data.resize(end, 0);
    } catch (const std::bad_alloc&) {
        return 0;
    } catch (const std::length_error&) {
        return 0;
    }
    std::memcpy(m_data.data() + m_pos, buffer, bytes);
    m_pos = end;
    return count;
}

// The position changes only on success. With 100 bytes held, -10 from SEEK_END gives 90.
bool CMemStream::Seek(int64_t offset, int origin) {
    int64_t base = 0;
    switch (origin) {
        case SEEK_SET: base = 0; break;
        case SEEK_CUR: base = static_cast<int64_t>(m_pos); break;
        case SEEK_END: base = static_cast<int64_t>(m_data.size()); break;
        default: return false;
    }
    // The base is never negative, so only a positive offset can overflow the sum.
    if (offset > 0 && base > std::numeric_limits<int64_t>::max() - offset) return false;
    const int64_t target = base + offset;
    if (target < 0) return false;
    m_pos = static_cast<size_t>(target);
    return true;
}

int CMemStream::GetC() {
    if (m_pos >= m_data.size()) return -1;
    // The byte is unsigned, so 0xFF comes back as 255 and cannot be taken for the -1 that marks
    // the end.
    return m_data[m_pos++];
}
