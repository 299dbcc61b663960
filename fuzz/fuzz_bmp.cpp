// SPDX-License-Identifier: MIT
// The BMP reader on its own, and behind Decode with type 1.
#include <cstddef>
#include <cstdint>

#include "TouchPicture.h"
#include "image/ByteStream.h"
#include "image/Picture.h"
#include "image/codecs/Codecs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        CMemStream stream(data, size);
        CPicture picture;
        if (ReadBmp(stream, picture)) TouchPicture(picture);
    }
    {
        CMemStream stream(data, size);
        CPicture picture;
        if (picture.Decode(stream, kFormatBmp)) TouchPicture(picture);
    }
    return 0;
}
