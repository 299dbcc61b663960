// The PNG reader on its own, and behind Decode with its type code.
#include <cstddef>
#include <cstdint>

#include "image/ByteStream.h"
#include "image/Picture.h"
#include "image/codecs/Codecs.h"

namespace {

// Touch every pixel row and the alpha channel, so that a picture whose size
// disagrees with its block shows up under AddressSanitizer.
void TouchPicture(const CPicture& picture) {
    volatile uint8_t sink = 0;
    for (uint32_t y = 0; y < picture.GetHeight(); ++y) sink ^= picture.GetRow(y)[picture.GetStride() - 1];
    if (const uint8_t* alpha = picture.AlphaData())
        sink ^= alpha[static_cast<size_t>(picture.GetWidth()) * picture.GetHeight() - 1];
    (void)sink;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        CMemStream stream(data, size);
        CPicture picture;
        if (ReadPng(stream, picture)) TouchPicture(picture);
    }
    {
        CMemStream stream(data, size);
        CPicture picture;
        if (picture.Decode(stream, kFormatPng)) TouchPicture(picture);
    }
    return 0;
}
