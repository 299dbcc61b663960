// SPDX-License-Identifier: MIT
#include "image/codecs/WholeInput.h"

#include <algorithm>

#include "image/PictureLimit.h"

bool ReadWholeInput(CByteStream& stream, std::vector<uint8_t>& bytes, std::string& error) {
    const uint64_t limit = PictureMemoryLimit();
    const int64_t size = stream.Size();
    const int64_t position = stream.Tell();
    bytes.clear();
    if (size >= 0 && position >= 0 && size >= position) {
        const uint64_t rest = static_cast<uint64_t>(size - position);
        if (rest > limit) {
            error = "the file is larger than the picture limit";
            return false;
        }
        bytes.resize(static_cast<size_t>(rest));
        bytes.resize(stream.Read(bytes.data(), 1, bytes.size()));
    } else {
        // No size known: read in pieces, growing as the data comes.
        constexpr size_t kPiece = size_t{1} << 20;
        for (;;) {
            const size_t have = bytes.size();
            if (have >= limit) {
                error = "the file is larger than the picture limit";
                bytes.clear();
                return false;
            }
            bytes.resize(have + static_cast<size_t>(std::min<uint64_t>(kPiece, limit - have)));
            const size_t got = stream.Read(bytes.data() + have, 1, bytes.size() - have);
            bytes.resize(have + got);
            if (got == 0) break;
        }
    }
    if (bytes.empty()) {
        error = "the file is empty";
        return false;
    }
    return true;
}
