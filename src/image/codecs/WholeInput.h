// SPDX-License-Identifier: MIT
// For the readers whose libraries take the whole file at once (HEIF, WebP):
// the stream's bytes from where it stands to its end, held in memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "image/ByteStream.h"

// A format's own word on how much of a stream is its file, told from the
// bytes read so far (the same bytes at every call, and more).
class DeclaredExtent {
public:
    struct Answer {
        // complete: the file ends here. Otherwise: read on up to here at
        // most, then ask again (nothing past it can belong to the file).
        uint64_t bytes;
        bool complete;
    };
    virtual ~DeclaredExtent() = default;
    // `limit` is the most anything may hold.
    virtual Answer Follow(const uint8_t* data, size_t size, uint64_t limit) = 0;
};

// Reads the rest of the stream into `bytes`. A file, pipe or device that
// goes on past the picture limit (no picture file of that size is worth
// holding, and a device may never end) is refused with a message in `error`,
// as is an empty one. A stream of unknown size (a pipe) is read no further
// than `extent`, when given, says its file goes.
bool ReadWholeInput(CByteStream& stream, std::vector<uint8_t>& bytes, std::string& error,
                    DeclaredExtent* extent = nullptr);
