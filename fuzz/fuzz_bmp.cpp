// The BMP reader on its own, and behind Decode with type 1.
#include <cstddef>
#include <cstdint>

#include "image/ByteStream.h"
#include "image/Picture.h"
#include "image/codecs/Codecs.h"

namespace {

// Touch the last byte of every row so a wrong size or stride shows up under ASan.
void TouchRows(const CPicture& picture) {
    volatile uint8_t sink = 0;
    for (uint32_t y = 0; y < picture.GetHeight(); ++y) sink ^= picture.GetRow(y)[picture.GetStride() - 1];
    (void)sink;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        CMemStream stream(data, size);
        CPicture picture;
        if (ReadBmp(stream, picture)) TouchRows(picture);
    }
    {
        CMemStream stream(data, size);
        CPicture picture;
        if (picture.Decode(stream, kFormatBmp)) TouchRows(picture);
    }
    return 0;
}
