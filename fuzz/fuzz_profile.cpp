// SPDX-License-Identifier: MIT
// Colour profiles as files embed them: any bytes, on a small colour picture
// and on a palette picture.
#include <cstddef>
#include <cstdint>

#include "TouchPicture.h"
#include "image/ColourProfile.h"
#include "image/Picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        CPicture picture;
        if (!picture.Create(7, 5, 24)) return 0;
        for (uint32_t y = 0; y < 5; ++y)
            for (uint32_t x = 0; x < 21; ++x) picture.GetRow(y)[x] = static_cast<uint8_t>(x * 37 + y * 11);
        ConvertFromProfile(picture, data, size);
        TouchPicture(picture);
    }
    {
        CPicture picture;
        if (!picture.Create(3, 2, 8)) return 0;
        for (uint32_t i = 0; i < 256; ++i)
            picture.SetPaletteColor(i, MakeColor(static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 40));
        ConvertFromProfile(picture, data, size);
        TouchPicture(picture);
    }
    return 0;
}
