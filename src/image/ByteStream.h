// SPDX-License-Identifier: MIT
// Byte streams the readers and writers work on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

class CByteStream {
public:
    virtual ~CByteStream() = default;
    virtual bool Close() = 0;
    // Reads up to `count` items of `size` bytes; returns the number of whole items read.
    virtual size_t Read(void* buffer, size_t size, size_t count) = 0;
    virtual size_t Write(const void* buffer, size_t size, size_t count) = 0;
    // origin is SEEK_SET, SEEK_CUR or SEEK_END.
    virtual bool Seek(int64_t offset, int origin) = 0;
    virtual int64_t Tell() = 0;
    virtual int64_t Size() = 0;
    virtual bool Flush() = 0;
    virtual bool Eof() = 0;
    virtual int Error() = 0;
    virtual bool PutC(uint8_t c) { return Write(&c, 1, 1) == 1; }
    // The next byte, or -1 at the end.
    virtual int GetC() = 0;
};

// A stream over a buffered C file. It closes the file on destruction only
// when it opened it itself.
class CFileStream : public CByteStream {
public:
    explicit CFileStream(FILE* file = nullptr) : m_file(file) {}
    ~CFileStream() override;
    CFileStream(const CFileStream&) = delete;
    CFileStream& operator=(const CFileStream&) = delete;

    // Opens `path` with fopen's `mode`; the stream then owns the file.
    bool Open(const char* path, const char* mode);

    bool Close() override;
    size_t Read(void* buffer, size_t size, size_t count) override;
    size_t Write(const void* buffer, size_t size, size_t count) override;
    bool Seek(int64_t offset, int origin) override;
    int64_t Tell() override;
    int64_t Size() override;
    bool Flush() override;
    bool Eof() override;
    int Error() override;
    int GetC() override;

    FILE* File() const { return m_file; }

private:
    FILE* m_file = nullptr;
    bool m_owned = false;
};

// A stream over a memory block: reads from given bytes, or collects written
// bytes in a growing buffer. Used by the fuzzers and tests, which decode from
// memory without touching the file system.
class CMemStream : public CByteStream {
public:
    CMemStream() = default;                        // empty, writable
    CMemStream(const uint8_t* data, size_t size);  // reads a copy of data

    bool Close() override { return true; }
    size_t Read(void* buffer, size_t size, size_t count) override;
    size_t Write(const void* buffer, size_t size, size_t count) override;
    bool Seek(int64_t offset, int origin) override;
    int64_t Tell() override { return static_cast<int64_t>(m_pos); }
    int64_t Size() override { return static_cast<int64_t>(m_data.size()); }
    bool Flush() override { return true; }
    bool Eof() override { return m_pos >= m_data.size(); }
    int Error() override { return 0; }
    int GetC() override;

    const std::vector<uint8_t>& Data() const { return m_data; }

private:
    std::vector<uint8_t> m_data;
    size_t m_pos = 0;
};
