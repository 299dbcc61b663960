// SPDX-License-Identifier: MIT
// The JPEG reader on its own, and behind Decode with its type code; small
// pictures it accepts go through the writer too.
#include <cstddef>
#include <cstdint>

#include "TouchPicture.h"
#include "image/ByteStream.h"
#include "image/Picture.h"
#include "image/codecs/Codecs.h"

// The reader accepts up to 512 pixels per byte of file (a legitimate ratio
// for flat pictures), and a truncated file is padded out by the library, so
// run time grows with the input. Larger inputs add no new code paths, only
// slower runs.
constexpr size_t kMaxInput = 20000;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxInput) return 0;
    {
        CMemStream stream(data, size);
        CPicture picture;
        if (ReadJpeg(stream, picture)) {
            TouchPicture(picture);
            // What was read can be written again; keep it to small pictures
            // so the run spends its time on decoding.
            if (uint64_t{picture.GetWidth()} * picture.GetHeight() <= (1u << 16)) {
                CMemStream out;
                WriteJpeg(out, picture);
            }
        }
    }
    {
        CMemStream stream(data, size);
        CPicture picture;
        if (picture.Decode(stream, kFormatJpeg)) TouchPicture(picture);
    }
    return 0;
}
