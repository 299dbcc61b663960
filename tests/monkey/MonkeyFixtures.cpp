// SPDX-License-Identifier: MIT
#include "monkey/MonkeyFixtures.h"

#include "image/ByteStream.h"
#include "image/codecs/GifWriter.h"

namespace monkey {

namespace {

bool Save(CPicture& pic, const std::string& path, uint32_t format) { return pic.Save(path.c_str(), format); }

// A 24-bit pattern with an alpha ramp: transparent at the left, opaque at
// the right, so the canvas blends some of it.
bool WriteAlphaPng(const std::string& path, int width, int height) {
    CPicture pic;
    MakePatternPicture(pic, width, height, 24);
    pic.AlphaCreate();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pic.AlphaSet(x, y, static_cast<uint8_t>(x * 255 / (width - 1)));
    return Save(pic, path, kFormatPng);
}

bool WriteGrey(const std::string& path, int width, int height, uint32_t format) {
    CPicture pic;
    pic.Create(width, height, 8, 0);
    pic.SetGrayPalette();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pic.SetPixelIndex(x, y, static_cast<uint8_t>((x * 3 + y * 5) & 0xFF));
    return Save(pic, path, format);
}

bool WritePattern(const std::string& path, int width, int height, int bpp, uint32_t format) {
    CPicture pic;
    MakePatternPicture(pic, width, height, bpp);
    return Save(pic, path, format);
}

// A width x height GIF: a two-pixel frame of one colour, transparent inside.
bool WriteFrameGif(const std::string& path, int width, int height) {
    CPicture gif;
    gif.Create(width, height, 8, 0);
    gif.SetPaletteColor(0, MakeColor(0, 0, 0));
    gif.SetPaletteColor(1, MakeColor(250, 200, 20));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool edge = x < 2 || y < 2 || x >= width - 2 || y >= height - 2;
            gif.SetPixelIndex(x, y, edge ? 1 : 0);
        }
    gif.SetTransparentIndex(0);
    CFileStream stream;
    if (!stream.Open(path.c_str(), "wb")) return false;
    const bool written = WriteGif(stream, gif);
    stream.Close();
    return written;
}

}  // namespace

bool MonkeyFixtures::Make() {
    const std::string& p = pictures.path;
    if (p.empty() || empty.path.empty() || gifs.path.empty() || exports.path.empty()) return false;
    bool ok = true;
    // Odd sizes throughout: no side a multiple of four, so row padding shows.
    ok = ok && WritePattern(p + "a-odd.bmp", 333, 217, 24, kFormatBmp);
    ok = ok && WriteAlphaPng(p + "b-alpha.png", 151, 97);
    ok = ok && WritePattern(p + "c-photo.jpg", 411, 263, 24, kFormatJpeg);
    ok = ok && WriteGrey(p + "d-grey.png", 127, 181, kFormatPng);
    ok = ok && WritePattern(p + "e-tiny.bmp", 3, 2, 24, kFormatBmp);
    // Named as a picture, holds none: a click on it must keep the session.
    pictures.WriteText("f-unreadable.jpg", "not a picture at all");
    ok = ok && WritePattern(p + "g-palette.bmp", 97, 61, 4, kFormatBmp);
    ok = ok && WritePattern(p + "h-tall.png", 61, 389, 8, kFormatPng);
    // Both sides over 800: shrunk on loading.
    ok = ok && WritePattern(p + "i-large.jpg", 901, 823, 24, kFormatJpeg);
    ok = ok && WriteGrey(p + "j-wide-grey.jpg", 501, 41, kFormatJpeg);
    ok = ok && WritePattern(p + "k-mono.bmp", 45, 77, 1, kFormatBmp);
    pictures.WriteText("notes.txt", "the strip does not list this");

    decorationFiles = {gifs.path + "frame.gif", gifs.path + "small.gif", gifs.path + "broken.gif"};
    ok = ok && WriteFrameGif(decorationFiles[0], 240, 320);
    ok = ok && WriteFrameGif(decorationFiles[1], 37, 23);
    gifs.WriteText("broken.gif", "GIF89a");
    return ok;
}

}  // namespace monkey
