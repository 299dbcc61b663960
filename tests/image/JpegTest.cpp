// SPDX-License-Identifier: MIT
// JPEG reader and writer: round trips, the file's header fields, the refused
// palette picture, and the library's messages for bad input.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include <jpeglib.h>

#include "image/ByteStream.h"
#include "image/Picture.h"
#include "image/codecs/Codecs.h"

namespace {

// Four solid 16 x 16 quadrants (whole JPEG blocks and chroma blocks, so the
// colours survive compression nearly unchanged), none symmetric to another:
// a flip, a mirror or a red/blue swap moves a colour to the wrong place.
const PixelColor kTopLeft = MakeColor(220, 30, 40);       // red
const PixelColor kTopRight = MakeColor(30, 40, 220);      // blue
const PixelColor kBottomLeft = MakeColor(40, 200, 60);    // green
const PixelColor kBottomRight = MakeColor(240, 230, 40);  // yellow

void MakeQuadrants(CPicture& pic) {
    ASSERT_NE(pic.Create(32, 32, 24, 0), nullptr);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool top = y >= 16;  // rows count from the bottom
            const bool left = x < 16;
            pic.SetPixelColor(x, y, top ? (left ? kTopLeft : kTopRight) : (left ? kBottomLeft : kBottomRight));
        }
}

void ExpectNear(PixelColor actual, PixelColor expected, int tolerance, const char* where) {
    EXPECT_NEAR(actual.red, expected.red, tolerance) << where;
    EXPECT_NEAR(actual.green, expected.green, tolerance) << where;
    EXPECT_NEAR(actual.blue, expected.blue, tolerance) << where;
}

std::vector<uint8_t> Encode(CPicture& pic) {
    CMemStream out;
    EXPECT_TRUE(WriteJpeg(out, pic)) << pic.LastError();
    return out.Data();
}

bool Decode(const std::vector<uint8_t>& bytes, CPicture& pic) {
    CMemStream in(bytes.data(), bytes.size());
    return ReadJpeg(in, pic);
}

// Position of the first marker `code` (the byte after 0xFF) in a JPEG file.
size_t FindMarker(const std::vector<uint8_t>& bytes, uint8_t code) {
    for (size_t i = 2; i + 1 < bytes.size();) {
        if (bytes[i] != 0xFF) return std::string::npos;
        if (bytes[i + 1] == code) return i;
        const size_t length = (bytes[i + 2] << 8) | bytes[i + 3];
        i += 2 + length;
    }
    return std::string::npos;
}

// A JPEG made directly with the library, for inputs our writer never makes.
std::vector<uint8_t> LibraryJpeg(int width, int height, int components, J_COLOR_SPACE space,
                                 const std::vector<uint8_t>& samples, int quality = 100, bool progressive = false) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = components;
    cinfo.in_color_space = space;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.density_unit = 2;  // dots per centimetre
    cinfo.X_density = 59;    // 149.86 dpi
    cinfo.Y_density = 118;   // 299.72 dpi
    if (progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(&samples[cinfo.next_scanline * width * components]);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<uint8_t> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

TEST(JpegTest, ColourRoundTripKeepsOrientationChannelsAndDensity) {
    CPicture pic;
    MakeQuadrants(pic);
    pic.SetXDpi(150);
    pic.SetYDpi(72);
    const std::vector<uint8_t> bytes = Encode(pic);
    ASSERT_GT(bytes.size(), 20u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xD8);
    // JFIF APP0 right after SOI: density unit 1, x and y density big-endian.
    ASSERT_EQ(std::memcmp(&bytes[6], "JFIF", 5), 0);
    EXPECT_EQ(bytes[13], 1);
    EXPECT_EQ((bytes[14] << 8) | bytes[15], 150);
    EXPECT_EQ((bytes[16] << 8) | bytes[17], 72);
    // Baseline, three components, 2 x 2 subsampled chroma.
    const size_t sof = FindMarker(bytes, 0xC0);
    ASSERT_NE(sof, std::string::npos);
    EXPECT_EQ(bytes[sof + 9], 3);
    EXPECT_EQ(bytes[sof + 11], 0x22);
    // Nothing but JFIF among the application markers.
    for (uint8_t app = 0xE1; app <= 0xEF; ++app) EXPECT_EQ(FindMarker(bytes, app), std::string::npos);

    CPicture back;
    ASSERT_TRUE(Decode(bytes, back)) << back.LastError();
    EXPECT_EQ(back.GetWidth(), 32u);
    EXPECT_EQ(back.GetHeight(), 32u);
    EXPECT_EQ(back.GetBpp(), 24u);
    EXPECT_EQ(back.GetType(), kFormatJpeg);
    EXPECT_EQ(back.GetXDpi(), 150);
    EXPECT_EQ(back.GetYDpi(), 72);
    ExpectNear(back.GetPixelColor(4, 27), kTopLeft, 6, "top left");
    ExpectNear(back.GetPixelColor(27, 27), kTopRight, 6, "top right");
    ExpectNear(back.GetPixelColor(4, 4), kBottomLeft, 6, "bottom left");
    ExpectNear(back.GetPixelColor(27, 4), kBottomRight, 6, "bottom right");
}

TEST(JpegTest, QualityScalesTheQuantisationTables) {
    CPicture pic;
    MakeQuadrants(pic);
    for (int y = 0; y < 32; ++y)  // some texture, so that quality matters
        for (int x = 0; x < 32; ++x)
            pic.SetPixelColor(x, y,
                              MakeColor(static_cast<uint8_t>(x * 7 ^ y * 3), static_cast<uint8_t>(y * 8),
                                        static_cast<uint8_t>((x * y) & 255)));
    pic.SetJpegQuality(95);
    const std::vector<uint8_t> fine = Encode(pic);
    pic.SetJpegQuality(20);
    const std::vector<uint8_t> coarse = Encode(pic);
    EXPECT_LT(coarse.size(), fine.size());
    // First luminance quantisation value: 16 at quality 50, scaled by quality.
    const size_t dqt = FindMarker(fine, 0xDB);
    ASSERT_NE(dqt, std::string::npos);
    EXPECT_EQ(fine[dqt + 4], 0x00);  // 8-bit table 0
    EXPECT_EQ(fine[dqt + 5], 2);     // 16 at 10 %, rounded
    // At quality 20 some values pass 255: the table is written with 16-bit
    // entries instead of being clamped to baseline's 8 bits.
    const size_t coarseDqt = FindMarker(coarse, 0xDB);
    ASSERT_NE(coarseDqt, std::string::npos);
    EXPECT_EQ(coarse[coarseDqt + 4], 0x10);
    EXPECT_EQ((coarse[coarseDqt + 5] << 8) | coarse[coarseDqt + 6], 40);  // 16 at 250 %
}

TEST(JpegTest, GreyRoundTripWritesOneComponent) {
    CPicture pic;
    ASSERT_NE(pic.Create(24, 16, 8, 0), nullptr);
    pic.SetGrayPalette();
    ASSERT_TRUE(pic.IsGrayScale());
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) pic.SetPixelIndex(x, y, static_cast<uint8_t>(y < 8 ? 30 : (x < 8 ? 200 : 120)));
    const std::vector<uint8_t> bytes = Encode(pic);
    const size_t sof = FindMarker(bytes, 0xC0);
    ASSERT_NE(sof, std::string::npos);
    EXPECT_EQ(bytes[sof + 9], 1);

    CPicture back;
    ASSERT_TRUE(Decode(bytes, back)) << back.LastError();
    EXPECT_EQ(back.GetBpp(), 8u);
    EXPECT_TRUE(back.IsGrayScale());
    EXPECT_NEAR(back.GetPixelIndex(2, 2), 30, 3);
    EXPECT_NEAR(back.GetPixelIndex(2, 13), 200, 3);
    EXPECT_NEAR(back.GetPixelIndex(20, 13), 120, 3);
}

TEST(JpegTest, PalettePicturesOtherThanTheGreyRampAreRefusedBeforeWriting) {
    struct Case {
        int bpp;
        bool grayPalette;
        const char* what;
    };
    const Case cases[] = {
        {8, false, "8-bit colour palette"},
        {4, true, "16-step grey ramp"},
        {1, true, "black and white"},
    };
    for (const Case& c : cases) {
        CPicture pic;
        ASSERT_NE(pic.Create(5, 3, c.bpp, 0), nullptr);
        if (c.grayPalette)
            pic.SetGrayPalette();
        else
            pic.SetPaletteColor(1, MakeColor(255, 0, 0));
        pic.Clear(0);
        CMemStream out;
        EXPECT_FALSE(WriteJpeg(out, pic)) << c.what;
        EXPECT_STREQ(pic.LastError(), "JPEG can save only RGB or GreyScale images") << c.what;
        EXPECT_TRUE(out.Data().empty()) << c.what;
    }
}

TEST(JpegTest, WriterReportsTheLibraryMessageWhenTheStreamFails) {
    // Accepts nothing: every write fails, as on a full disk.
    class FullStream : public CMemStream {
    public:
        size_t Write(const void*, size_t, size_t) override { return 0; }
    };
    CPicture pic;
    MakeQuadrants(pic);
    FullStream out;
    EXPECT_FALSE(WriteJpeg(out, pic));
    EXPECT_STREQ(pic.LastError(), "Output file write error --- out of disk space?");
    EXPECT_TRUE(pic.IsValid());
}

TEST(JpegTest, WriterRefusesAPictureWithoutPixels) {
    CPicture pic;
    CMemStream out;
    EXPECT_FALSE(WriteJpeg(out, pic));
    EXPECT_STREQ(pic.LastError(), "null image!!!");
}

TEST(JpegTest, FourComponentFilesAreFoldedIntoColourByTheCmykFormula) {
    // One flat 16 x 16 colour at quality 100 decodes back to its own bytes.
    const int c = 200, m = 100, y = 50, k = 128;
    std::vector<uint8_t> samples;
    for (int i = 0; i < 16 * 16; ++i) samples.insert(samples.end(), {uint8_t(c), uint8_t(m), uint8_t(y), uint8_t(k)});
    const std::vector<uint8_t> bytes = LibraryJpeg(16, 16, 4, JCS_CMYK, samples);
    CPicture pic;
    ASSERT_TRUE(Decode(bytes, pic)) << pic.LastError();
    EXPECT_EQ(pic.GetBpp(), 24u);
    const PixelColor got = pic.GetPixelColor(7, 7);
    EXPECT_NEAR(got.red, k * c / 255, 1);
    EXPECT_NEAR(got.green, k * m / 255, 1);
    EXPECT_NEAR(got.blue, k * y / 255, 1);
}

TEST(JpegTest, DensityInDotsPerCentimetreBecomesDotsPerInch) {
    std::vector<uint8_t> samples(8 * 8 * 3, 128);
    CPicture pic;
    ASSERT_TRUE(Decode(LibraryJpeg(8, 8, 3, JCS_RGB, samples), pic)) << pic.LastError();
    EXPECT_EQ(pic.GetXDpi(), 150);
    EXPECT_EQ(pic.GetYDpi(), 300);
}

TEST(JpegTest, BadInputFailsWithTheLibraryMessage) {
    struct Case {
        std::vector<uint8_t> bytes;
        const char* message;
    };
    const char text[] = "Hello, this is not a picture.";
    const Case cases[] = {
        {std::vector<uint8_t>(text, text + sizeof text - 1), "Not a JPEG file: starts with 0x48 0x65"},
        {{}, "Empty input file"},
        {{0xFF, 0xD8, 0xFF, 0xD9}, "JPEG datastream contains no image"},
    };
    for (const Case& c : cases) {
        CPicture pic;
        EXPECT_FALSE(Decode(c.bytes, pic));
        EXPECT_STREQ(pic.LastError(), c.message);
        EXPECT_FALSE(pic.IsValid());
    }
}

TEST(JpegTest, TruncatedFileDecodesWhatIsThere) {
    CPicture pic;
    MakeQuadrants(pic);
    std::vector<uint8_t> bytes = Encode(pic);
    const size_t scan = FindMarker(bytes, 0xDA);
    ASSERT_NE(scan, std::string::npos);
    bytes.resize(scan + (bytes.size() - scan) / 2);
    CPicture back;
    ASSERT_TRUE(Decode(bytes, back)) << back.LastError();
    EXPECT_EQ(back.GetWidth(), 32u);
    ExpectNear(back.GetPixelColor(4, 27), kTopLeft, 6, "top left survives");
}

TEST(JpegTest, TinyFileClaimingAHugePictureFailsBeforeAllocating) {
    CPicture pic;
    MakeQuadrants(pic);
    std::vector<uint8_t> bytes = Encode(pic);
    const size_t sof = FindMarker(bytes, 0xC0);
    ASSERT_NE(sof, std::string::npos);
    // 60000 x 40000: far more pixels than a file this size can describe,
    // though still under the picture's memory rule.
    bytes[sof + 5] = 40000 >> 8;
    bytes[sof + 6] = 40000 & 255;
    bytes[sof + 7] = 60000 >> 8;
    bytes[sof + 8] = 60000 & 255;
    CPicture back;
    EXPECT_FALSE(Decode(bytes, back));
    EXPECT_STREQ(back.LastError(), "JPEG file too short for its picture size");
    EXPECT_FALSE(back.IsValid());
}

TEST(JpegTest, MultiScanFileBeyondTheLibraryMemoryBudgetFailsCleanly) {
    // A progressive file keeps coefficients for the whole picture while it
    // reads its scans, two bytes a sample. Under a 64 MB limit claim 7000 x
    // 7000 in grey (a 49 MB picture, 98 MB of coefficients) and pad the file
    // with comments so that its size does not give it away: the library must
    // refuse at the same limit, not allocate.
    setenv("VEXLOR_MAX_PICTURE_MB", "64", 1);
    std::vector<uint8_t> samples(16 * 16, 100);
    const std::vector<uint8_t> small = LibraryJpeg(16, 16, 1, JCS_GRAYSCALE, samples, 90, true);
    std::vector<uint8_t> bytes(small.begin(), small.begin() + 2);  // SOI
    for (int i = 0; i < 28; ++i) {
        bytes.insert(bytes.end(), {0xFF, 0xFE, 0xFF, 0xFF});  // COM of 65533 bytes
        bytes.insert(bytes.end(), 65533, 'x');
    }
    bytes.insert(bytes.end(), small.begin() + 2, small.end());
    const size_t sof = FindMarker(bytes, 0xC2);
    ASSERT_NE(sof, std::string::npos);
    for (size_t at : {sof + 5, sof + 7}) {
        bytes[at] = 7000 >> 8;
        bytes[at + 1] = 7000 & 255;
    }
    CPicture pic;
    EXPECT_FALSE(Decode(bytes, pic));
    EXPECT_STREQ(pic.LastError(), "Backing store not supported");
    EXPECT_FALSE(pic.IsValid());

    // Past the limit the picture itself is refused, sizes named, before
    // the library allocates anything for it.
    for (size_t at : {sof + 5, sof + 7}) {
        bytes[at] = 9000 >> 8;
        bytes[at + 1] = 9000 & 255;
    }
    EXPECT_FALSE(Decode(bytes, pic));
    EXPECT_STREQ(pic.LastError(),
                 "picture too large: 9000 x 9000 pixels of 8 bits need 81000000 bytes, more than the "
                 "limit of 67108864 bytes; set VEXLOR_MAX_PICTURE_MB (in MiB) to raise it");
    unsetenv("VEXLOR_MAX_PICTURE_MB");
}

TEST(JpegTest, SaveAndLoadGoThroughTheFile) {
    CPicture pic;
    MakeQuadrants(pic);
    char path[] = "/tmp/vexlor-jpegtest-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    ASSERT_TRUE(pic.Save(path, kFormatJpeg)) << pic.LastError();
    CPicture back;
    EXPECT_TRUE(back.Load(path, kFormatJpeg)) << back.LastError();
    ExpectNear(back.GetPixelColor(27, 27), kTopRight, 6, "top right");
    std::remove(path);
}

}  // namespace
