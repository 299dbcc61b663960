// SPDX-License-Identifier: MIT
// The GIF reader on arbitrary bytes. A picture it accepts must also survive
// a trip through the GIF writer and back unchanged.
#include <cstdint>
#include <cstdlib>

#include "TouchPicture.h"
#include "image/ByteStream.h"
#include "image/Picture.h"
#include "image/codecs/Codecs.h"
#include "image/codecs/GifWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CMemStream stream(data, size);
    CPicture picture;
    if (!ReadGif(stream, picture)) return 0;

    TouchPicture(picture);

    if (picture.GetBpp() == 24 || uint64_t{picture.GetWidth()} * picture.GetHeight() > (1u << 16)) return 0;
    CMemStream out;
    if (!WriteGif(out, picture)) abort();
    CMemStream back(out.Data().data(), out.Data().size());
    CPicture again;
    if (!ReadGif(back, again)) abort();
    if (again.GetWidth() != picture.GetWidth() || again.GetHeight() != picture.GetHeight() ||
        again.GetBpp() != picture.GetBpp())
        abort();
    for (uint32_t y = 0; y < picture.GetHeight(); ++y)
        for (uint32_t x = 0; x < picture.GetWidth(); ++x)
            if (again.GetPixelIndex(x, y) != picture.GetPixelIndex(x, y)) abort();
    return 0;
}
