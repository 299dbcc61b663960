// SPDX-License-Identifier: MIT
#include "image/codecs/WholeInput.h"

#include <algorithm>

#include "image/PictureLimit.h"

namespace {

// Gathers what is left of a stream into one vector. With size and position known it allocates once
// and reads once; otherwise it grows piece by piece, asking the extent before each read how far to
// go. Both ways refuse more than the picture limit, and both end at the same check for emptiness.
const char kTooLarge[] = "the file is larger than the picture limit";

}  // namespace

bool ReadWholeInput(CByteStream& stream, std::vector<uint8_t>& bytes, std::string& error, DeclaredExtent* extent) {
    const uint64_t limit = PictureMemoryLimit();
    const int64_t size = stream.Size();
    const int64_t position = stream.Tell();
    bytes.clear();
    if (size >= 0 && position >= 0 && size >= position) {
        const uint64_t rest = static_cast<uint64_t>(size - position);
        if (rest > limit) {
            error = kTooLarge;
            return false;
        }
        bytes.resize(static_cast<size_t>(rest));
        // Shrinks to the count really read, so a short read leaves no zero-filled tail.
        bytes.resize(stream.Read(bytes.data(), 1, bytes.size()));
    } else {
        // No size known: read in pieces, growing as the data comes, and no
        // further than the file's own structure says it goes.
        constexpr size_t kPiece = size_t{1} << 20;
        for (;;) {
            const DeclaredExtent::Answer answer =
                extent ? extent->Follow(bytes.data(), bytes.size(), limit) : DeclaredExtent::Answer{limit, false};
            const size_t have = bytes.size();
            if (answer.complete && answer.bytes > limit) {
                error = kTooLarge;
                bytes.clear();
                return false;
            }
            if (have >= answer.bytes) {
                if (answer.complete) {
                    // Drops bytes read past the declared end: 5000 held and an end at 3000 leaves
                    // 3000.
                    bytes.resize(static_cast<size_t>(answer.bytes));
                    break;
                }
                // Reaching the limit with no end declared counts as too large, since more may
                // follow.
                if (answer.bytes >= limit) {
                    error = kTooLarge;
                    bytes.clear();
                    return false;
                }
                // All that the pictures it declares can need is held.
                break;
            }
            // The subtraction cannot wrap, because have is below answer.bytes here.
            bytes.resize(have + static_cast<size_t>(std::min<uint64_t>(kPiece, answer.bytes - have)));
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
