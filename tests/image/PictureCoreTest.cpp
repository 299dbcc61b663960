// SPDX-License-Identifier: MIT
// The picture object: creation, layout, copies, pixel and palette access,
// transparency, alpha and drawing.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "image/Picture.h"
#include "image/PictureLimit.h"
#include "image/support/MemoryDevice.h"
#include "image/support/TestPictures.h"

// The requested depth is rounded up to 1, 4, 8 or 24 bits, with anything above 8 becoming 24. Rows
// are padded to 4 bytes: 33 pixels of 1 bit need 33 bits and take 8 bytes, and 10 pixels of 24
// bits need 30 bytes and take 32.
TEST(PictureCreate, LayoutPerBitDepth) {
    struct Case {
        int w, h, bpp;
        uint32_t bits, colors, stride;
    } cases[] = {
        {3, 2, 2, 4, 16, 4}, {1, 1, 24, 24, 0, 4}, {6, 5, 24, 24, 0, 20}, {33, 1, 1, 1, 2, 8},
        {9, 2, 0, 1, 2, 4},  {5, 1, 7, 8, 256, 8}, {4, 4, 16, 24, 0, 12}, {10, 3, 32, 24, 0, 32},
    };
    for (const Case& c : cases) {
        CPicture pic;
        ASSERT_NE(pic.Create(c.w, c.h, c.bpp, 7), nullptr) << c.w << "x" << c.h << "@" << c.bpp;
        EXPECT_EQ(pic.GetBpp(), c.bits);
        EXPECT_EQ(pic.GetNumColors(), c.colors);
        EXPECT_EQ(pic.GetStride(), c.stride);
        EXPECT_EQ(pic.GetHeader().imageSize, c.stride * c.h);
        // The block is one run of header, palette at 4 bytes an entry, and rows. The first case
        // gives 40 + 16 × 4 + 4 × 2 = 112 bytes.
        EXPECT_EQ(pic.GetBlockSize(), 40 + c.colors * 4 + c.stride * c.h);
        EXPECT_EQ(pic.GetType(), 7u);
        // GetBlock returns bytes, so the header is copied out rather than read through a cast
        // pointer. This checks the header stored in the block, not the one that GetHeader returns.
        DibHeader inBlock;
        std::memcpy(&inBlock, pic.GetBlock(), 40);
        EXPECT_EQ(inBlock.size, 40u);
        EXPECT_EQ(inBlock.width, c.w);
        // 96 dots per inch divided by 0.0254 metres per inch is 3779.5, rounded to 3780.
        EXPECT_EQ(inBlock.xPelsPerMeter, 3780);
    }
}

// The sizes are 64-bit so that huge requests reach the check uncut. 100000 pixels of 24 bits make
// 300000 bytes a row, hence 30000000000 in total. For 2^62 squared the byte count does not fit 64
// bits and must stop at the largest value, 2^64 - 1, instead of wrapping to a small number that
// would pass.
TEST(PictureCreate, RefusesBadSizes) {
    struct Case {
        int64_t w, h, bpp;
        const char* message;
    } cases[] = {
        {0, 5, 24, "CPicture::Create : width and height must be greater than zero"},
        {5, -1, 8, "CPicture::Create : width and height must be greater than zero"},
        {100000, 100000, 24,
         "picture too large: 100000 x 100000 pixels of 24 bits need 30000000000 bytes, more than "
         "the limit of 1073741824 bytes; set VEXLOR_MAX_PICTURE_MB (in MiB) to raise it"},
        {int64_t(1) << 40, 1, 1,
         "picture too large: 1099511627776 x 1 pixels of 1 bits need 137438953472 bytes, more than "
         "the limit of 1073741824 bytes; set VEXLOR_MAX_PICTURE_MB (in MiB) to raise it"},
        {int64_t(1) << 62, int64_t(1) << 62, 24,
         "picture too large: 4611686018427387904 x 4611686018427387904 pixels of 24 bits need "
         "18446744073709551615 bytes, more than the limit of 1073741824 bytes; set VEXLOR_MAX_PICTURE_MB (in MiB) to "
         "raise it"},
    };
    for (const Case& c : cases) {
        CPicture pic;
        // The picture is valid beforehand, so the checks below also show that a refused Create
        // drops the old pixels rather than keeping them.
        pic.Create(2, 2, 24);
        EXPECT_EQ(pic.Create(c.w, c.h, c.bpp), nullptr);
        EXPECT_FALSE(pic.IsValid());
        EXPECT_STREQ(pic.LastError(), c.message);
    }
}

// The limit counts the bytes of the rows with their padding and of the alpha
// plane: 8000 x 8000 pixels are 192 MB in colour but 64 MB as a palette
// picture, so a 100 MB limit lets the one through and not the other, and a
// picture just inside the limit may not grow an alpha plane that crosses it.
TEST(PictureCreate, LimitCountsBytesAndFollowsTheEnvironment) {
    // The default of 1 GiB holds only while the environment variable is unset, so this check comes
    // before the first setenv.
    EXPECT_EQ(PictureMemoryLimit(), uint64_t{1} << 30);
    // Six pixels of 24 bits are 18 bytes, padded to 20. The alpha plane has no padding and adds 6
    // × 5 = 30 bytes.
    EXPECT_EQ(PictureBlockBytes(6, 5, 24, false), 5u * 20);
    EXPECT_EQ(PictureBlockBytes(6, 5, 24, true), 5u * 20 + 30);
    EXPECT_EQ(PictureBlockBytes(33, 2, 1, false), 2u * 8);
    // 2^30 bytes of rows exactly is allowed, one row more is not.
    CPicture edge;
    EXPECT_NE(edge.Create(32768, 32768, 8), nullptr) << edge.LastError();
    edge.Destroy();
    EXPECT_EQ(edge.Create(32768, 32769, 8), nullptr);

    // The limit must be read from the environment again after each change, since this test changes
    // it several times within one process. 100 MiB is 104857600 bytes.
    setenv("VEXLOR_MAX_PICTURE_MB", "100", 1);
    EXPECT_EQ(PictureMemoryLimit(), uint64_t{100} << 20);
    CPicture pic;
    EXPECT_EQ(pic.Create(8000, 8000, 24), nullptr);
    EXPECT_NE(std::string(pic.LastError()).find("8000 x 8000 pixels of 24 bits need 192000000 bytes"),
              std::string::npos)
        << pic.LastError();
    ASSERT_NE(pic.Create(8000, 8000, 8), nullptr);
    // 10000 x 10000 pixels of 8 bits are 100000000 bytes and just fit. The alpha plane would
    // double that, so AlphaCreate must leave the picture without a channel and say why in
    // LastError.
    ASSERT_NE(pic.Create(10000, 10000, 8), nullptr);
    pic.AlphaCreate();
    EXPECT_FALSE(pic.HasAlpha());
    EXPECT_NE(std::string(pic.LastError()).find("with alpha"), std::string::npos) << pic.LastError();
    // Zero, a negative number, trailing letters and an empty value do not count as a limit, and
    // the default applies again.
    for (const char* ignored : {"0", "-5", "12x", ""}) {
        setenv("VEXLOR_MAX_PICTURE_MB", ignored, 1);
        EXPECT_EQ(PictureMemoryLimit(), uint64_t{1} << 30) << ignored;
    }
    // The environment belongs to the whole process, so it is restored for the tests that run after
    // this one.
    unsetenv("VEXLOR_MAX_PICTURE_MB");
}

// The fields work without pixels. The resolution is stored per metre: 300 / 0.0254 = 11811. A
// resolution of 0 is replaced by the default 96 instead of being stored.
TEST(PictureFields, DefaultsAndResolution) {
    CPicture pic;
    EXPECT_FALSE(pic.IsValid());
    EXPECT_EQ(pic.GetWidth(), 0u);
    EXPECT_EQ(pic.TransparentIndex(), -1);
    EXPECT_EQ(pic.GetJpegQuality(), 90);
    EXPECT_EQ(pic.GetXDpi(), 96);
    EXPECT_STREQ(pic.LastError(), "");
    pic.SetXDpi(300);
    EXPECT_EQ(pic.GetHeader().xPelsPerMeter, 11811);
    pic.SetXDpi(0);
    EXPECT_EQ(pic.GetXDpi(), 96);
    EXPECT_EQ(pic.GetHeader().xPelsPerMeter, 3780);
}

TEST(PictureCopy, CopiesPixelsFieldsAndAlpha) {
    CPicture src;
    MakePatternPicture(src, 6, 5, 8);
    src.SetTransparentIndex(4);
    src.SetJpegQuality(70);
    src.AlphaCreate();
    src.AlphaSet(2, 3, 17);
    CPicture copy;
    copy.Copy(src);
    ASSERT_TRUE(copy.IsValid());
    // Comparing whole blocks covers the header, the palette and the rows, padding included. Fields
    // kept outside the block and the alpha plane need their own checks below.
    EXPECT_EQ(std::memcmp(copy.GetBlock(), src.GetBlock(), src.GetBlockSize()), 0);
    EXPECT_EQ(copy.TransparentIndex(), 4);
    EXPECT_EQ(copy.GetJpegQuality(), 70);
    EXPECT_EQ(copy.AlphaGet(2, 3), 17);

    CPicture shell;
    // With both flags off the copy still gets the size and the palette, but no alpha channel.
    shell.Copy(src, false, false);
    EXPECT_EQ(shell.GetWidth(), 6u);
    EXPECT_EQ(shell.GetPaletteColor(9), src.GetPaletteColor(9));
    EXPECT_FALSE(shell.HasAlpha());
}

TEST(PictureTransfer, MovesEverythingAndEmptiesSource) {
    CPicture src;
    MakePatternPicture(src, 6, 5, 24);
    src.AlphaCreate();
    // The address is noted before the move. Finding it again in dst proves that the block changed
    // owner and was not copied; src must then read as empty, so that two pictures never hold the
    // same block.
    const uint8_t* block = src.GetBlock();
    CPicture dst;
    MakePatternPicture(dst, 2, 2, 8);
    dst = std::move(src);
    EXPECT_EQ(dst.GetBlock(), block);
    EXPECT_TRUE(dst.HasAlpha());
    EXPECT_EQ(dst.GetWidth(), 6u);
    EXPECT_FALSE(src.IsValid());
    EXPECT_FALSE(src.HasAlpha());
    EXPECT_EQ(src.GetWidth(), 0u);
}

// CopyInfo takes over the type and transparency just for a target without pixels. The picture that
// has pixels keeps its own index, still the default -1.
TEST(PictureCopyInfo, OnlyWithoutPixels) {
    CPicture src(3);
    src.SetTransparentIndex(2);
    CPicture empty;
    empty.CopyInfo(src);
    EXPECT_EQ(empty.GetType(), 3u);
    EXPECT_EQ(empty.TransparentIndex(), 2);
    CPicture full;
    full.Create(1, 1, 24);
    full.CopyInfo(src);
    EXPECT_EQ(full.TransparentIndex(), -1);
}

// Pixels are packed from the high bit down: pixel 0 is 0x80 of byte 0 and pixel 9 is 0x40 of byte
// 1. Indices too large for the depth are cut to fit, so 3 is stored as 1 in a 1-bit picture and
// 0x1A as 0xA in a 4-bit one.
TEST(PicturePixels, IndexPackingPerBitDepth) {
    CPicture one;
    one.Create(10, 1, 1);
    one.Clear(0);
    one.SetPixelIndex(0, 0, 3);
    EXPECT_EQ(one.GetRow(0)[0], 0x80);
    EXPECT_EQ(one.GetPixelIndex(0, 0), 1);
    one.SetPixelIndex(9, 0, 1);
    EXPECT_EQ(one.GetRow(0)[1], 0x40);

    CPicture four;
    four.Create(3, 2, 4);
    four.Clear(0);
    four.SetPixelIndex(0, 1, 0x1A);
    four.SetPixelIndex(1, 1, 0x05);
    EXPECT_EQ(four.GetRow(1)[0], 0xA5);
    // Outside without transparency: the index of pixel (0, 0), never a whole byte.
    four.SetPixelIndex(0, 0, 7);
    // This makes the row's first byte 0x79, so an outside read that returned the whole byte would
    // show up as 0x79 instead of 7.
    four.SetPixelIndex(1, 0, 9);
    EXPECT_EQ(four.GetPixelIndex(3, 0), 7);
    four.SetTransparentIndex(0x10C);
    EXPECT_EQ(four.GetPixelIndex(-1, 0), 0x0C);
}

// Outside reads have three answers: pixel (0, 0) without transparency, the transparent colour once
// an index is set, and a default colour when there are no pixels. The fourth byte of the
// transparent colour comes back as 0, so the 200 set here is not returned.
TEST(PicturePixels, OutsideReadsFollowTransparency) {
    CPicture pic;
    MakeRedOnBlue(pic);
    pic.SetPixelColor(0, 0, MakeColor(1, 2, 3));
    EXPECT_EQ(pic.GetPixelColor(-1, -1), MakeColor(1, 2, 3));
    EXPECT_EQ(pic.GetPixelColor(6, 0), MakeColor(1, 2, 3));
    pic.SetTransparentColor(MakeColor(9, 8, 7, 200));
    pic.SetTransparentIndex(0);
    EXPECT_EQ(pic.GetPixelColor(-1, -1), MakeColor(9, 8, 7, 0));
    EXPECT_EQ(pic.GetPixelColor(1, 3), MakeColor(255, 0, 0));

    CPicture pal;
    MakePatternPicture(pal, 6, 5, 8);
    pal.SetTransparentIndex(5);
    // In a palette picture the transparent colour is the palette entry of the transparent index,
    // so no separate SetTransparentColor call is needed.
    EXPECT_EQ(pal.GetPixelColor(100, 0), pal.GetPaletteColor(5));
    EXPECT_EQ(pal.TransparentColor(), pal.GetPaletteColor(5));

    CPicture empty;
    EXPECT_EQ(empty.GetPixelColor(0, 0), PixelColor());
}

TEST(PicturePixels, AlphaReplacesFourthByte) {
    CPicture pic;
    MakeRedOnBlue(pic);
    pic.AlphaCreate();
    pic.AlphaSet(1, 3, 77);
    // Reading includes alpha by default; passing false leaves the fourth byte at 0. Writing is the
    // other way round in that the alpha channel is updated here by passing true.
    EXPECT_EQ(pic.GetPixelColor(1, 3).reserved, 77);
    EXPECT_EQ(pic.GetPixelColor(1, 3, false).reserved, 0);
    EXPECT_EQ(pic.GetPixelColor(-1, 0).reserved, 0);  // alpha outside the picture is 0
    pic.SetPixelColor(2, 2, MakeColor(1, 1, 1, 55), true);
    EXPECT_EQ(pic.AlphaGet(2, 2), 55);

    CPicture pal;
    MakePatternPicture(pal, 6, 5, 8);
    pal.AlphaCreate();
    pal.SetPixelColor(0, 0, MakeColor(1, 1, 1, 9), true);
    EXPECT_EQ(pal.AlphaGet(0, 0), 255);  // palette pictures never touch alpha here
}

// The plain integer form holds red in the lowest byte, so 0x00112233 is red 0x33, green 0x22 and
// blue 0x11.
TEST(PicturePixels, ColorrefHasRedInLowByte) {
    CPicture pic;
    pic.Create(1, 1, 24);
    pic.SetPixelColor(0, 0, 0x00112233u);
    EXPECT_EQ(pic.GetPixelColor(0, 0), MakeColor(0x33, 0x22, 0x11));
}

TEST(PicturePalette, NearestIndexFirstMatchAndCache) {
    CPicture pic;
    pic.Create(2, 2, 8);
    pic.SetPaletteColor(3, MakeColor(10, 20, 30));
    pic.SetPaletteColor(7, MakeColor(10, 20, 30));
    EXPECT_EQ(pic.NearestIndex(MakeColor(10, 20, 30)), 3);
    // No entry matches exactly yet, and the equal entries 3 and 7 are both off by 2 in red, so the
    // lower index wins. The call also leaves an answer that the palette change below must make
    // invalid.
    EXPECT_EQ(pic.NearestIndex(MakeColor(12, 20, 30)), 3);
    // A palette change must not let the cache answer with the old palette.
    pic.SetPaletteColor(1, MakeColor(12, 20, 30));
    EXPECT_EQ(pic.NearestIndex(MakeColor(12, 20, 30)), 1);
    const PixelColor grey = MakeColor(50, 50, 50);
    // The result is ignored; the call is there to have the colour looked up under the old palette.
    // If SetGrayPalette kept that answer, the pixel written below could get an index other than
    // 50.
    pic.NearestIndex(grey);
    pic.SetGrayPalette();
    pic.SetPixelColor(0, 0, grey);
    EXPECT_EQ(pic.GetPixelIndex(0, 0), 50);
}

// The grey steps spread 0 to 255 over the palette: 1 for 256 entries, 17 for 16 and 255 for 2, so
// index 3 of a 4-bit picture is 51. IsGrayScale accepts just the 8-bit palette here, although the
// smaller ones hold greys too.
TEST(PicturePalette, GrayPaletteAndGrayScaleTest) {
    struct Case {
        int bpp;
        uint32_t index;
        uint8_t value;
        bool gray;
    } cases[] = {{8, 200, 200, true}, {4, 3, 51, false}, {1, 1, 255, false}};
    for (const Case& c : cases) {
        CPicture pic;
        pic.Create(2, 2, c.bpp);
        pic.SetGrayPalette();
        EXPECT_EQ(pic.GetPaletteColor(c.index), MakeColor(c.value, c.value, c.value));
        EXPECT_EQ(pic.IsGrayScale(), c.gray) << c.bpp;
    }
    CPicture rgb;
    rgb.Create(2, 2, 24);
    EXPECT_FALSE(rgb.IsGrayScale());
    EXPECT_EQ(rgb.GetPaletteColor(0), PixelColor());
}

// Clear repeats the value to fill a byte: an index of 3 sets all bits at 1 bit per pixel, and 0x1B
// keeps its low half and becomes 0xBB at 4 bits. The byte read is the last of the row, which is
// padding at these sizes, so it shows that the fill covers the full stride.
TEST(PicturePixels, ClearPerBitDepth) {
    struct Case {
        int bpp;
        uint8_t value, stored;
    } cases[] = {{1, 3, 255}, {4, 0x1B, 0xBB}, {8, 9, 9}, {24, 200, 200}};
    for (const Case& c : cases) {
        CPicture pic;
        pic.Create(3, 2, c.bpp);
        pic.Clear(c.value);
        EXPECT_EQ(pic.GetRow(1)[pic.GetStride() - 1], c.stored) << c.bpp;
    }
}

TEST(PictureTransparency, IsTransparentRules) {
    CPicture pal;
    MakePatternPicture(pal, 6, 5, 8);
    EXPECT_FALSE(pal.IsTransparent(0, 0));
    pal.SetTransparentIndex(pal.GetPixelIndex(2, 1));
    EXPECT_TRUE(pal.IsTransparent(2, 1));
    EXPECT_FALSE(pal.IsTransparent(3, 1));

    CPicture rgb;
    MakeRedOnBlue(rgb);
    rgb.SetTransparentColor(MakeColor(255, 0, 0));
    rgb.SetTransparentIndex(0);
    EXPECT_TRUE(rgb.IsTransparent(1, 3));
    // Index -1 turns colour transparency off even though the transparent colour is still set.
    rgb.SetTransparentIndex(-1);
    EXPECT_FALSE(rgb.IsTransparent(1, 3));
    rgb.AlphaCreate();
    // An alpha of 0 makes a pixel transparent by itself, without any transparent index.
    rgb.AlphaSet(4, 4, 0);
    EXPECT_TRUE(rgb.IsTransparent(4, 4));
}

// The two marks sit in opposite corners so that a swapped axis would show. Flip exchanges rows,
// taking (0, 0) to (0, 1); mirror exchanges columns, taking that on to (2, 1). AlphaCopy asks for
// equal width and height, while the depths may differ, as with 24 and 8 bits here.
TEST(PictureAlpha, FlipMirrorCopy) {
    CPicture pic;
    pic.Create(3, 2, 24);
    pic.AlphaCreate();
    pic.AlphaSet(0, 0, 1);
    pic.AlphaSet(2, 1, 2);
    pic.AlphaFlip();
    EXPECT_EQ(pic.AlphaGet(0, 1), 1);
    EXPECT_EQ(pic.AlphaGet(2, 0), 2);
    pic.AlphaMirror();
    EXPECT_EQ(pic.AlphaGet(2, 1), 1);
    EXPECT_EQ(pic.AlphaGet(0, 0), 2);
    CPicture other;
    other.Create(3, 2, 8);
    other.AlphaCopy(pic);
    EXPECT_EQ(other.AlphaGet(0, 0), 2);
    CPicture wrongSize;
    wrongSize.Create(2, 2, 8);
    wrongSize.AlphaCopy(pic);
    EXPECT_FALSE(wrongSize.HasAlpha());
}

TEST(PictureDraw, OwnSizeCopiesRowsBottomFirst) {
    CPicture pic;
    MakePatternPicture(pic, 6, 5, 24);
    MemoryDevice dev(10, 10);
    EXPECT_TRUE(pic.Draw(&dev, 2, 3));
    // Picture row 0 is the bottom row and device rows count downwards, so for a picture 5 high
    // drawn at y = 3, row 0 lands on device row 7 and row 4 on row 3.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(dev.At(2 + x, 3 + 4 - y), PatternColor(x, y));
    EXPECT_EQ(dev.At(1, 3), PixelColor());
    EXPECT_EQ(dev.puts, 1);
}

TEST(PictureDraw, RefusesNothingToDraw) {
    CPicture empty;
    MemoryDevice dev(4, 4);
    EXPECT_FALSE(empty.Draw(&dev, 0, 0));
    CPicture pic;
    MakeRedOnBlue(pic);
    EXPECT_FALSE(pic.Draw(nullptr, 0, 0));
    EXPECT_FALSE(pic.Draw(&dev, 0, 0, 0, 3));
}

// Each picture pixel covers 2 x 2 device pixels, so device columns 0 and 1 show column 0, and
// column 4 shows column 2. The clip's right edge is exclusive: column 4 is drawn and column 5 is
// not.
TEST(PictureDraw, StretchAnchorsLeftAndBottomAndClips) {
    CPicture pic;
    MakePatternPicture(pic, 3, 2, 24);
    MemoryDevice dev(8, 8, MakeColor(1, 1, 1));
    dev.SetClip(Rect{0, 0, 5, 8});
    Rect r{0, 0, 6, 4};
    EXPECT_TRUE(pic.Draw(&dev, r));
    // Device row 3 is the rectangle's bottom row, v = 0: picture row 0.
    EXPECT_EQ(dev.At(0, 3), PatternColor(0, 0));
    EXPECT_EQ(dev.At(1, 3), PatternColor(0, 0));
    EXPECT_EQ(dev.At(2, 3), PatternColor(1, 0));
    EXPECT_EQ(dev.At(4, 0), PatternColor(2, 1));
    EXPECT_EQ(dev.At(5, 0), MakeColor(1, 1, 1));  // clipped away
}

// Pixels with the transparent index must leave the device's 9, 9, 9 in place. The device has the
// picture's size, so 4 - y turns a picture row into its device row.
TEST(PictureDraw, TransparentIndexLeavesDevice) {
    CPicture pic;
    MakePatternPicture(pic, 6, 5, 8);
    pic.SetTransparentIndex(5);
    MemoryDevice dev(6, 5, MakeColor(9, 9, 9));
    pic.Draw(&dev, 0, 0);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            const PixelColor expected =
                pic.GetPixelIndex(x, y) == 5 ? MakeColor(9, 9, 9) : pic.GetPaletteColor(pic.GetPixelIndex(x, y));
            EXPECT_EQ(dev.At(x, 4 - y), expected);
        }
}

// At alpha 128 the device weighs 127 and the picture 128, which gives 100, 74 and 126 after
// cutting the fraction. At alpha 0 the device colour must stay exact, as dividing 255 × 255 by 256
// would turn it into 254.
TEST(PictureDraw, AlphaBlendsWithDivisionBy256) {
    CPicture pic;
    pic.Create(2, 1, 24);
    pic.SetPixelColor(0, 0, MakeColor(200, 100, 0));
    pic.SetPixelColor(1, 0, MakeColor(200, 100, 0));
    pic.AlphaCreate();
    pic.AlphaSet(0, 0, 128);
    pic.AlphaSet(1, 0, 0);
    MemoryDevice dev(2, 1, MakeColor(0, 50, 255));
    pic.Draw(&dev, 0, 0);
    EXPECT_EQ(dev.At(0, 0), MakeColor((0 * 127 + 200 * 128) / 256, (50 * 127 + 100 * 128) / 256, (255 * 127) / 256));
    EXPECT_EQ(dev.At(1, 0), MakeColor(0, 50, 255));
}

// Every operation on a picture that has no pixels does nothing: it reports
// failure where it has a flag, and the picture stays without pixels.
TEST(PictureWithoutPixels, EveryOperationLeavesItEmpty) {
    // The kernel and the table are static so that the lambdas below can use them without a
    // capture.
    static const int32_t kKernel[9] = {1, 1, 1, 1, 8, 1, 1, 1, 1};
    static const uint8_t kTable[256] = {};
    CPicture source;
    // The source has pixels, so in the Mix case the missing pixels are those of the target.
    source.Create(3, 2, 24, 0);
    CPicture out;
    const struct {
        const char* name;
        // Each entry turns its operation into one flag. The rotation into another picture also
        // reports true if out became valid, so a result written despite a refusal would be
        // noticed. Mix returns nothing, hence its fixed false, and the IsValid check in the loop
        // is what tests it.
        std::function<bool(CPicture&)> run;  // false: the operation refused
    } cases[] = {
        {"Crop", [](CPicture& p) { return p.Crop(0, 0, 1, 1); }},
        {"Resample", [](CPicture& p) { return p.Resample(4, 4); }},
        {"Filter", [](CPicture& p) { return p.Filter(kKernel, 3, 16, 0); }},
        {"Noise", [](CPicture& p) { return p.Noise(50); }},
        {"Negative", [](CPicture& p) { return p.Negative(); }},
        {"GrayScale", [](CPicture& p) { return p.GrayScale(); }},
        {"Light", [](CPicture& p) { return p.Light(20, 0); }},
        {"Lut", [](CPicture& p) { return p.Lut(kTable); }},
        {"CircleTransform", [](CPicture& p) { return p.CircleTransform(CircleKind::kBulge, 0, 100.0f); }},
        {"Flip", [](CPicture& p) { return p.Flip(); }},
        {"Mirror", [](CPicture& p) { return p.Mirror(); }},
        {"RotateLeft", [](CPicture& p) { return p.RotateLeft(); }},
        {"RotateRight", [](CPicture& p) { return p.RotateRight(); }},
        {"RotateLeft into another", [&out](CPicture& p) { return p.RotateLeft(&out) || out.IsValid(); }},
        {"Mix",
         [&source](CPicture& p) {
             p.Mix(source, MixMode::kPaste, 0, 0, false);
             return false;
         }},
    };
    for (const auto& c : cases) {
        // A new picture for each case keeps one operation's effects from reaching the next.
        CPicture empty;
        EXPECT_FALSE(c.run(empty)) << c.name;
        EXPECT_FALSE(empty.IsValid()) << c.name;
    }
}
