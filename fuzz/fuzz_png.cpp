// SPDX-License-Identifier: MIT
// The PNG reader on its own, and behind Decode with its type code.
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
        if (ReadPng(stream, picture)) TouchPicture(picture);
    }
    {
        CMemStream stream(data, size);
        CPicture picture;
        if (picture.Decode(stream, kFormatPng)) TouchPicture(picture);
    }
    return 0;
}
