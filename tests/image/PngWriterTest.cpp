// SPDX-License-Identifier: MIT
// PNG writer: every kind of picture comes back from the reader with the same
// pixels, palette and transparency; palette pictures stay palette files; the
// bytes are the same on every run; a failing stream says so.
#include <gtest/gtest.h>

#include <png.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "image/ByteStream.h"
#include "image/Picture.h"
#include "image/codecs/Codecs.h"
#include "support/TestPictures.h"

namespace {

std::vector<uint8_t> Encode(CPicture& picture) {
    CMemStream out;
    EXPECT_TRUE(picture.Encode(out, kFormatPng)) << picture.LastError();
    return out.Data();
}

bool DecodeBytes(const std::vector<uint8_t>& bytes, CPicture& picture) {
    CMemStream in(bytes.data(), bytes.size());
    return picture.Decode(in, kFormatPng);
}

// The colour type and bit depth written in the file's header.
struct Header {
    int colorType = -1;
    int depth = -1;
};

Header ReadHeader(const std::vector<uint8_t>& bytes) {
    // IHDR follows the 8-byte signature and the chunk's length and name.
    Header h;
    if (bytes.size() < 8 + 8 + 13) return h;
    EXPECT_EQ(std::memcmp(&bytes[12], "IHDR", 4), 0);
    h.depth = bytes[24];
    h.colorType = bytes[25];
    return h;
}

// How opaque a pixel is, whichever of the picture's ways of saying it is
// used: a transparent index or colour, an alpha palette, an alpha channel.
int Opacity(const CPicture& p, uint32_t x, uint32_t y) {
    if (p.IsTransparent(x, y)) return 0;
    if (p.HasAlpha()) return p.AlphaGet(x, y);
    if (p.AlphaPaletteEnabled() && p.GetBpp() <= 8) return p.GetPaletteColor(p.GetPixelIndex(x, y)).reserved;
    return 255;
}

// Every pixel's colour and opacity equal, however the transparency is held.
void ExpectSamePicture(const CPicture& want, const CPicture& got) {
    ASSERT_TRUE(got.IsValid());
    ASSERT_EQ(got.GetWidth(), want.GetWidth());
    ASSERT_EQ(got.GetHeight(), want.GetHeight());
    for (uint32_t y = 0; y < want.GetHeight(); ++y)
        for (uint32_t x = 0; x < want.GetWidth(); ++x) {
            const PixelColor a = want.GetPixelColor(x, y, false);
            const PixelColor b = got.GetPixelColor(x, y, false);
            ASSERT_TRUE(a.red == b.red && a.green == b.green && a.blue == b.blue) << x << "," << y;
            ASSERT_EQ(Opacity(want, x, y), Opacity(got, x, y)) << x << "," << y;
        }
}

}  // namespace

TEST(PngWriter, EveryDepthComesBackAsItWasWritten) {
    const struct {
        int bpp;
        int colorType;
    } cases[] = {
        {1, PNG_COLOR_TYPE_PALETTE},
        {4, PNG_COLOR_TYPE_PALETTE},
        {8, PNG_COLOR_TYPE_PALETTE},
        {24, PNG_COLOR_TYPE_RGB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bpp);
        // Odd widths leave partial bytes at the end of 1- and 4-bit rows.
        CPicture picture;
        MakePatternPicture(picture, 7, 5, c.bpp);
        const std::vector<uint8_t> bytes = Encode(picture);
        const Header h = ReadHeader(bytes);
        EXPECT_EQ(h.colorType, c.colorType);
        EXPECT_EQ(h.depth, c.bpp == 24 ? 8 : c.bpp);

        CPicture back;
        ASSERT_TRUE(DecodeBytes(bytes, back)) << back.LastError();
        EXPECT_EQ(back.GetBpp(), static_cast<uint32_t>(c.bpp));
        ExpectSamePicture(picture, back);
        for (uint32_t i = 0; i < picture.GetNumColors(); ++i)
            EXPECT_EQ(back.GetPaletteColor(i), picture.GetPaletteColor(i)) << i;
        if (c.bpp < 24) {
            for (uint32_t y = 0; y < 5; ++y)
                for (uint32_t x = 0; x < 7; ++x) EXPECT_EQ(back.GetPixelIndex(x, y), picture.GetPixelIndex(x, y));
        }
    }
}

TEST(PngWriter, RedOnBlueKeepsItsOrientationAndChannels) {
    CPicture picture;
    MakeRedOnBlue(picture);
    CPicture back;
    ASSERT_TRUE(DecodeBytes(Encode(picture), back));
    EXPECT_EQ(back.GetPixelColor(1, 3, false), MakeColor(255, 0, 0));
    EXPECT_EQ(back.GetPixelColor(0, 0, false), MakeColor(0, 0, 255));
    EXPECT_EQ(back.GetPixelColor(1, 1, false), MakeColor(0, 0, 255));
}

TEST(PngWriter, TransparencyIsKept) {
    // A transparent index, an alpha palette, an alpha channel on a true-colour
    // and on a palette picture, and a transparent colour.
    CPicture index;
    MakePatternPicture(index, 6, 5, 8);
    index.SetTransparentIndex(3);

    CPicture alphaPalette;
    MakePatternPicture(alphaPalette, 6, 5, 4);
    for (uint32_t i = 0; i < alphaPalette.GetNumColors(); ++i) {
        PixelColor c = alphaPalette.GetPaletteColor(i);
        c.reserved = static_cast<uint8_t>(i < 5 ? i * 60 : 255);
        alphaPalette.SetPaletteColor(i, c);
    }
    alphaPalette.SetAlphaPaletteEnabled(true);

    CPicture channel;
    MakePatternPicture(channel, 6, 5, 24);
    channel.AlphaCreate();
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) channel.AlphaSet(x, y, static_cast<uint8_t>(x * 50 + y));

    CPicture paletteChannel;
    MakePatternPicture(paletteChannel, 6, 5, 8);
    paletteChannel.AlphaCreate();
    paletteChannel.AlphaSet(2, 1, 0);
    paletteChannel.AlphaSet(4, 4, 128);

    CPicture key;
    MakeRedOnBlue(key);
    key.SetTransparentIndex(0);
    key.SetTransparentColor(MakeColor(255, 0, 0));

    const struct {
        const char* name;
        CPicture* picture;
        int colorType;
    } cases[] = {
        {"transparent index", &index, PNG_COLOR_TYPE_PALETTE},
        {"alpha palette", &alphaPalette, PNG_COLOR_TYPE_PALETTE},
        {"alpha channel", &channel, PNG_COLOR_TYPE_RGB_ALPHA},
        {"palette with alpha channel", &paletteChannel, PNG_COLOR_TYPE_RGB_ALPHA},
        {"transparent colour", &key, PNG_COLOR_TYPE_RGB_ALPHA},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> bytes = Encode(*c.picture);
        EXPECT_EQ(ReadHeader(bytes).colorType, c.colorType);
        CPicture back;
        ASSERT_TRUE(DecodeBytes(bytes, back)) << back.LastError();
        ExpectSamePicture(*c.picture, back);
    }
    // The fixtures really are transparent where the comparison says so.
    EXPECT_EQ(Opacity(index, 3, 0), 0);
    EXPECT_EQ(Opacity(key, 1, 3), 0);
    EXPECT_EQ(Opacity(key, 0, 0), 255);
}

// The resolution goes into the pHYs chunk in pixels per metre; one too large
// for the chunk's 31 bits is written as the largest it holds, not wrapped.
TEST(PngWriter, ResolutionInPixelsPerMetre) {
    struct Case {
        int32_t dpi;
        uint32_t ppm;
    } cases[] = {{96, 3780}, {300, 11811}, {54546085, 2147483647u}, {INT32_MAX, 2147483647u}};
    for (const Case& c : cases) {
        CPicture picture;
        MakePatternPicture(picture, 6, 5, 24);
        picture.SetXDpi(c.dpi);
        picture.SetYDpi(72);
        const std::vector<uint8_t> bytes = Encode(picture);
        const auto at = std::search(bytes.begin(), bytes.end(), std::begin("pHYs"), std::end("pHYs") - 1);
        ASSERT_LE(at + 4 + 9, bytes.end()) << c.dpi;
        const auto be32 = [](auto p) {
            return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
        };
        EXPECT_EQ(be32(at + 4), c.ppm) << c.dpi;
        EXPECT_EQ(be32(at + 8), 2835u) << c.dpi;
        EXPECT_EQ(at[12], PNG_RESOLUTION_METER);
    }
}

TEST(PngWriter, SameBytesEveryTimeAndThroughSave) {
    CPicture picture;
    MakePatternPicture(picture, 9, 4, 24);
    const std::vector<uint8_t> first = Encode(picture);
    EXPECT_EQ(Encode(picture), first);

    char folder[] = "/tmp/png-writer-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/saved.png";
    ASSERT_TRUE(picture.Save(path.c_str(), kFormatPng));
    CPicture loaded;
    ASSERT_TRUE(loaded.Load(path.c_str(), kFormatNone));
    EXPECT_EQ(loaded.GetType(), static_cast<uint32_t>(kFormatPng));
    ExpectSamePicture(picture, loaded);
    std::remove(path.c_str());
    rmdir(folder);
}

TEST(PngWriter, AFailingStreamGivesAMessage) {
    // A stream that takes nothing.
    class Full : public CMemStream {
    public:
        size_t Write(const void*, size_t, size_t) override { return 0; }
    } full;
    CPicture picture;
    MakeRedOnBlue(picture);
    EXPECT_FALSE(picture.Encode(full, kFormatPng));
    EXPECT_STRNE(picture.LastError(), "");
}
