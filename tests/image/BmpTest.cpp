// SPDX-License-Identifier: MIT
// BMP reader and writer: header forms, bit depths, run-length data, bit
// fields, palettes, and what hostile or cut-off files must not do.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "image/Picture.h"
#include "image/codecs/Codecs.h"
#include "image/support/BmpBytes.h"
#include "image/support/TestPictures.h"

namespace {

// Exercises the BMP codec from both ends. Writer tests encode a picture and look at the bytes or
// decode them again. Reader tests describe a file in a BmpParts, pack its pixel rows with
// PackRows, let BuildBmp assemble the bytes and hand them to DecodeBmp, then compare pixels,
// palette or resolution with known values. Where a file must be refused, the exact LastError text
// is compared, and some tests also check that a picture already held stays as it was. The tables
// of cases run through one loop each, with SCOPED_TRACE naming the case that failed.
uint32_t Le32At(const std::vector<uint8_t>& b, size_t at) {
    // The top byte is widened before the shift, since shifting it as an int could reach the sign
    // bit.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// Packs indices (or 24-bit colours) into padded rows, bottom row first.
std::vector<uint8_t> PackRows(int width, int height, int bpp, const std::function<uint32_t(int, int)>& value) {
    // Rounds the row up to whole 32-bit units. Three 24-bit pixels are 72 bits: (72 + 31) / 32 = 3
    // units, or 12 bytes, of which the last three are padding.
    const size_t stride = ((static_cast<size_t>(width) * bpp + 31) / 32) * 4;
    std::vector<uint8_t> rows(stride * height, 0);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = rows.data() + stride * y;
        for (int x = 0; x < width; ++x) {
            const uint32_t v = value(x, y);
            switch (bpp) {
                // The leftmost pixel sits in the highest bit: x = 0 shifts by 7, x = 7 by 0. The
                // |= relies on the rows starting out zeroed.
                case 1: row[x / 8] |= static_cast<uint8_t>((v & 1) << (7 - x % 8)); break;
                // Even columns take the high half of the byte, odd columns the low half.
                case 4: row[x / 2] |= static_cast<uint8_t>((v & 15) << (x % 2 ? 0 : 4)); break;
                case 8: row[x] = static_cast<uint8_t>(v); break;
                case 16:
                    row[2 * x] = static_cast<uint8_t>(v);
                    row[2 * x + 1] = static_cast<uint8_t>(v >> 8);
                    break;
                case 24:
                    // The lowest byte goes first, so a colour is passed as red << 16 | green << 8
                    // | blue and lands in the file as blue, green, red.
                    row[3 * x] = static_cast<uint8_t>(v);
                    row[3 * x + 1] = static_cast<uint8_t>(v >> 8);
                    row[3 * x + 2] = static_cast<uint8_t>(v >> 16);
                    break;
                // Copies the word in the machine's own byte order, which gives the low byte first
                // on a little-endian machine.
                case 32: std::memcpy(row + 4 * x, &v, 4); break;
            }
        }
    }
    return rows;
}

// Five different colours, so an entry read from the wrong place in the table does not compare
// equal.
std::vector<PixelColor> FivePalette() {
    return {MakeColor(255, 0, 0), MakeColor(0, 0, 255), MakeColor(10, 200, 30), MakeColor(1, 2, 3),
            MakeColor(250, 251, 252)};
}

bool DecodeBmp(const std::vector<uint8_t>& bytes, CPicture& pic) {
    CMemStream stream = StreamOf(bytes);
    return pic.Decode(stream, kFormatBmp);
}

std::vector<uint8_t> EncodeBmp(CPicture& pic) {
    CMemStream out;
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
    // returning void.
    EXPECT_TRUE(pic.Encode(out, kFormatBmp)) << pic.LastError();
    return out.Data();
}

void ExpectSamePixels(const CPicture& actual, const CPicture& expected) {
    // The sizes are fatal checks and come first, so the loops below stay inside both pictures.
    ASSERT_EQ(actual.GetWidth(), expected.GetWidth());
    ASSERT_EQ(actual.GetHeight(), expected.GetHeight());
    for (uint32_t y = 0; y < expected.GetHeight(); ++y)
        for (uint32_t x = 0; x < expected.GetWidth(); ++x)
            ASSERT_EQ(actual.GetPixelColor(x, y, false), expected.GetPixelColor(x, y, false)) << "at " << x << "," << y;
}

}  // namespace

// ---- writer -----------------------------------------------------------------

TEST(BmpWriter, FileLayoutOfSmallTrueColourPicture) {
    CPicture pic;
    pic.Create(3, 1, 24);
    pic.SetPixelColor(0, 0, MakeColor(1, 2, 3));
    pic.SetPixelColor(1, 0, MakeColor(4, 5, 6));
    pic.SetPixelColor(2, 0, MakeColor(7, 8, 9));
    const std::vector<uint8_t> file = EncodeBmp(pic);
    // File header, information header and one row: three pixels take 9 bytes, padded to 12.
    ASSERT_EQ(file.size(), 14u + 40u + 12u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(Le32At(file, 2), 66u);
    EXPECT_EQ(Le32At(file, 6), 0u);  // both reserved fields
    // The pixels start right after the two headers, 14 + 40, as a 24-bit picture is written here
    // without a palette.
    EXPECT_EQ(Le32At(file, 10), 54u);
    EXPECT_EQ(Le32At(file, 14), 40u);
    EXPECT_EQ(Le32At(file, 18), 3u);
    EXPECT_EQ(Le32At(file, 22), 1u);
    EXPECT_EQ(file[28], 24);
    EXPECT_EQ(Le32At(file, 34), 12u);    // image size
    // 96 / 0.0254 is 3779.5 pixels per metre, rounded up to 3780.
    EXPECT_EQ(Le32At(file, 38), 3780u);  // 96 dpi
    // Each pixel is stored blue first, so the colour (1, 2, 3) appears as 3, 2, 1.
    const uint8_t row[9] = {3, 2, 1, 6, 5, 4, 9, 8, 7};
    EXPECT_EQ(std::memcmp(file.data() + 54, row, 9), 0);
}

TEST(BmpWriter, RoundTripsEveryBitDepth) {
    for (int bpp : {1, 4, 8, 24}) {
        SCOPED_TRACE(bpp);
        CPicture pic;
        // A width of 7 leaves padding at each depth: 7 bits and 28 bits both fill 4 bytes, 7 bytes
        // grow to 8, and 21 bytes grow to 24.
        MakePatternPicture(pic, 7, 5, bpp);
        // The two resolutions differ so that swapped axes would show. 300 dpi is stored as 11811
        // pixels per metre, which is 299.9994 dpi and rounds back to 300.
        pic.SetXDpi(300);
        pic.SetYDpi(72);
        const std::vector<uint8_t> file = EncodeBmp(pic);
        // The block size covers the information header, palette and pixels, so only the 14-byte
        // file header comes on top.
        EXPECT_EQ(file.size(), 14 + pic.GetBlockSize());
        // The pixel offset must skip the palette at 4 bytes per entry; with 256 colours it is 14 +
        // 40 + 1024 = 1078.
        EXPECT_EQ(Le32At(file, 10), 14 + 40 + pic.GetNumColors() * 4);

        CPicture back;
        ASSERT_TRUE(DecodeBmp(file, back)) << back.LastError();
        EXPECT_EQ(back.GetBpp(), static_cast<uint32_t>(bpp));
        EXPECT_EQ(back.GetType(), static_cast<uint32_t>(kFormatBmp));
        EXPECT_EQ(back.GetXDpi(), 300);
        EXPECT_EQ(back.GetYDpi(), 72);
        for (uint32_t i = 0; i < pic.GetNumColors(); ++i) EXPECT_EQ(back.GetPaletteColor(i), pic.GetPaletteColor(i));
        ExpectSamePixels(back, pic);
    }
}

TEST(BmpWriter, RefusesPictureWithoutPixels) {
    CPicture empty;
    CMemStream out;
    // Calls the codec directly. The error is left on the source picture, and nothing may have
    // reached the stream by then.
    EXPECT_FALSE(WriteBmp(out, empty));
    EXPECT_STREQ(empty.LastError(), "null image!!!");
    EXPECT_TRUE(out.Data().empty());
}

// ---- header forms -----------------------------------------------------------

TEST(BmpReader, HeaderForms) {
    // A 5 x 3 4-bit picture using five colours.
    const auto index = [](int x, int y) { return static_cast<uint32_t>((x + 2 * y) % 5); };
    // Each case varies the header around the same pixels. The 56-byte form is accepted here only
    // with one plane, no colours-used count and the exact image size: 5 pixels of 4 bits pad to 4
    // bytes, times 3 rows, gives 12.
    struct Case {
        const char* name;
        uint32_t headerSize;
        bool fileHeader;
        uint32_t colorsUsed;  // 0: all 16 entries are written
        uint16_t planes;
        uint32_t imageSize;
        const char* error;  // null: must decode
    } cases[] = {
        {"OS/2 core", 12, true, 0, 1, 0, nullptr},
        {"OS/2 core, bare", 12, false, 0, 1, 0, nullptr},
        {"40", 40, true, 5, 1, 0, nullptr},
        {"40, bare", 40, false, 5, 1, 0, nullptr},
        {"40, full palette", 40, true, 0, 1, 0, nullptr},
        {"64", 64, true, 5, 1, 0, nullptr},
        {"version 4", 108, true, 5, 1, 0, nullptr},
        {"version 5", 124, true, 5, 1, 0, nullptr},
        {"version 5, bare", 124, false, 5, 1, 0, nullptr},
        {"56 plain", 56, true, 0, 1, 12, nullptr},
        {"56 with colours used", 56, true, 5, 1, 12, "Error reading BMP info"},
        {"56 with wrong image size", 56, true, 0, 1, 0, "Error reading BMP info"},
        {"56 with two planes", 56, true, 0, 2, 12, "Error reading BMP info"},
        {"16", 16, true, 0, 1, 0, "Error reading BMP info"},
        {"0", 0, true, 0, 1, 0, "Error reading BMP info"},
    };
    const std::vector<PixelColor> five = FivePalette();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BmpParts p;
        p.fileHeader = c.fileHeader;
        p.headerSize = c.headerSize;
        p.width = 5;
        p.height = 3;
        p.bpp = 4;
        p.planes = c.planes;
        p.imageSize = c.imageSize;
        p.colorsUsed = c.colorsUsed;
        p.palette = five;
        // A count of 0 stands for the full table of 2^4 = 16 entries, so the table is filled up
        // with a colour the first five do not use.
        if (c.colorsUsed == 0) p.palette.resize(16, MakeColor(9, 9, 9));
        p.pixels = PackRows(5, 3, 4, index);
        CPicture pic;
        const bool ok = DecodeBmp(BuildBmp(p), pic);
        if (c.error) {
            EXPECT_FALSE(ok);
            EXPECT_STREQ(pic.LastError(), c.error);
            // The picture was empty before the call and must not become valid through a failed
            // read.
            EXPECT_FALSE(pic.IsValid());
            continue;
        }
        ASSERT_TRUE(ok) << pic.LastError();
        EXPECT_EQ(pic.GetWidth(), 5u);
        EXPECT_EQ(pic.GetHeight(), 3u);
        EXPECT_EQ(pic.GetBpp(), 4u);
        // Three ranges are checked: the five real colours, the filler where a full table was
        // written, and default entries where the file's table ended after five.
        for (uint32_t i = 0; i < 16; ++i)
            EXPECT_EQ(pic.GetPaletteColor(i), i < 5                  ? five[i]
                                              : p.palette.size() > i ? p.palette[i]
                                                                     : PixelColor())
                << "entry " << i;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) EXPECT_EQ(pic.GetPixelIndex(x, y), index(x, y));
    }
}

TEST(BmpReader, TopDownRowsEndUpBottomFirst) {
    CPicture expected;
    MakePatternPicture(expected, 6, 5, 24);
    BmpParts p;
    p.width = 6;
    // A negative height says that the first row in the file is the top one.
    p.height = -5;
    p.bpp = 24;
    const auto colour = [](int x, int y) {
        const PixelColor c = PatternColor(x, 4 - y);  // file row y is picture row 4 - y
        // Blue goes into the low byte because PackRows writes that byte first.
        return static_cast<uint32_t>(c.blue | (c.green << 8) | (c.red << 16));
    };
    p.pixels = PackRows(6, 5, 24, colour);
    CPicture pic;
    ASSERT_TRUE(DecodeBmp(BuildBmp(p), pic)) << pic.LastError();
    ExpectSamePixels(pic, expected);
}

// ---- bit depths above 8 -------------------------------------------------------

TEST(BmpReader, BitFieldsAndDefaultLayouts) {
    struct Case {
        const char* name;
        uint16_t bpp;
        uint32_t compression;
        uint32_t headerSize;
        // A 40-byte header has no room for masks, so they follow it; the version 4 and 5 headers
        // carry them inside.
        bool masksAfterHeader;
        uint32_t masks[3];
        // The file's single pixel. As 555, 0x7C01 has red 31 and blue 1, which become 31 * 8 = 248
        // and 1 * 8 = 8.
        uint32_t word;
        // Fields are moved up to the top of the byte without filling the low bits, so full 5-bit
        // and 6-bit fields give 248 and 252, not 255. With the 333 masks, 0x0010 holds green 2 in
        // bits 3 to 5, and 2 << 5 is 0x40.
        uint8_t red, green, blue;
    } cases[] = {
        {"555 default", 16, 0, 40, false, {0, 0, 0}, 0x7FFF, 248, 248, 248},
        {"555 default, channels apart", 16, 0, 40, false, {0, 0, 0}, 0x7C01, 248, 0, 8},
        {"555 with another compression", 16, 1, 40, false, {0, 0, 0}, 0x7C01, 248, 0, 8},
        {"565", 16, 3, 40, true, {0xF800, 0x07E0, 0x001F}, 0xFFE0, 248, 252, 0},
        {"565 low bits", 16, 3, 40, true, {0xF800, 0x07E0, 0x001F}, 0x0821, 8, 4, 8},
        {"565 in a version 5 header", 16, 3, 124, false, {0xF800, 0x07E0, 0x001F}, 0x0821, 8, 4, 8},
        {"version 4 masks unused without bit fields", 16, 0, 108, false, {0xF800, 0x07E0, 0x001F}, 0xF800, 240, 0, 0},
        {"880 by the shift rule", 16, 3, 40, true, {0xFF00, 0x00FF, 0x0000}, 0x12AB, 0x12, 0, 0},
        {"333: green's shift would be negative", 16, 3, 40, true, {0x01C0, 0x0038, 0x0007}, 0x01C1, 0xE0, 0, 0x20},
        {"333 green field", 16, 3, 40, true, {0x01C0, 0x0038, 0x0007}, 0x0010, 0, 0x40, 0},
        {"masks outside the word", 16, 3, 40, true, {0xFFFF0000u, 0, 0}, 0xFFFF, 0, 0, 0},
        {"32 default", 32, 0, 40, false, {0, 0, 0}, 0x99112233, 0x11, 0x22, 0x33},
        {"32 bit fields out of order",
         32,
         3,
         40,
         true,
         {0xFF000000u, 0x00000FF0, 0x00FF0000},
         0x11330220,
         0x11,
         0x22,
         0x33},
        {"32 bit fields in a version 4 header",
         32,
         3,
         108,
         false,
         {0xFF000000u, 0x00000FF0, 0x00FF0000},
         0x11330220,
         0x11,
         0x22,
         0x33},
        {"32 with 565 masks", 32, 3, 40, true, {0xF800, 0x07E0, 0x001F}, 0xFFFF, 248, 252, 248},
        {"32 with zero masks", 32, 3, 40, true, {0, 0, 0}, 0xFFFFFFFF, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BmpParts p;
        p.bpp = c.bpp;
        p.compression = c.compression;
        p.headerSize = c.headerSize;
        p.masksAfterHeader = c.masksAfterHeader;
        // The masks are copied for every case, also where the compression gives them no meaning.
        // That is how the version 4 case shows them being ignored: 0xF800 read as 555 has red 30,
        // hence 240.
        std::memcpy(p.masks, c.masks, sizeof(p.masks));
        p.pixels = PackRows(1, 1, c.bpp, [&](int, int) { return c.word; });
        CPicture pic;
        ASSERT_TRUE(DecodeBmp(BuildBmp(p), pic)) << pic.LastError();
        // Both 16-bit and 32-bit files are held as 24-bit pictures, so the fourth byte of a 32-bit
        // pixel is dropped.
        EXPECT_EQ(pic.GetBpp(), 24u);
        EXPECT_EQ(pic.GetPixelColor(0, 0, false), MakeColor(c.red, c.green, c.blue));
    }
}

TEST(BmpReader, SixteenBitRowsArePaddedToFourBytes) {
    // Width 3: six pixel bytes and two padding bytes per row.
    const auto word = [](int x, int y) { return static_cast<uint32_t>((x + 1) << 10 | (y + 1) << 5 | (x + y)); };
    BmpParts p;
    p.width = 3;
    p.height = 2;
    p.bpp = 16;
    p.pixels = PackRows(3, 2, 16, word);
    // Two rows of 6 + 2 bytes. A reader that ignored the padding would start the second row two
    // bytes early.
    ASSERT_EQ(p.pixels.size(), 16u);
    CPicture pic;
    ASSERT_TRUE(DecodeBmp(BuildBmp(p), pic)) << pic.LastError();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(pic.GetPixelColor(x, y, false),
                      MakeColor(static_cast<uint8_t>((x + 1) * 8), static_cast<uint8_t>((y + 1) * 8),
                                static_cast<uint8_t>((x + y) * 8)));
}

TEST(BmpReader, CompressionAndDepthChecks) {
    struct Case {
        uint16_t bpp;
        uint32_t compression;
        // The message depends on the depth: at 24 and 32 bits a bad compression is unknown, at 8
        // bits and below it is not supported, and a depth that is itself invalid already fails
        // with the header.
        const char* message;
    } cases[] = {
        {24, 1, "unknown compression"},           {24, 3, "unknown compression"},
        {32, 1, "unknown compression"},           {32, 2, "unknown compression"},
        {8, 3, "compression type not supported"}, {4, 4, "compression type not supported"},
        {1, 5, "compression type not supported"}, {30000, 0, "Error reading BMP info"},
        {0, 0, "Error reading BMP info"},         {2, 0, "Error reading BMP info"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bpp) + "/" + std::to_string(c.compression));
        BmpParts p;
        p.bpp = c.bpp;
        p.compression = c.compression;
        p.width = 2;
        p.height = 2;
        // More than the 16 bytes that 2 x 2 pixels need at 32 bits, so running out of pixel data
        // is not what makes these cases fail.
        p.pixels.assign(64, 0);
        CPicture pic;
        EXPECT_FALSE(DecodeBmp(BuildBmp(p), pic));
        EXPECT_STREQ(pic.LastError(), c.message);
    }
}

// ---- run-length data ----------------------------------------------------------

TEST(BmpReader, RunLengthExpansion) {
    struct Case {
        const char* name;
        uint16_t bpp;
        uint32_t compression;
        // Pixels that no run reaches stay at index 0. In the RLE8 case the delta from column 0 of
        // row 1 leads to column 2 of row 2, which leaves row 1 empty, and the run of ten 9s is
        // clipped to the six columns of row 3.
        std::vector<uint8_t> data;
        std::vector<std::vector<uint8_t>> rows;  // bottom row first, width 6
    } cases[] = {
        {"RLE8",
         8,
         1,
         {3,  5, 0, 3, 1, 2, 3, 0,  // run of three 5s; absolute 1 2 3 and its pad byte
          0,  0,                    // end of line
          0,  2, 2, 1,              // delta: right 2, up 1
          2,  7, 0, 0,              // two 7s; end of line
          10, 9,                    // run past the right edge
          0,  1},                   // end of bitmap
         {{5, 5, 5, 1, 2, 3}, {0, 0, 0, 0, 0, 0}, {0, 0, 7, 7, 0, 0}, {9, 9, 9, 9, 9, 9}}},
        {"RLE4",
         4,
         2,
         {5, 0x12, 0,    0,              // 1 2 1 2 1; end of line
          0, 3,    0x34, 0x50,           // absolute 3 4 5 (two bytes, no pad)
          0, 2,    1,    1,              // delta: right 1, up 1
          2, 0x66, 0,    0,              // 6 6; end of line
          0, 5,    0xAB, 0xCD, 0xE0, 0,  // absolute A B C D E and its pad byte
          0, 1},
         {{1, 2, 1, 2, 1, 0}, {3, 4, 5, 0, 0, 0}, {0, 0, 0, 0, 6, 6}, {10, 11, 12, 13, 14, 0}}},
        {"delta and runs past the picture are dropped",
         8,
         1,
         {4, 1, 0, 2, 255, 0, 200, 2, 0, 2, 0, 255, 9, 9, 0, 1},
         {{1, 1, 1, 1, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}}},
        {"rows used up without end of bitmap",
         8,
         1,
         {6, 1, 0, 0, 6, 2, 0, 0, 6, 3, 0, 0, 6, 4, 0, 0},
         {{1, 1, 1, 1, 1, 1}, {2, 2, 2, 2, 2, 2}, {3, 3, 3, 3, 3, 3}, {4, 4, 4, 4, 4, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same data is read in both directions. Only the sign of the height differs, so data
        // row y belongs to picture row y or, top-down, to row 3 - y.
        for (bool topDown : {false, true}) {
            BmpParts p;
            p.width = 6;
            p.height = topDown ? -4 : 4;
            p.bpp = c.bpp;
            p.compression = c.compression;
            // Sixteen entries cover each index used in the tables, the highest being 14. The
            // colours do not matter, as only indices are compared.
            p.colorsUsed = 16;
            p.palette.assign(16, MakeColor(1, 1, 1));
            p.pixels = c.data;
            CPicture pic;
            ASSERT_TRUE(DecodeBmp(BuildBmp(p), pic)) << pic.LastError();
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 6; ++x)
                    EXPECT_EQ(pic.GetPixelIndex(x, topDown ? 3 - y : y), c.rows[y][x])
                        << "top-down " << topDown << " at " << x << "," << y;
        }
    }
}

TEST(BmpReader, RunLengthDataCutShortFails) {
    BmpParts p;
    p.width = 6;
    p.height = 4;
    p.bpp = 8;
    p.compression = 1;
    p.palette.assign(256, PixelColor());
    // The first row is complete and ended, so the failure comes after part of the picture has
    // already been expanded.
    p.pixels = {6, 1, 0, 0, 0, 3, 1};  // the absolute run stops after one byte
    CPicture pic;
    MakeRedOnBlue(pic);
    EXPECT_FALSE(DecodeBmp(BuildBmp(p), pic));
    EXPECT_STREQ(pic.LastError(), "Truncated BMP file");
    EXPECT_EQ(pic.GetWidth(), 6u);
    // The file is 6 pixels wide as well, so this red pixel is what tells the old picture from a
    // half-decoded one.
    EXPECT_EQ(pic.GetPixelColor(1, 3, false), MakeColor(255, 0, 0));
}

// ---- palette, pixel offset, resolution ---------------------------------------

TEST(BmpReader, PaletteRules) {
    const auto index = [](int x, int y) { return static_cast<uint32_t>(x + 4 * y); };
    struct Case {
        const char* name;
        // The count the header claims, which may differ from the number of entries really written.
        // 305402420 entries cannot be there; the file still loads if its pixel offset says where
        // the pixels begin, and fails where that place would have to be worked out from the count.
        uint32_t colorsUsed;
        size_t entriesWritten;
        bool fileHeader;
        bool ok;
    } cases[] = {
        {"short table", 8, 8, true, true},
        {"table longer than the picture's palette", 300, 300, true, true},
        {"absurd count, pixel offset given", 305402420, 256, true, true},
        {"absurd count, no pixel offset", 305402420, 256, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BmpParts p;
        p.fileHeader = c.fileHeader;
        p.width = 4;
        p.height = 2;
        p.bpp = 8;
        p.colorsUsed = c.colorsUsed;
        for (size_t i = 0; i < c.entriesWritten; ++i)
            p.palette.push_back(MakeColor(static_cast<uint8_t>(i), static_cast<uint8_t>(i * 3), 200));
        // The fourth byte of each entry is filled in the file, to show that it does not reach the
        // picture's palette.
        p.paletteReserved = 0xFF;
        p.pixels = PackRows(4, 2, 8, index);
        CPicture pic;
        const bool ok = DecodeBmp(BuildBmp(p), pic);
        ASSERT_EQ(ok, c.ok) << pic.LastError();
        if (!ok) continue;
        // An 8-bit picture holds 256 entries, so of 300 in the file the last 44 are passed over;
        // with 8 in the file, entries 8 to 255 keep the default.
        const uint32_t kept = std::min<uint32_t>(c.colorsUsed, 256);
        for (uint32_t i = 0; i < 256; ++i) {
            const PixelColor want =
                i < kept ? MakeColor(static_cast<uint8_t>(i), static_cast<uint8_t>(i * 3), 200) : PixelColor();
            ASSERT_EQ(pic.GetPaletteColor(i), want) << "entry " << i;  // reserved byte 0
        }
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) EXPECT_EQ(pic.GetPixelIndex(x, y), index(x, y));
    }
}

TEST(BmpReader, PixelOffsetIsHonoured) {
    for (uint16_t bpp : {8, 24}) {
        BmpParts p;
        p.width = 2;
        p.height = 2;
        p.bpp = bpp;
        p.colorsUsed = bpp == 8 ? 2 : 256;  // a 24-bit file may carry a table too
        p.palette.assign(p.colorsUsed, MakeColor(9, 8, 7));
        // Entry 0 is made different from the rest, so that index 0 and index 1 can be told apart
        // in the 8-bit file.
        p.palette[0] = PixelColor();
        // Seven stray bytes lie between the table and the pixels. Reading on directly after the
        // table would take them for pixels; only the stored offset leads past them.
        p.gap = 7;
        // One value serves both depths: odd columns give 0x010101, which is index 1 in its low
        // byte at 8 bits and the colour (1, 1, 1) at 24 bits.
        p.pixels = PackRows(2, 2, bpp, [](int x, int y) { return static_cast<uint32_t>(x + 2 * y) % 2 * 0x010101u; });
        CPicture pic;
        ASSERT_TRUE(DecodeBmp(BuildBmp(p), pic)) << pic.LastError();
        EXPECT_EQ(pic.GetPixelColor(1, 0, false), bpp == 8 ? MakeColor(9, 8, 7) : MakeColor(1, 1, 1));
        EXPECT_EQ(pic.GetPixelColor(0, 1, false), bpp == 8 ? PixelColor() : MakeColor(0, 0, 0));
    }
}

TEST(BmpReader, ResolutionFromPixelsPerMetre) {
    // headerPpm: what the picture's own header says after the round trip
    // through dots per inch; the largest saturates instead of wrapping.
    struct Case {
        int32_t ppm;
        // Pixels per metre times 0.0254, rounded: 2835 gives 72.009 and so 72. Zero, negative
        // values and values that round to zero, such as 3 (0.0762), fall back to 96.
        int32_t dpi;
        // For the largest value, 54546085 / 0.0254 is about 2147483661, just above what an int32_t
        // holds, so 2147483647 is expected.
        int32_t headerPpm;
    } cases[] = {
        {2835, 72, 2835},
        {3780, 96, 3780},
        {1417, 36, 1417},
        {11811, 300, 11811},
        {30000000, 762000, 30000000},
        {2147483647, 54546085, 2147483647},
        {0, 96, 3780},
        {3, 96, 3780},
        {-3780, 96, 3780},
    };
    for (const Case& c : cases) {
        BmpParts p;
        p.xPpm = c.ppm;
        // The vertical value stays fixed while the horizontal one varies, so a mix-up of the axes
        // would show.
        p.yPpm = 2835;
        p.pixels.assign(4, 0);
        CPicture pic;
        ASSERT_TRUE(DecodeBmp(BuildBmp(p), pic)) << pic.LastError();
        EXPECT_EQ(pic.GetXDpi(), c.dpi) << c.ppm;
        EXPECT_EQ(pic.GetYDpi(), 72);
        EXPECT_EQ(pic.GetHeader().xPelsPerMeter, c.headerPpm) << c.ppm;
    }
}

// ---- failures -------------------------------------------------------------------

TEST(BmpReader, FailuresLeaveThePictureAlone) {
    const auto file = [](const std::function<void(BmpParts&)>& change) {
        BmpParts p;
        p.width = 4;
        p.height = 3;
        p.bpp = 24;
        // A valid 4 x 3 file at 24 bits: 12 bytes per row without padding, 36 in all. Each case
        // breaks it in one respect through `change`, which runs before the bytes are built.
        p.pixels.assign(36, 0x40);
        change(p);
        return BuildBmp(p);
    };
    const char* const kZeroSize = "Error reading BMP info: width and height must be greater than zero";
    std::vector<uint8_t> cutPixels = file([](BmpParts&) {});
    // Takes away the last row of 12 bytes and one byte of the row before it.
    cutPixels.resize(cutPixels.size() - 13);
    std::vector<uint8_t> cutPalette = file([](BmpParts& p) {
        p.bpp = 8;
        p.palette.assign(256, PixelColor());
    });
    // Leaves 100 of the table's 1024 bytes, which is 25 of 256 entries.
    cutPalette.resize(14 + 40 + 100);
    std::vector<uint8_t> cutInfo = file([](BmpParts&) {});
    // Leaves 16 of the 40 bytes of the information header.
    cutInfo.resize(30);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* message;
    } cases[] = {
        {"empty", {}, "Not a BMP"},
        {"shorter than the file header", {'B', 'M', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, "Not a BMP"},
        {"file header only", file([](BmpParts& p) { p.pixels.clear(); }), "Truncated BMP file"},
        {"cut in the information header", cutInfo, "Error reading BMP info"},
        {"cut in the palette", cutPalette, "Error reading BMP info"},
        {"cut in the pixels", cutPixels, "Truncated BMP file"},
        {"negative width", file([](BmpParts& p) { p.width = -4; }), kZeroSize},
        {"zero height", file([](BmpParts& p) { p.height = 0; }), kZeroSize},
        {"most negative height", file([](BmpParts& p) { p.height = INT32_MIN; }),
         "picture too large: 4 x 2147483648 pixels of 24 bits need 25769803776 bytes, more than "
         "the limit of 1073741824 bytes; set VEXLOR_MAX_PICTURE_MB (in MiB) to raise it"},
        {"beyond the memory limit", file([](BmpParts& p) {
             // 3000000 * 3 bytes times 2000000 rows is 18000000000000 bytes, so the limit must
             // stop it before any memory is asked for or data is missed.
             p.width = 3000000;
             p.height = 2000000;
         }),
         "picture too large: 3000000 x 2000000 pixels of 24 bits need 18000000000000 bytes, more "
         "than the limit of 1073741824 bytes; set VEXLOR_MAX_PICTURE_MB (in MiB) to raise it"},
        {"large picture, no data behind it", file([](BmpParts& p) {
             // 15000 * 15000 * 3 is 675000000 bytes, which is below the limit, so the expected
             // error is the missing data and not the size.
             p.width = 15000;
             p.height = 15000;
         }),
         "Truncated BMP file"},
        {"large RLE picture, a few bytes of data", file([](BmpParts& p) {
             // 900000000 bytes expanded, again below the limit. The two data bytes are a proper
             // end-of-bitmap mark, yet so little data for such a size must be refused.
             p.width = 30000;
             p.height = 30000;
             p.bpp = 8;
             p.compression = 1;
             p.palette.assign(256, PixelColor());
             p.pixels = {0, 1};
         }),
         "Truncated BMP file"},
        {"pixel offset past the end", file([](BmpParts& p) { p.pixelOffset = 1 << 30; }), "Truncated BMP file"},
        {"56-byte header declaring sizes past 64 bits", file([](BmpParts& p) {
             // Nearly 2^31 columns by 2^31 rows at 32 bits come to almost 2^67 bits. A 64-bit
             // product would wrap, and the result must not pass for the declared image size.
             p.headerSize = 56;
             p.width = INT32_MAX;
             p.height = INT32_MIN;
             p.bpp = 32;
             p.imageSize = 36;
         }),
         "Error reading BMP info"},
        {"huge header size, no file header", file([](BmpParts& p) {
             p.fileHeader = false;
             // Adding 16 or more to this in 32 bits wraps round to a small number, which would
             // make a position far past the end look like one inside the file.
             p.headerSize = 0xFFFFFFF0u;
             p.imageSize = 36;
         }),
         "Truncated BMP file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPicture pic;
        // Starts from a 6 x 5 picture with known colours, a size that differs from the 4 x 3 base
        // file, so any part of the failed read that leaked through would show.
        MakeRedOnBlue(pic);
        EXPECT_FALSE(DecodeBmp(c.bytes, pic));
        EXPECT_STREQ(pic.LastError(), c.message);
        ASSERT_TRUE(pic.IsValid());
        EXPECT_EQ(pic.GetWidth(), 6u);
        EXPECT_EQ(pic.GetHeight(), 5u);
        EXPECT_EQ(pic.GetPixelColor(1, 3, false), MakeColor(255, 0, 0));
        EXPECT_EQ(pic.GetPixelColor(0, 0, false), MakeColor(0, 0, 255));
    }
}

// Every prefix and many single-byte changes of a few valid files: the reader
// must return (true or false) without touching memory it does not own; the
// sanitizer build checks the "without touching".
TEST(BmpReader, SurvivesCutAndCorruptedFiles) {
    std::vector<std::vector<uint8_t>> seeds;
    {
        CPicture pic;
        // A plain file with a palette and padded rows, produced by the writer; the other seeds are
        // put together by hand to reach run-length data and bit fields.
        MakePatternPicture(pic, 5, 3, 4);
        seeds.push_back(EncodeBmp(pic));
    }
    {
        BmpParts p;
        p.width = 6;
        p.height = -4;
        p.bpp = 8;
        p.compression = 1;
        p.palette.assign(4, MakeColor(1, 2, 3));
        p.colorsUsed = 4;
        // The same bytes serve as RLE8 and then as RLE4, where they mean different runs. Indices
        // up to 10 go beyond the four palette entries that are given.
        p.pixels = {3, 5, 0, 3, 1, 2, 3, 0, 0, 0, 0, 2, 2, 1, 2, 7, 0, 0, 10, 9, 0, 1};
        seeds.push_back(BuildBmp(p));
        // The parts are reused, so size, palette and data carry over and only the depth and
        // compression change.
        p.bpp = 4;
        p.compression = 2;
        seeds.push_back(BuildBmp(p));
    }
    {
        BmpParts p;
        p.headerSize = 124;
        p.width = 3;
        p.height = 2;
        p.bpp = 16;
        p.compression = 3;
        p.masks[0] = 0xF800;
        p.masks[1] = 0x07E0;
        p.masks[2] = 0x001F;
        p.pixels.assign(16, 0x5A);
        seeds.push_back(BuildBmp(p));
        // From here the masks follow a 40-byte header instead of lying inside a 124-byte one, and
        // 3 x 2 pixels at 32 bits need 24 bytes. The 565 masks carry over.
        p.headerSize = 40;
        p.masksAfterHeader = true;
        p.bpp = 32;
        p.pixels.assign(24, 0xC3);
        seeds.push_back(BuildBmp(p));
    }
    for (const std::vector<uint8_t>& seed : seeds) {
        // Runs from the empty file up to one byte short of the whole.
        for (size_t n = 0; n < seed.size(); ++n) {
            CPicture pic;
            const std::vector<uint8_t> cut(seed.begin(), seed.begin() + n);
            // Either result is accepted. What is required is that a reported success comes with a
            // valid picture.
            if (DecodeBmp(cut, pic)) {
                EXPECT_TRUE(pic.IsValid());
            }
        }
        // Values at the edges of a byte: none, one, the largest without the sign bit, the sign bit
        // alone and all bits. In the top byte of a height, 0x80 turns it negative; in a run count,
        // 0xFF makes the run overshoot the row.
        const uint8_t values[] = {0x00, 0x01, 0x7F, 0x80, 0xFF};
        for (size_t at = 0; at < seed.size(); ++at) {
            for (uint8_t v : values) {
                // Each change starts from an intact copy, so exactly one position is overwritten
                // at a time.
                std::vector<uint8_t> bad = seed;
                bad[at] = v;
                CPicture pic;
                if (DecodeBmp(bad, pic)) {
                    ASSERT_TRUE(pic.IsValid());
                    // Touch every pixel through the accessors.
                    for (uint32_t y = 0; y < pic.GetHeight(); ++y)
                        for (uint32_t x = 0; x < pic.GetWidth(); ++x) (void)pic.GetPixelColor(x, y);
                }
            }
        }
    }
}
