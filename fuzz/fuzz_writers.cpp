// SPDX-License-Identifier: MIT
// Writer round trip: whatever decodes is written as BMP, JPEG and GIF to
// memory and read back; the size must survive every trip, and the BMP trip
// every pixel.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzPicture.h"
#include "TouchPicture.h"
#include "image/codecs/Codecs.h"
#include "image/codecs/GifWriter.h"

namespace {

bool SameColour(PixelColor a, PixelColor b) { return a.blue == b.blue && a.green == b.green && a.red == b.red; }

bool ReadBack(CMemStream& written, uint32_t type, const CPicture& original, CPicture& back) {
    written.Seek(0, SEEK_SET);
    if (!back.Decode(written, type)) std::abort();  // we wrote it: it must read
    TouchPicture(back);
    if (back.GetWidth() != original.GetWidth() || back.GetHeight() != original.GetHeight()) std::abort();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CPicture picture;
    if (!DecodeSmall(data, size, picture, 256)) return 0;

    CMemStream bmp;
    if (picture.Encode(bmp, kFormatBmp)) {
        CPicture back;
        ReadBack(bmp, kFormatBmp, picture, back);
        // Colours survive; palette opacity (from a PNG) is nothing BMP holds.
        for (uint32_t y = 0; y < picture.GetHeight(); ++y)
            for (uint32_t x = 0; x < picture.GetWidth(); ++x)
                if (!SameColour(back.GetPixelColor(x, y, false), picture.GetPixelColor(x, y, false))) std::abort();
    }
    // JPEG takes 24-bit and grey pictures and refuses the rest with a message.
    CMemStream jpeg;
    if (picture.Encode(jpeg, kFormatJpeg)) {
        CPicture back;
        ReadBack(jpeg, kFormatJpeg, picture, back);
    }
    // GIF takes palette pictures only.
    CMemStream gif;
    CPicture palette;
    palette.Copy(picture);
    if (palette.IsValid() && WriteGif(gif, palette)) {
        CPicture back;
        ReadBack(gif, kFormatGif, picture, back);
    }
    return 0;
}
