// SPDX-License-Identifier: MIT
// GIF reader and writer. The reader is checked against GIF files assembled
// here byte by byte, with their LZW codes written out by hand, so that it is
// not only tested against our own writer.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "image/ByteStream.h"
#include "image/Picture.h"
#include "image/codecs/Codecs.h"
#include "image/codecs/GifWriter.h"
#include "support/TestPictures.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Code = std::pair<uint32_t, unsigned>;  // code, width in bits

// Codes packed least significant bit first, as GIF does.
Bytes Pack(const std::vector<Code>& codes) {
    Bytes out;
    uint32_t bits = 0;
    unsigned count = 0;
    for (const Code& c : codes) {
        bits |= c.first << count;
        count += c.second;
        while (count >= 8) {
            out.push_back(static_cast<uint8_t>(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    }
    if (count) out.push_back(static_cast<uint8_t>(bits));
    return out;
}

// Pixels as literal codes only, with a clear code before the table would
// make the codes one bit wider, so every code has the starting width.
std::vector<Code> Literals(unsigned minCodeSize, const std::vector<uint8_t>& pixels) {
    const uint32_t clear = 1u << minCodeSize;
    const unsigned width = minCodeSize + 1;
    std::vector<Code> codes{{clear, width}};
    uint32_t sinceClear = 0;
    for (uint8_t p : pixels) {
        if (sinceClear == clear - 2) {
            codes.push_back({clear, width});
            sinceClear = 0;
        }
        codes.push_back({p, width});
        ++sinceClear;
    }
    codes.push_back({clear + 1, width});
    return codes;
}

// A plain LZW encoder as GIF writers have it: strings keyed by (prefix code,
// next index), the code width growing as the decoder will grow it (one entry
// behind the encoder), and a clear code before the table would pass 4095.
std::vector<Code> Lzw(unsigned minCodeSize, const std::vector<uint8_t>& pixels) {
    const uint32_t clear = 1u << minCodeSize;
    unsigned width = minCodeSize + 1;
    uint32_t next = clear + 2;
    std::map<std::pair<uint32_t, uint8_t>, uint32_t> table;
    std::vector<Code> codes{{clear, width}};
    int64_t prefix = -1;
    for (uint8_t p : pixels) {
        if (prefix < 0) {
            prefix = p;
            continue;
        }
        const auto found = table.find({static_cast<uint32_t>(prefix), p});
        if (found != table.end()) {
            prefix = found->second;
            continue;
        }
        codes.push_back({static_cast<uint32_t>(prefix), width});
        if (next < 4095) {
            table[{static_cast<uint32_t>(prefix), p}] = next++;
            if (next == (1u << width) + 1 && width < 12) ++width;
        } else {
            codes.push_back({clear, width});
            table.clear();
            next = clear + 2;
            width = minCodeSize + 1;
        }
        prefix = p;
    }
    codes.push_back({static_cast<uint32_t>(prefix), width});
    codes.push_back({clear + 1, width});
    return codes;
}

PixelColor TableColor(uint32_t i, uint32_t salt = 0) {
    return MakeColor(static_cast<uint8_t>(i * 17 + 1 + salt), static_cast<uint8_t>(i * 29 + 2),
                     static_cast<uint8_t>(250 - i * 7 - salt));
}

class GifBuilder {
public:
    // globalColors 0 = no global colour table; otherwise 2, 4, ..., 256.
    GifBuilder(uint32_t width, uint32_t height, uint32_t globalColors, uint8_t background = 0) {
        Raw({'G', 'I', 'F', '8', '9', 'a'});
        Word(width);
        Word(height);
        m_b.push_back(globalColors ? static_cast<uint8_t>(0x80 | SizeField(globalColors)) : 0);
        m_b.push_back(background);
        m_b.push_back(0);
        Table(globalColors, 0);
    }
    GifBuilder& Gce(bool transparent, uint8_t index) {
        Raw({0x21, 0xF9, 4, static_cast<uint8_t>(transparent ? 1 : 0), 0, 0, index, 0});
        return *this;
    }
    GifBuilder& Comment(const std::string& text) {
        Raw({0x21, 0xFE, static_cast<uint8_t>(text.size())});
        m_b.insert(m_b.end(), text.begin(), text.end());
        m_b.push_back(0);
        return *this;
    }
    // Image descriptor, local table (localColors 0 = none, salted colours)
    // and the packed code bytes in sub-blocks of `blockSize`.
    GifBuilder& Image(uint32_t left, uint32_t top, uint32_t width, uint32_t height, bool interlaced,
                      uint32_t localColors, unsigned minCodeSize, const Bytes& data, size_t blockSize = 255) {
        m_b.push_back(0x2C);
        Word(left);
        Word(top);
        Word(width);
        Word(height);
        m_b.push_back(
            static_cast<uint8_t>((localColors ? 0x80 | SizeField(localColors) : 0) | (interlaced ? 0x40 : 0)));
        Table(localColors, 100);
        m_b.push_back(static_cast<uint8_t>(minCodeSize));
        for (size_t i = 0; i < data.size(); i += blockSize) {
            const size_t n = std::min(blockSize, data.size() - i);
            m_b.push_back(static_cast<uint8_t>(n));
            m_b.insert(m_b.end(), data.begin() + static_cast<long>(i), data.begin() + static_cast<long>(i + n));
        }
        m_b.push_back(0);
        return *this;
    }
    GifBuilder& Trailer() {
        m_b.push_back(0x3B);
        return *this;
    }
    GifBuilder& Raw(const Bytes& bytes) {
        m_b.insert(m_b.end(), bytes.begin(), bytes.end());
        return *this;
    }
    const Bytes& Data() const { return m_b; }

private:
    static uint8_t SizeField(uint32_t colors) {
        uint8_t f = 0;
        while ((2u << f) < colors) ++f;
        return f;
    }
    void Word(uint32_t v) {
        m_b.push_back(static_cast<uint8_t>(v & 0xFF));
        m_b.push_back(static_cast<uint8_t>(v >> 8));
    }
    void Table(uint32_t colors, uint32_t salt) {
        for (uint32_t i = 0; i < colors; ++i) {
            const PixelColor c = TableColor(i, salt);
            Raw({c.red, c.green, c.blue});
        }
    }
    Bytes m_b;
};

bool Read(const Bytes& bytes, CPicture& pic, int32_t frame = 0) {
    CMemStream stream(bytes.data(), bytes.size());
    pic.SetFrame(frame);
    return ReadGif(stream, pic);
}

// Index of the pixel in column x, row `top` counted from the top as GIF does.
int IndexFromTop(const CPicture& pic, uint32_t x, uint32_t top) {
    return pic.GetPixelIndex(x, pic.GetHeight() - 1 - top);
}

std::vector<int> AllIndicesFromTop(const CPicture& pic) {
    std::vector<int> v;
    for (uint32_t r = 0; r < pic.GetHeight(); ++r)
        for (uint32_t x = 0; x < pic.GetWidth(); ++x) v.push_back(IndexFromTop(pic, x, r));
    return v;
}

const PixelColor kWhite = MakeColor(255, 255, 255);
const PixelColor kBlack = MakeColor(0, 0, 0);

// ---------------------------------------------------------------------------

TEST(GifRead, StreamNotStartingWithGif8FailsWithoutMessage) {
    const std::vector<Bytes> cases = {
        {}, {'G', 'I', 'F'}, {'G', 'I', 'F', '7', 'a'}, {'g', 'i', 'f', '8', '9', 'a'}, {0x89, 'P', 'N', 'G'}};
    for (const Bytes& b : cases) {
        CPicture pic;
        EXPECT_FALSE(Read(b, pic));
        EXPECT_STREQ(pic.LastError(), "");
        EXPECT_FALSE(pic.IsValid());
    }
}

TEST(GifRead, PaletteDepthAndPaddingFollowTableAndTransparency) {
    struct Case {
        uint32_t tableSize;
        bool gce;
        bool flag;
        uint8_t index;
        uint32_t bpp;
        int32_t transparent;
        PixelColor padding;  // colour of the entries past the table
    };
    const Case cases[] = {
        {32, true, true, 0, 8, 0, kWhite},    // transparent index 0: 256 entries padded with white
        {4, true, true, 0, 4, 0, kWhite},     // a 4-bit picture keeps 16 of them
        {2, true, true, 1, 1, 1, kWhite},     // two colours: 1 bit, nothing to pad
        {4, false, false, 0, 4, -1, kBlack},  // no extension: no padding colour
        {16, true, false, 2, 4, -1, kBlack},  // extension without its flag
        {4, true, true, 20, 8, 20, kWhite},   // an index a 4-bit picture cannot hold
    };
    const std::vector<uint8_t> pixels = {0, 1, 1, 1, 0, 0};  // 3 x 2, top row first
    for (const Case& c : cases) {
        SCOPED_TRACE("table " + std::to_string(c.tableSize) + " index " + std::to_string(c.index));
        GifBuilder g(3, 2, c.tableSize);
        if (c.gce) g.Gce(c.flag, c.index);
        g.Image(0, 0, 3, 2, false, 0, 2, Pack(Literals(2, pixels))).Trailer();
        CPicture pic;
        ASSERT_TRUE(Read(g.Data(), pic)) << pic.LastError();
        EXPECT_EQ(pic.GetType(), static_cast<uint32_t>(kFormatGif));
        EXPECT_EQ(pic.GetWidth(), 3u);
        EXPECT_EQ(pic.GetHeight(), 2u);
        EXPECT_EQ(pic.GetBpp(), c.bpp);
        EXPECT_EQ(pic.TransparentIndex(), c.transparent);
        EXPECT_EQ(pic.GetNumFrames(), 1);
        const uint32_t n = pic.GetNumColors();
        for (uint32_t i = 0; i < n; ++i) {
            const PixelColor expected = i < c.tableSize ? TableColor(i) : c.padding;
            ASSERT_EQ(pic.GetPaletteColor(i), expected) << "entry " << i;
        }
        EXPECT_EQ(AllIndicesFromTop(pic), std::vector<int>(pixels.begin(), pixels.end()));
    }
}

TEST(GifRead, FrameIsComposedOntoTheScreen) {
    // Screen 5 x 4, background index 3; a 2 x 2 frame at left 2, top 1.
    const std::vector<uint8_t> frame = {1, 0, 2, 1};
    struct Case {
        const char* name;
        uint32_t global;  // global colours (0: the frame brings its own)
        bool gce;
        uint8_t transparent;
        int fill;
        int32_t expectTransparent;
    };
    const Case cases[] = {
        {"transparent index 1", 4, true, 1, 1, 1},
        {"no extension: background index", 4, false, 0, 3, -1},
        {"no global table: index 0", 0, false, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GifBuilder g(5, 4, c.global, 3);
        if (c.gce) g.Gce(true, c.transparent);
        g.Image(2, 1, 2, 2, false, c.global ? 0 : 4, 2, Pack(Literals(2, frame))).Trailer();
        CPicture pic;
        ASSERT_TRUE(Read(g.Data(), pic)) << pic.LastError();
        EXPECT_EQ(pic.TransparentIndex(), c.expectTransparent);
        std::vector<int> expected(20, c.fill);
        for (int r = 0; r < 2; ++r)
            for (int x = 0; x < 2; ++x) {
                const int v = frame[static_cast<size_t>(r * 2 + x)];
                if (c.gce && v == c.transparent) continue;
                expected[static_cast<size_t>((1 + r) * 5 + 2 + x)] = v;
            }
        EXPECT_EQ(AllIndicesFromTop(pic), expected);
        if (!c.global) {
            EXPECT_EQ(pic.GetPaletteColor(1), TableColor(1, 100));  // the local table
        }
    }
}

TEST(GifRead, TransparencyOfThePictureReadIntoIsReplaced) {
    GifBuilder g(2, 1, 4);
    g.Image(0, 0, 2, 1, false, 0, 2, Pack(Literals(2, {1, 2}))).Trailer();
    CPicture pic;
    pic.SetTransparentIndex(7);
    pic.SetAlphaPaletteEnabled(true);
    ASSERT_TRUE(Read(g.Data(), pic)) << pic.LastError();
    EXPECT_EQ(pic.TransparentIndex(), -1);
    EXPECT_FALSE(pic.AlphaPaletteEnabled());
}

TEST(GifRead, InterlacedRowsLandInTheirPlaces) {
    // Row r of the frame holds (r, 15 - r); the data carries the rows in the
    // four interlace passes. Every height from 1 to 11 exercises empty passes.
    for (uint32_t height = 1; height <= 11; ++height) {
        SCOPED_TRACE("height " + std::to_string(height));
        std::vector<uint8_t> pixels;
        const uint32_t start[] = {0, 4, 2, 1};
        const uint32_t step[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (uint32_t r = start[pass]; r < height; r += step[pass]) {
                pixels.push_back(static_cast<uint8_t>(r));
                pixels.push_back(static_cast<uint8_t>(15 - r));
            }
        GifBuilder g(2, height, 16);
        g.Image(0, 0, 2, height, true, 0, 4, Pack(Literals(4, pixels))).Trailer();
        CPicture pic;
        ASSERT_TRUE(Read(g.Data(), pic)) << pic.LastError();
        for (uint32_t r = 0; r < height; ++r) {
            EXPECT_EQ(IndexFromTop(pic, 0, r), static_cast<int>(r));
            EXPECT_EQ(IndexFromTop(pic, 1, r), static_cast<int>(15 - r));
        }
    }
}

TEST(GifRead, CodesGrowWiderAndStringsDefinedByTheirOwnCode) {
    // Ten pixels of index 2 in 5 x 2: every code after the first names the
    // string it defines itself, and the fourth code is one bit wider.
    const std::vector<Code> codes = {{4, 3}, {2, 3}, {6, 3}, {7, 3}, {8, 4}, {5, 4}};
    GifBuilder g(5, 2, 4);
    g.Image(0, 0, 5, 2, false, 0, 2, Pack(codes)).Trailer();
    CPicture pic;
    ASSERT_TRUE(Read(g.Data(), pic)) << pic.LastError();
    EXPECT_EQ(AllIndicesFromTop(pic), std::vector<int>(10, 2));
}

TEST(GifRead, FullTableIsKeptUntilAClearCode) {
    // 64 x 80 pixels as literals with no clear code at all: the table fills
    // after 3838 entries and the codes stay 12 bits wide from then on.
    const uint32_t w = 64, h = 80;
    std::mt19937 rng(7);
    std::vector<uint8_t> pixels(w * h);
    for (uint8_t& p : pixels) p = static_cast<uint8_t>(rng() & 0xFF);
    std::vector<Code> codes{{256, 9}};
    uint32_t next = 258;  // the decoder's next free entry
    unsigned width = 9;
    for (size_t k = 0; k < pixels.size(); ++k) {
        codes.push_back({pixels[k], width});
        if (k > 0 && next < 4096) ++next;
        while (width < 12 && next >= (1u << width)) ++width;
    }
    codes.push_back({257, width});
    GifBuilder g(w, h, 256);
    g.Image(0, 0, w, h, false, 0, 8, Pack(codes)).Trailer();
    CPicture pic;
    ASSERT_TRUE(Read(g.Data(), pic)) << pic.LastError();
    EXPECT_EQ(AllIndicesFromTop(pic), std::vector<int>(pixels.begin(), pixels.end()));
}

TEST(GifRead, AllFramesCountedAndTheChosenOneProduced) {
    // Frame 0: transparent 2 from its extension. Frame 1: local table of 16,
    // and no extension of its own (the earlier one applied to frame 0 only).
    // Frame 2: transparent 5 of 16 local colours, 1 x 1 inside the screen.
    GifBuilder g(3, 2, 4, 0);
    g.Comment("made by hand")
        .Gce(true, 2)
        .Image(0, 0, 3, 2, false, 0, 2, Pack(Literals(2, {0, 1, 2, 3, 2, 1})))
        .Image(0, 0, 3, 2, false, 16, 4, Pack(Literals(4, {9, 8, 7, 6, 5, 4})))
        .Gce(true, 5)
        .Image(1, 1, 1, 1, false, 16, 4, Pack(Literals(4, {12})))
        .Trailer();
    {
        CPicture pic;
        ASSERT_TRUE(Read(g.Data(), pic, 0)) << pic.LastError();
        EXPECT_EQ(pic.GetNumFrames(), 3);
        EXPECT_EQ(pic.TransparentIndex(), 2);
        EXPECT_EQ(pic.GetBpp(), 4u);
        EXPECT_EQ(AllIndicesFromTop(pic), (std::vector<int>{0, 1, 2, 3, 2, 1}));
        EXPECT_EQ(pic.GetPaletteColor(0), TableColor(0));
    }
    {
        CPicture pic;
        ASSERT_TRUE(Read(g.Data(), pic, 1)) << pic.LastError();
        EXPECT_EQ(pic.GetNumFrames(), 3);
        EXPECT_EQ(pic.TransparentIndex(), -1);
        EXPECT_EQ(AllIndicesFromTop(pic), (std::vector<int>{9, 8, 7, 6, 5, 4}));
        EXPECT_EQ(pic.GetPaletteColor(9), TableColor(9, 100));
    }
    {
        CPicture pic;
        ASSERT_TRUE(Read(g.Data(), pic, 2)) << pic.LastError();
        EXPECT_EQ(pic.TransparentIndex(), 5);
        EXPECT_EQ(AllIndicesFromTop(pic), (std::vector<int>{5, 5, 5, 5, 12, 5}));
    }
    for (int32_t frame : {3, -1}) {
        CPicture pic;
        EXPECT_FALSE(Read(g.Data(), pic, frame));
        EXPECT_STRNE(pic.LastError(), "");
        EXPECT_EQ(pic.GetNumFrames(), 3);
        EXPECT_FALSE(pic.IsValid());
    }
}

TEST(GifRead, FrameOutsideTheScreenIsSkipped) {
    struct Case {
        uint32_t left, top, width, height;
    };
    const Case cases[] = {{2, 0, 3, 1}, {0, 3, 1, 2}, {3, 3, 2, 2}, {0, 0, 5, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + "," + std::to_string(c.top));
        const std::vector<uint8_t> pixels(c.width * c.height, 1);
        GifBuilder g(4, 4, 4);
        g.Gce(true, 3).Image(c.left, c.top, c.width, c.height, false, 0, 2, Pack(Literals(2, pixels))).Trailer();
        CPicture pic;
        ASSERT_TRUE(Read(g.Data(), pic)) << pic.LastError();
        EXPECT_EQ(pic.GetWidth(), 4u);
        EXPECT_EQ(pic.GetHeight(), 4u);
        EXPECT_EQ(AllIndicesFromTop(pic), std::vector<int>(16, 3));
    }
}

TEST(GifRead, TruncatedFilesFailWithAMessage) {
    const std::vector<uint8_t> pixels = {0, 1, 2, 3, 3, 2, 1, 0, 1, 1, 2, 2};
    GifBuilder g(4, 3, 4);
    g.Gce(true, 0).Image(0, 0, 4, 3, false, 0, 2, Pack(Literals(2, pixels)), 3).Trailer();
    const Bytes& full = g.Data();
    // Layout: header and screen 13, colour table 12, extension 8, image
    // descriptor 10, code size 1, then the 19 codes of 3 bits in sub-blocks
    // of 3, 3 and 2 bytes, the terminator and the trailer. The last pixel's
    // code ends in the second-last data byte.
    const size_t tableEnd = 25;
    const size_t dataStart = 44;  // first sub-block length byte
    const size_t complete = full.size() - 3;
    for (size_t cut = 4; cut < full.size(); ++cut) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        const Bytes part(full.begin(), full.begin() + static_cast<long>(cut));
        CPicture pic;
        const bool ok = Read(part, pic);
        EXPECT_EQ(ok, cut >= complete);
        if (ok) continue;
        EXPECT_FALSE(pic.IsValid());
        if (cut < tableEnd)
            EXPECT_STREQ(pic.LastError(), "GIF: file is truncated");
        else if (cut < dataStart)
            EXPECT_STREQ(pic.LastError(), "GIF: no image in file");
        else
            EXPECT_STREQ(pic.LastError(), "GIF: file is truncated");
    }
    // Only the trailer (and the block terminator) missing: the picture is whole.
    CPicture pic;
    EXPECT_TRUE(Read(Bytes(full.begin(), full.end() - 2), pic)) << pic.LastError();
    EXPECT_EQ(AllIndicesFromTop(pic), std::vector<int>(pixels.begin(), pixels.end()));
}

TEST(GifRead, ImageDataEndingBeforeTheLastPixelFails) {
    const std::vector<uint8_t> pixels = {0, 1, 2, 3, 3, 2};
    std::vector<Code> endEarly = Literals(2, pixels);
    endEarly.erase(endEarly.end() - 3, endEarly.end() - 1);  // two pixels short, end code kept
    std::vector<Code> noEnd = Literals(2, pixels);
    noEnd.resize(noEnd.size() - 3);  // two pixels short, no end code either
    for (const auto& codes : {endEarly, noEnd}) {
        GifBuilder g(3, 2, 4);
        g.Image(0, 0, 3, 2, false, 0, 2, Pack(codes)).Trailer();
        CPicture pic;
        EXPECT_FALSE(Read(g.Data(), pic));
        EXPECT_STREQ(pic.LastError(), "GIF: image data ends before the last pixel");
        EXPECT_FALSE(pic.IsValid());
    }
}

TEST(GifRead, CorruptImageDataFails) {
    struct Case {
        const char* name;
        unsigned minCodeSize;
        std::vector<Code> codes;
    };
    const Case cases[] = {
        {"code past the table", 2, {{4, 3}, {1, 3}, {7, 3}, {5, 3}}},
        {"first code not a literal", 2, {{4, 3}, {6, 3}, {5, 3}}},
        {"code size 0", 0, {{1, 1}, {0, 1}}},
        {"code size 12", 12, {{4096, 13}, {0, 13}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GifBuilder g(2, 1, 4);
        g.Image(0, 0, 2, 1, false, 0, c.minCodeSize, Pack(c.codes)).Trailer();
        CPicture pic;
        EXPECT_FALSE(Read(g.Data(), pic));
        EXPECT_STREQ(pic.LastError(), "GIF: corrupt image data");
    }
}

// Minimum code sizes 9 to 11 are legal as long as the codes stay within 12
// bits; the data below is what an encoder that always starts wide writes.
TEST(GifRead, WideMinimumCodeSizesDecode) {
    std::vector<uint8_t> pixels(64 * 48);
    uint32_t state = 12345;
    for (size_t i = 0; i < pixels.size(); ++i) {
        state = state * 1103515245u + 12345u;
        // Runs and repeats, so table strings get used and grow long.
        pixels[i] = i % 7 < 3 ? static_cast<uint8_t>(i / 64) : static_cast<uint8_t>(state >> 24);
    }
    for (unsigned minCodeSize : {8u, 9u, 10u, 11u}) {
        SCOPED_TRACE(minCodeSize);
        GifBuilder g(64, 48, 256);
        g.Image(0, 0, 64, 48, false, 0, minCodeSize, Pack(Lzw(minCodeSize, pixels))).Trailer();
        CPicture pic;
        ASSERT_TRUE(Read(g.Data(), pic)) << pic.LastError();
        EXPECT_EQ(pic.GetBpp(), 8u);
        const std::vector<int> got = AllIndicesFromTop(pic);
        EXPECT_EQ(got, std::vector<int>(pixels.begin(), pixels.end()));
        EXPECT_EQ(pic.GetPaletteColor(200), TableColor(200));
    }
}

TEST(GifRead, HugeScreensFailBeforeTheCanvasIsAllocated) {
    {
        // No image at all.
        GifBuilder g(65535, 65535, 256);
        g.Gce(true, 0).Comment("nothing here").Trailer();
        CPicture pic;
        EXPECT_FALSE(Read(g.Data(), pic));
        EXPECT_STREQ(pic.LastError(), "GIF: no image in file");
        EXPECT_EQ(pic.GetNumFrames(), 0);
    }
    for (uint32_t colors : {2u, 256u}) {
        // One tiny image on a screen whose canvas would take half a gigabyte
        // (1 bit) or four (8 bits): the first is within the limit but cannot
        // be covered by the data, the second is beyond the limit.
        GifBuilder g(65535, 65535, colors);
        g.Image(0, 0, 1, 1, false, 0, 2, Pack(Literals(2, {1}))).Trailer();
        CPicture pic;
        EXPECT_FALSE(Read(g.Data(), pic));
        const char* expected = colors == 2 ? "GIF: logical screen too large"
                                           : "picture too large: 65535 x 65535 pixels of 8 bits need "
                                             "4294901760 bytes, more than the limit of 1073741824 "
                                             "bytes; set VEXLOR_MAX_PICTURE_MB (in MiB) to raise it";
        EXPECT_STREQ(pic.LastError(), expected);
    }
    {
        // A small frame on a screen of 64 million pixels.
        GifBuilder g(8000, 8000, 4);
        g.Image(0, 0, 10, 10, false, 0, 2, Pack(Literals(2, std::vector<uint8_t>(100, 1)))).Trailer();
        CPicture pic;
        EXPECT_FALSE(Read(g.Data(), pic));
        EXPECT_STREQ(pic.LastError(), "GIF: logical screen too large");
    }
    {
        // A frame its few data bytes could never fill.
        GifBuilder g(20000, 10000, 4);
        g.Image(0, 0, 20000, 10000, false, 0, 2, Pack(Literals(2, {1, 2, 3}))).Trailer();
        CPicture pic;
        EXPECT_FALSE(Read(g.Data(), pic));
        EXPECT_STREQ(pic.LastError(), "GIF: image data ends before the last pixel");
    }
}

TEST(GifRead, TiledTrueColourFileBecomesA24BitPicture) {
    // No global table, more than one frame, the first narrower and lower
    // than the screen: each frame is drawn in its own colours.
    auto build = [](bool transparentLast) {
        GifBuilder g(4, 3, 0);
        g.Image(0, 0, 2, 1, false, 2, 2, Pack(Literals(2, {0, 1})));
        if (transparentLast) g.Gce(true, 3);
        g.Image(2, 1, 2, 2, false, 4, 2, Pack(Literals(2, {0, 3, 1, 2})));
        g.Image(3, 0, 2, 1, false, 2, 2, Pack(Literals(2, {1, 1})));  // sticks out: skipped
        return g.Trailer().Data();
    };
    for (bool transparentLast : {true, false}) {
        SCOPED_TRACE(transparentLast ? "transparent" : "opaque");
        CPicture pic;
        ASSERT_TRUE(Read(build(transparentLast), pic)) << pic.LastError();
        EXPECT_EQ(pic.GetBpp(), 24u);
        EXPECT_EQ(pic.GetNumFrames(), 3);
        const PixelColor local = TableColor(0, 100);
        const PixelColor second = TableColor(1, 100);
        const PixelColor third = TableColor(2, 100);
        const PixelColor fill = transparentLast ? TableColor(3, 100) : kBlack;
        const PixelColor expected[3][4] = {
            {local, second, fill, fill},
            {fill, fill, local, transparentLast ? fill : TableColor(3, 100)},
            {fill, fill, second, third},
        };
        for (uint32_t r = 0; r < 3; ++r)
            for (uint32_t x = 0; x < 4; ++x)
                EXPECT_EQ(pic.GetPixelColor(x, 2 - r, false), expected[r][x]) << x << "," << r;
        if (transparentLast) {
            EXPECT_EQ(pic.TransparentIndex(), 0);
            EXPECT_EQ(pic.TransparentColor(), fill);
            EXPECT_TRUE(pic.IsTransparent(0, 0));
            EXPECT_FALSE(pic.IsTransparent(0, 2));
        } else {
            EXPECT_EQ(pic.TransparentIndex(), -1);
        }
    }
    {
        // A first frame as wide as the screen keeps the palette reading.
        GifBuilder g(4, 3, 0);
        g.Image(0, 0, 4, 1, false, 2, 2, Pack(Literals(2, {0, 1, 1, 0})))
            .Image(0, 1, 2, 1, false, 2, 2, Pack(Literals(2, {1, 1})))
            .Trailer();
        CPicture pic;
        ASSERT_TRUE(Read(g.Data(), pic)) << pic.LastError();
        EXPECT_EQ(pic.GetBpp(), 1u);
    }
}

// ---------------------------------------------------------------------------

bool RoundTrip(CPicture& source, CPicture& result, Bytes* file = nullptr) {
    CMemStream out;
    if (!WriteGif(out, source)) return false;
    if (file) *file = out.Data();
    CMemStream in(out.Data().data(), out.Data().size());
    return ReadGif(in, result);
}

void ExpectSamePicture(const CPicture& a, const CPicture& b) {
    ASSERT_EQ(a.GetWidth(), b.GetWidth());
    ASSERT_EQ(a.GetHeight(), b.GetHeight());
    ASSERT_EQ(a.GetBpp(), b.GetBpp());
    for (uint32_t i = 0; i < a.GetNumColors(); ++i) {
        PixelColor expected = a.GetPaletteColor(i);
        expected.reserved = 0;
        ASSERT_EQ(b.GetPaletteColor(i), expected) << "entry " << i;
    }
    for (uint32_t y = 0; y < a.GetHeight(); ++y)
        for (uint32_t x = 0; x < a.GetWidth(); ++x)
            ASSERT_EQ(a.GetPixelIndex(x, y), b.GetPixelIndex(x, y)) << x << "," << y;
}

TEST(GifWrite, RoundTripsAtEveryPaletteDepth) {
    for (int bpp : {1, 4, 8}) {
        for (int32_t transparent : {-1, 1}) {
            SCOPED_TRACE("bpp " + std::to_string(bpp) + " transparent " + std::to_string(transparent));
            CPicture source;
            MakePatternPicture(source, 7, 5, bpp);
            source.SetTransparentIndex(transparent);
            CPicture result;
            Bytes file;
            ASSERT_TRUE(RoundTrip(source, result, &file)) << result.LastError();
            ASSERT_GE(file.size(), 13u);
            EXPECT_EQ(std::string(file.begin(), file.begin() + 6), "GIF89a");
            EXPECT_EQ(file.back(), 0x3B);
            EXPECT_EQ(result.TransparentIndex(), transparent);
            EXPECT_EQ(result.GetNumFrames(), 1);
            ExpectSamePicture(source, result);
        }
    }
}

TEST(GifWrite, RoundTripsThroughFullTablesAndLongRuns) {
    struct Case {
        const char* name;
        int width, height;
        int pattern;  // 0 noise, 1 one colour, 2 stripes
    };
    const Case cases[] = {
        {"noise clears the table many times", 301, 203, 0},
        {"one colour makes long strings", 613, 417, 1},
        {"stripes", 257, 129, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPicture source;
        source.Create(c.width, c.height, 8, 0);
        for (uint32_t i = 0; i < 256; ++i) source.SetPaletteColor(i, TableColor(i));
        std::mt19937 rng(11);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const uint8_t v = c.pattern == 0   ? static_cast<uint8_t>(rng() & 0xFF)
                                  : c.pattern == 1 ? 77
                                                   : static_cast<uint8_t>((x / 3 + y) % 5);
                source.SetPixelIndex(x, y, v);
            }
        CPicture result;
        ASSERT_TRUE(RoundTrip(source, result)) << result.LastError();
        ExpectSamePicture(source, result);
    }
}

TEST(GifWrite, RefusesWhatGifCannotHold) {
    {
        CPicture empty;
        CMemStream out;
        EXPECT_FALSE(WriteGif(out, empty));
        EXPECT_STREQ(empty.LastError(), "null image!!!");
        EXPECT_TRUE(out.Data().empty());
    }
    {
        CPicture rgb;
        MakeRedOnBlue(rgb);
        CMemStream out;
        EXPECT_FALSE(WriteGif(out, rgb));
        EXPECT_STRNE(rgb.LastError(), "");
        EXPECT_TRUE(out.Data().empty());
    }
    {
        CPicture wide;
        ASSERT_NE(wide.Create(70000, 1, 1, 0), nullptr);
        CMemStream out;
        EXPECT_FALSE(WriteGif(out, wide));
        EXPECT_STRNE(wide.LastError(), "");
    }
}

// ---------------------------------------------------------------------------

TEST(GifRead, MangledFilesNeverCrashAndAlwaysExplainAFailure) {
    // Runs under the sanitizers in the sanitizer build: any out-of-bounds
    // access in the reader shows up here.
    CPicture source;
    MakePatternPicture(source, 13, 9, 8);
    source.SetTransparentIndex(4);
    CMemStream out;
    ASSERT_TRUE(WriteGif(out, source));
    GifBuilder second(13, 9, 0);
    second.Image(1, 1, 3, 2, true, 16, 4, Pack(Literals(4, {1, 2, 3, 4, 5, 6})))
        .Image(0, 0, 2, 2, false, 4, 2, Pack(Literals(2, {3, 2, 1, 0})))
        .Trailer();
    std::mt19937 rng(1234);
    for (const Bytes& seed : {out.Data(), second.Data()}) {
        for (int round = 0; round < 1500; ++round) {
            Bytes b = seed;
            const int edits = 1 + static_cast<int>(rng() % 4);
            for (int e = 0; e < edits; ++e) {
                const size_t at = 4 + rng() % (b.size() - 4);
                switch (rng() % 3) {
                    case 0: b[at] = static_cast<uint8_t>(rng()); break;
                    case 1: b.erase(b.begin() + static_cast<long>(at)); break;
                    default: b.resize(at); break;
                }
                if (b.size() <= 4) break;
            }
            CPicture pic;
            pic.SetFrame(static_cast<int32_t>(rng() % 2));
            CMemStream in(b.data(), b.size());
            if (ReadGif(in, pic)) {
                ASSERT_TRUE(pic.IsValid());
                for (uint32_t y = 0; y < pic.GetHeight(); ++y) ASSERT_NE(pic.GetRow(y), nullptr);
            } else {
                ASSERT_STRNE(pic.LastError(), "");
            }
        }
    }
}

}  // namespace
