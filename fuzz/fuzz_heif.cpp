// SPDX-License-Identifier: MIT
// The HEIF reader (HEIC and AVIF) on its own, and behind Decode by
// content, with its colour profile handling.
#include <cstddef>
#include <cstdint>

#include "FuzzPicture.h"
#include "TouchPicture.h"
#include "image/ByteStream.h"
#include "image/Picture.h"
#include "image/codecs/Codecs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        CMemStream stream(data, size);
        CPicture picture;
        if (ReadHeif(stream, picture)) TouchPicture(picture);
    }
    {
        CMemStream stream(data, size);
        CPicture picture;
        if (picture.Decode(stream, kFormatNone)) TouchPicture(picture);
    }
    return 0;
}
