// SPDX-License-Identifier: MIT
// A picture file opened for reading, whatever it is: a regular file, or a
// pipe, standard input or a device that can only be read once.
#pragma once

#include <memory>
#include <string>

#include "image/ByteStream.h"
#include "image/PipeStream.h"

class InputFile {
public:
    // Opens `path` once. False with the system's reason in `error` when it
    // cannot be opened or is a folder.
    bool Open(const char* path, std::string& error);
    // A regular file reads through its file stream, anything else through a
    // CPipeStream (which cannot seek freely and has no size).
    CByteStream& Stream() { return m_pipe ? static_cast<CByteStream&>(*m_pipe) : m_file; }
    bool Seekable() const { return !m_pipe; }

private:
    CFileStream m_file;
    std::unique_ptr<CPipeStream> m_pipe;
};
