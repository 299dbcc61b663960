// SPDX-License-Identifier: MIT
// A stream over a file that cannot seek: a pipe, standard input, a device.
#pragma once

#include <cstdio>
#include <vector>

#include "image/ByteStream.h"

// Reads the file once, front to back, straight into the reader: nothing of it
// is held but its first bytes (up to kKeptBytes), so that the format can be
// recognised and the readers tried in turn can each start again from the
// beginning. A seek forward reads and drops the bytes in between; a seek back
// is possible only while everything read so far is still kept. Size is
// unknown (-1). The file stays the caller's. Reading only.
class CPipeStream : public CByteStream {
public:
    static constexpr size_t kKeptBytes = 64 * 1024;

    explicit CPipeStream(FILE* file) : m_file(file) {}
    CPipeStream(const CPipeStream&) = delete;
    CPipeStream& operator=(const CPipeStream&) = delete;

    bool Close() override { return true; }
    size_t Read(void* buffer, size_t size, size_t count) override;
    size_t Write(const void*, size_t, size_t) override { return 0; }
    bool Seek(int64_t offset, int origin) override;
    int64_t Tell() override { return static_cast<int64_t>(m_pos); }
    int64_t Size() override { return -1; }
    bool Flush() override { return true; }
    bool Eof() override;
    int Error() override;
    int GetC() override;

private:
    // Reads up to `bytes` at the file's position into `out` (null: dropped),
    // keeping what falls within the first kKeptBytes; the count read.
    size_t ReadFile(uint8_t* out, size_t bytes);

    FILE* m_file;
    std::vector<uint8_t> m_kept;  // the file's first bytes
    size_t m_read = 0;            // bytes taken from the file so far
    size_t m_pos = 0;             // the stream's position; below m_read only within m_kept
};
