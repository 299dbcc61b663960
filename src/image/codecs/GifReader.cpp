// SPDX-License-Identifier: MIT
// GIF reader (GIF87a and GIF89a).
//
// The whole stream is read into memory once and walked twice: the first walk
// finds every frame (so the count is known before anything is decoded), the
// second decodes what is asked for. Frames are never decoded into a buffer of
// their own: the LZW decoder hands finished rows straight to the composition.
//
// What lands in the picture:
// - The frame chosen by the picture's frame number (0 = the first) is drawn
//   onto a canvas of the logical screen size. The canvas is filled with the
//   transparent index of the graphic control extension that precedes that
//   frame; without one (or without its transparency flag) it is filled with
//   the screen's background colour index when there is a global colour
//   table, else with 0. Frame pixels equal to the transparent index are not
//   drawn; a frame that does not fit inside the screen is not drawn at all.
// - A graphic control extension applies to the one image that follows it,
//   as the GIF89a standard scopes it.
// - Bits per pixel follow the size of the colour table in force: 2 entries
//   give 1 bit, up to 16 give 4 bits, more give 8 bits. A transparent index
//   that the chosen depth cannot hold raises the picture to 8 bits, because
//   the canvas fill would otherwise be cut to another, visible colour.
// - With a transparent index the palette is padded with white; without one
//   the entries past the colour table stay black.
// - A frame without any colour table in force gets a grey ramp of as many
//   entries as its LZW code size allows.
// - A file without a global colour table whose first frame differs from the
//   screen in width and in height, and which has more than one frame, is a
//   tiled true-colour picture: every frame that fits is drawn into a 24-bit
//   canvas in its own colours, whatever the frame number, skipping its own
//   transparent pixels. When the file's last graphic control extension has
//   the transparency flag, the colour of its index (in the table of the
//   frame it precedes) fills the canvas and becomes the transparent colour;
//   otherwise the canvas starts black.
// - A file may end without its trailer once the chosen image is complete.
//
// Hostile input: every read is checked against the end of the data, a frame
// must be fillable by the LZW data that follows it before its canvas is
// allocated, and the canvas must keep within the picture memory limit.
// A screen larger than 4096 x 4096 must moreover be at least a quarter
// covered by what its frames can fill, so that a few bytes cannot demand a
// canvas of hundreds of megabytes. An image whose data ends before its last
// pixel is refused, not padded.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "image/PictureLimit.h"
#include "image/codecs/Codecs.h"
#include "image/ops/PixelAccess.h"

namespace {

const char kTruncated[] = "GIF: file is truncated";
const char kNoImage[] = "GIF: no image in file";
const char kNoFrame[] = "GIF: frame number out of range";
const char kTooLarge[] = "GIF: logical screen too large";
const char kCorrupt[] = "GIF: corrupt image data";
const char kIncomplete[] = "GIF: image data ends before the last pixel";
const char kNoMemory[] = "GIF: can't allocate memory";

constexpr int kMaxCodeBits = 12;
constexpr uint32_t kMaxCodes = 1u << kMaxCodeBits;
// The first codes after a clear are one bit wider than the minimum code
// size and may not already exceed 12 bits.
constexpr unsigned kMaxMinCodeSize = kMaxCodeBits - 1;
constexpr uint64_t kFreeCanvasPixels = 4096 * 4096;

struct ColorTable {
    size_t offset = 0;  // first RGB triple inside the file data
    uint32_t size = 0;  // entries; 0 = no table
};

struct Frame {
    uint32_t left = 0;
    uint32_t top = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    bool interlaced = false;
    ColorTable table;          // local if present, else global
    int32_t transparent = -1;  // from the extension just before the frame
    uint8_t minCodeSize = 0;
    size_t dataOffset = 0;      // first sub-block length byte
    uint64_t dataBytes = 0;     // sum of the sub-block payloads present
    bool dataComplete = false;  // the block terminator was found
};

struct GifFile {
    uint32_t screenWidth = 0;
    uint32_t screenHeight = 0;
    uint8_t background = 0;
    ColorTable global;
    std::vector<Frame> frames;
    // The last graphic control extension of the file, for the true-colour case:
    // its transparent index (-1 without the flag) and the frame it applies to.
    // An extension after the last frame applies to nothing; the last frame's
    // colours stand in for it then.
    bool sawExtension = false;
    bool extensionWaiting = false;
    int32_t lastTransparent = -1;
    size_t lastExtensionFrame = 0;
};

// Bounds-checked reading over the file bytes.
class Cursor {
public:
    Cursor(const uint8_t* data, size_t size, size_t pos = 0) : m_data(data), m_size(size), m_pos(pos) {}
    size_t Pos() const { return m_pos; }
    bool Byte(uint8_t& b) {
        if (m_pos >= m_size) return false;
        b = m_data[m_pos++];
        return true;
    }
    bool Word(uint32_t& w) {
        if (m_pos > m_size || m_size - m_pos < 2) return false;
        w = static_cast<uint32_t>(m_data[m_pos]) | (static_cast<uint32_t>(m_data[m_pos + 1]) << 8);
        m_pos += 2;
        return true;
    }
    bool Skip(size_t n) {
        if (m_pos > m_size || m_size - m_pos < n) return false;
        m_pos += n;
        return true;
    }
    // Skips a chain of sub-blocks up to and including its terminator.
    bool SkipSubBlocks(uint64_t* payload) {
        for (;;) {
            uint8_t n = 0;
            if (!Byte(n)) return false;
            if (n == 0) return true;
            if (!Skip(n)) return false;
            if (payload) *payload += n;
        }
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos;
};

bool ReadRest(CByteStream& stream, std::vector<uint8_t>& out) {
    uint8_t chunk[65536];
    for (;;) {
        const size_t n = stream.Read(chunk, 1, sizeof chunk);
        if (n == 0) return true;
        try {
            out.insert(out.end(), chunk, chunk + n);
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
}

// Walks the blocks after the screen descriptor and its table. A file that
// ends early, or runs into a byte that starts no block, ends the walk: the
// frames found so far stand (a missing trailer is common and harmless).
void WalkBlocks(const std::vector<uint8_t>& data, Cursor c, GifFile& gif) {
    int32_t pending = -1;
    for (;;) {
        uint8_t introducer = 0;
        if (!c.Byte(introducer) || introducer == 0x3B) return;
        if (introducer == 0x21) {
            uint8_t label = 0;
            if (!c.Byte(label)) return;
            if (label == 0xF9) {
                const size_t start = c.Pos();
                uint8_t blockSize = 0;
                uint8_t flags = 0;
                uint8_t index = 0;
                if (!c.Byte(blockSize)) return;
                if (blockSize >= 4) {
                    if (!c.Byte(flags) || !c.Skip(2) || !c.Byte(index)) return;
                }
                // Re-walk the extension as plain sub-blocks so an odd block
                // size cannot throw the reader out of step.
                Cursor blocks(data.data(), data.size(), start);
                if (!blocks.SkipSubBlocks(nullptr)) return;
                c = blocks;
                pending = (blockSize >= 4 && (flags & 1)) ? index : -1;
                gif.sawExtension = true;
                gif.lastTransparent = pending;
                gif.extensionWaiting = true;
            } else if (!c.SkipSubBlocks(nullptr)) {
                return;
            }
            continue;
        }
        if (introducer != 0x2C) return;

        Frame f;
        uint8_t packed = 0;
        if (!c.Word(f.left) || !c.Word(f.top) || !c.Word(f.width) || !c.Word(f.height) || !c.Byte(packed)) return;
        f.interlaced = (packed & 0x40) != 0;
        f.table = gif.global;
        if (packed & 0x80) {
            f.table.offset = c.Pos();
            f.table.size = 2u << (packed & 7);
            if (!c.Skip(3 * static_cast<size_t>(f.table.size))) return;
        }
        if (!c.Byte(f.minCodeSize)) return;
        f.dataOffset = c.Pos();
        f.transparent = pending;
        f.dataComplete = c.SkipSubBlocks(&f.dataBytes);
        pending = -1;
        try {
            gif.frames.push_back(f);
        } catch (const std::bad_alloc&) {
            return;
        }
        if (gif.extensionWaiting) {
            gif.lastExtensionFrame = gif.frames.size() - 1;
            gif.extensionWaiting = false;
        }
        if (!f.dataComplete) return;
    }
}

void FindFrames(const std::vector<uint8_t>& data, const Cursor& c, GifFile& gif) {
    WalkBlocks(data, c, gif);
    if (gif.extensionWaiting && !gif.frames.empty()) gif.lastExtensionFrame = gif.frames.size() - 1;
}

// The most pixels `bytes` of LZW data can expand to: the k-th code after a
// clear stands for at most k pixels, and no string is longer than the table.
uint64_t MaxPixels(uint64_t bytes, unsigned minCodeSize) {
    const uint64_t codes = bytes * 8 / (minCodeSize + 1);
    if (codes <= kMaxCodes) return codes * (codes + 1) / 2;
    return static_cast<uint64_t>(kMaxCodes) * (kMaxCodes + 1) / 2 + (codes - kMaxCodes) * kMaxCodes;
}

bool FitsScreen(const Frame& f, const GifFile& gif) {
    return f.left + f.width <= gif.screenWidth && f.top + f.height <= gif.screenHeight;
}

// The palette a frame is drawn with, as picture colours.
std::vector<PixelColor> FrameColors(const std::vector<uint8_t>& data, const Frame& f) {
    std::vector<PixelColor> colors;
    if (f.table.size) {
        colors.resize(f.table.size);
        const uint8_t* rgb = data.data() + f.table.offset;
        for (uint32_t i = 0; i < f.table.size; ++i) colors[i] = MakeColor(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
    } else {
        const unsigned bits = std::min<unsigned>(std::max<unsigned>(f.minCodeSize, 1), 8);
        const uint32_t n = 1u << bits;
        colors.resize(n);
        for (uint32_t i = 0; i < n; ++i) {
            const uint8_t v = static_cast<uint8_t>(i * 255 / (n - 1));
            colors[i] = MakeColor(v, v, v);
        }
    }
    return colors;
}

// The image data as one byte sequence across its sub-blocks.
class SubBlockReader {
public:
    SubBlockReader(const std::vector<uint8_t>& data, size_t offset)
        : m_data(data.data()), m_size(data.size()), m_pos(offset) {}
    // The next data byte, or -1 at the terminator or the end of the file.
    int Next() {
        if (m_left == 0) {
            if (m_ended || m_pos >= m_size) {
                if (!m_ended) m_truncated = true;
                return -1;
            }
            m_left = m_data[m_pos++];
            if (m_left == 0) {
                m_ended = true;
                return -1;
            }
        }
        if (m_pos >= m_size) {
            m_truncated = true;
            return -1;
        }
        --m_left;
        return m_data[m_pos++];
    }
    bool Truncated() const { return m_truncated; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos;
    size_t m_left = 0;
    bool m_ended = false;
    bool m_truncated = false;
};

// Collects decoded pixels into rows and passes each full row on with its
// row number counted from the frame's top, in interlaced order when asked.
template <class RowFn>
class RowAssembler {
public:
    RowAssembler(uint32_t width, uint32_t height, bool interlaced, RowFn& fn)
        : m_width(width), m_height(height), m_interlaced(interlaced), m_fn(fn), m_row(width) {}
    void Put(const uint8_t* p, size_t n) {
        while (n) {
            const size_t take = std::min<size_t>(n, m_width - m_filled);
            std::memcpy(m_row.data() + m_filled, p, take);
            m_filled += static_cast<uint32_t>(take);
            p += take;
            n -= take;
            if (m_filled == m_width) {
                m_fn(m_y, m_row.data());
                m_filled = 0;
                Advance();
            }
        }
    }

private:
    void Advance() {
        if (!m_interlaced) {
            ++m_y;
            return;
        }
        static const uint32_t start[4] = {0, 4, 2, 1};
        static const uint32_t step[4] = {8, 8, 4, 2};
        m_y += step[m_pass];
        while (m_y >= m_height && m_pass < 3) {
            ++m_pass;
            m_y = start[m_pass];
        }
    }

    uint32_t m_width;
    uint32_t m_height;
    bool m_interlaced;
    RowFn& m_fn;
    std::vector<uint8_t> m_row;
    uint32_t m_filled = 0;
    uint32_t m_y = 0;
    int m_pass = 0;
};

enum class LzwResult { Ok, Truncated, Incomplete, Corrupt };

// Variable-length LZW as GIF uses it: codes packed least significant bit
// first, a clear code and an end code above the literals, the code width
// growing by one when the next free entry needs it, up to 12 bits; a full
// table is kept until the next clear code.
template <class Sink>
LzwResult DecodeLzw(SubBlockReader& in, unsigned minCodeSize, uint64_t pixels, Sink& sink) {
    if (minCodeSize < 1 || minCodeSize > kMaxMinCodeSize) return LzwResult::Corrupt;
    if (pixels == 0) return LzwResult::Ok;
    std::vector<uint16_t> prefix(kMaxCodes);
    std::vector<uint8_t> suffix(kMaxCodes);
    std::vector<uint8_t> first(kMaxCodes);
    std::vector<uint16_t> length(kMaxCodes);
    std::vector<uint8_t> string(kMaxCodes);

    const uint32_t clear = 1u << minCodeSize;
    const uint32_t end = clear + 1;
    // Above 8 bits literals past 255 name no colour of any table (none has
    // more than 256 entries); they decode as index 0.
    for (uint32_t i = 0; i < clear; ++i) {
        suffix[i] = first[i] = static_cast<uint8_t>(i < 256 ? i : 0);
        length[i] = 1;
    }
    uint32_t next = clear + 2;
    unsigned width = minCodeSize + 1;
    int32_t previous = -1;
    uint32_t bits = 0;
    unsigned bitCount = 0;
    uint64_t produced = 0;

    while (produced < pixels) {
        while (bitCount < width) {
            const int b = in.Next();
            if (b < 0) return in.Truncated() ? LzwResult::Truncated : LzwResult::Incomplete;
            bits |= static_cast<uint32_t>(b) << bitCount;
            bitCount += 8;
        }
        const uint32_t code = bits & ((1u << width) - 1);
        bits >>= width;
        bitCount -= width;

        if (code == clear) {
            next = clear + 2;
            width = minCodeSize + 1;
            previous = -1;
            continue;
        }
        if (code == end) return LzwResult::Incomplete;

        if (previous < 0) {
            if (code >= clear) return LzwResult::Corrupt;
        } else {
            uint8_t head;
            if (code < next) {
                head = first[code];
            } else if (code == next) {
                head = first[previous];  // the string that is being defined right now
            } else {
                return LzwResult::Corrupt;
            }
            if (next < kMaxCodes) {
                prefix[next] = static_cast<uint16_t>(previous);
                suffix[next] = head;
                first[next] = first[previous];
                length[next] = static_cast<uint16_t>(length[previous] + 1);
                ++next;
            }
        }
        if (next == (1u << width) && width < kMaxCodeBits) ++width;

        const uint32_t n = length[code];
        uint32_t c = code;
        for (uint32_t i = n; i-- > 0;) {
            string[i] = suffix[c];
            c = prefix[c];
        }
        const uint64_t take = std::min<uint64_t>(n, pixels - produced);
        sink.Put(string.data(), static_cast<size_t>(take));
        produced += take;
        previous = static_cast<int32_t>(code);
    }
    return LzwResult::Ok;
}

const char* LzwMessage(LzwResult r) {
    switch (r) {
        case LzwResult::Truncated: return kTruncated;
        case LzwResult::Incomplete: return kIncomplete;
        default: return kCorrupt;
    }
}

// Checks before any allocation that a frame's data can fill it at all.
const char* CheckFrameData(const Frame& f) {
    if (f.minCodeSize < 1 || f.minCodeSize > kMaxMinCodeSize) return kCorrupt;
    const uint64_t pixels = static_cast<uint64_t>(f.width) * f.height;
    if (pixels > MaxPixels(f.dataBytes, f.minCodeSize)) return f.dataComplete ? kIncomplete : kTruncated;
    return nullptr;
}

template <class RowFn>
const char* DecodeFrame(const std::vector<uint8_t>& data, const Frame& f, RowFn& fn) {
    RowAssembler<RowFn> rows(f.width, f.height, f.interlaced, fn);
    SubBlockReader in(data, f.dataOffset);
    const LzwResult r = DecodeLzw(in, f.minCodeSize, static_cast<uint64_t>(f.width) * f.height, rows);
    return r == LzwResult::Ok ? nullptr : LzwMessage(r);
}

bool CanvasTooLarge(const GifFile& gif) {
    const uint64_t screen = static_cast<uint64_t>(gif.screenWidth) * gif.screenHeight;
    if (screen <= kFreeCanvasPixels) return false;
    uint64_t fillable = 0;
    for (const Frame& f : gif.frames) {
        if (!FitsScreen(f, gif) || f.minCodeSize < 1 || f.minCodeSize > kMaxMinCodeSize) continue;
        fillable += std::min(static_cast<uint64_t>(f.width) * f.height, MaxPixels(f.dataBytes, f.minCodeSize));
        if (fillable >= screen / 4) return false;
    }
    return true;
}

bool Fail(CPicture& picture, const char* message) {
    picture.SetLastError(message);
    return false;
}

// A half-drawn canvas is not handed back.
bool FailDrawing(CPicture& picture, const char* message) {
    picture.Destroy();
    return Fail(picture, message);
}

bool ReadTrueColor(const std::vector<uint8_t>& data, const GifFile& gif, CPicture& picture) {
    for (const Frame& f : gif.frames) {
        if (!FitsScreen(f, gif)) continue;
        if (const char* problem = CheckFrameData(f)) return Fail(picture, problem);
    }
    if (!CheckPictureLimit(picture, gif.screenWidth, gif.screenHeight, 24, false)) return false;
    if (CanvasTooLarge(gif)) return Fail(picture, kTooLarge);

    PixelColor background;
    const bool transparent = gif.sawExtension && gif.lastTransparent >= 0;
    if (transparent) {
        const std::vector<PixelColor> colors = FrameColors(data, gif.frames[gif.lastExtensionFrame]);
        const uint32_t index = static_cast<uint32_t>(gif.lastTransparent);
        // Past the table the colour is that of the white padding.
        background = index < colors.size() ? colors[index] : MakeColor(255, 255, 255);
    }
    if (!picture.Create(gif.screenWidth, gif.screenHeight, 24, kFormatGif)) return false;
    for (uint32_t y = 0; y < gif.screenHeight; ++y) {
        uint8_t* row = picture.GetRow(y);
        for (uint32_t x = 0; x < gif.screenWidth; ++x) {
            row[3 * x] = background.blue;
            row[3 * x + 1] = background.green;
            row[3 * x + 2] = background.red;
        }
    }

    for (const Frame& f : gif.frames) {
        if (!FitsScreen(f, gif)) continue;
        const std::vector<PixelColor> colors = FrameColors(data, f);
        const uint32_t count = static_cast<uint32_t>(colors.size());
        auto draw = [&](uint32_t fy, const uint8_t* indices) {
            uint8_t* row = picture.GetRow(gif.screenHeight - 1 - (f.top + fy));
            uint8_t* p = row + 3 * static_cast<size_t>(f.left);
            for (uint32_t x = 0; x < f.width; ++x, p += 3) {
                const uint8_t i = indices[x];
                if (i == f.transparent) continue;
                const PixelColor c = i < count ? colors[i] : PixelColor();
                p[0] = c.blue;
                p[1] = c.green;
                p[2] = c.red;
            }
        };
        if (const char* problem = DecodeFrame(data, f, draw)) return FailDrawing(picture, problem);
    }
    picture.SetAlphaPaletteEnabled(false);
    if (transparent) {
        picture.SetTransparentColor(background);
        picture.SetTransparentIndex(0);
    } else {
        picture.SetTransparentIndex(-1);
    }
    return true;
}

bool ReadPaletteFrame(const std::vector<uint8_t>& data, const GifFile& gif, const Frame& f, CPicture& picture) {
    const std::vector<PixelColor> colors = FrameColors(data, f);
    const uint32_t tableSize = static_cast<uint32_t>(colors.size());
    unsigned bpp = tableSize <= 2 ? 1 : tableSize <= 16 ? 4 : 8;
    if (f.transparent >= (1 << bpp)) bpp = 8;
    const bool draw = FitsScreen(f, gif);
    if (draw) {
        if (const char* problem = CheckFrameData(f)) return Fail(picture, problem);
    }
    if (!CheckPictureLimit(picture, gif.screenWidth, gif.screenHeight, bpp, false)) return false;
    if (CanvasTooLarge(gif)) return Fail(picture, kTooLarge);

    if (!picture.Create(gif.screenWidth, gif.screenHeight, bpp, kFormatGif)) return false;
    const uint32_t paletteSize = picture.GetNumColors();
    for (uint32_t i = 0; i < paletteSize; ++i) {
        PixelColor c;
        if (i < tableSize)
            c = colors[i];
        else if (f.transparent >= 0)
            c = MakeColor(255, 255, 255);
        picture.SetPaletteColor(i, c);
    }
    picture.SetTransparentIndex(f.transparent);
    // The fields may come from a picture that had an alpha palette; GIF has none.
    picture.SetAlphaPaletteEnabled(false);

    const uint32_t mask = (1u << bpp) - 1;
    uint32_t fill = 0;
    if (f.transparent >= 0)
        fill = static_cast<uint32_t>(f.transparent);
    else if (gif.global.size)
        fill = gif.background;
    picture.Clear(static_cast<uint8_t>(fill & mask));
    if (!draw) return true;

    const int32_t transparent = f.transparent;
    auto compose = [&](uint32_t fy, const uint8_t* indices) {
        uint8_t* row = picture.GetRow(gif.screenHeight - 1 - (f.top + fy));
        for (uint32_t i = 0; i < f.width; ++i) {
            const uint8_t v = indices[i];
            if (v == transparent) continue;
            const uint32_t x = f.left + i;
            const uint8_t index = static_cast<uint8_t>(v & mask);
            pixelrow::WriteIndex(row, x, bpp, index);
        }
    };
    if (const char* problem = DecodeFrame(data, f, compose)) return FailDrawing(picture, problem);
    return true;
}

}  // namespace

bool ReadGif(CByteStream& stream, CPicture& picture) {
    uint8_t signature[4];
    if (stream.Read(signature, 1, 4) != 4 || std::memcmp(signature, "GIF8", 4) != 0) return false;

    std::vector<uint8_t> data;
    if (!ReadRest(stream, data)) return Fail(picture, kNoMemory);

    // The rest of the version ("7a" or "9a") is not checked.
    GifFile gif;
    Cursor c(data.data(), data.size());
    uint8_t packed = 0;
    uint8_t aspect = 0;
    if (!c.Skip(2) || !c.Word(gif.screenWidth) || !c.Word(gif.screenHeight) || !c.Byte(packed) ||
        !c.Byte(gif.background) || !c.Byte(aspect))
        return Fail(picture, kTruncated);
    if (packed & 0x80) {
        gif.global.offset = c.Pos();
        gif.global.size = 2u << (packed & 7);
        if (!c.Skip(3 * static_cast<size_t>(gif.global.size))) return Fail(picture, kTruncated);
    }

    FindFrames(data, c, gif);
    const size_t count = gif.frames.size();
    picture.SetNumFrames(static_cast<int32_t>(std::min<size_t>(count, INT32_MAX)));
    if (count == 0) return Fail(picture, kNoImage);

    const Frame& first = gif.frames[0];
    if (gif.global.size == 0 && count > 1 && first.width != gif.screenWidth && first.height != gif.screenHeight)
        return ReadTrueColor(data, gif, picture);

    const int32_t wanted = picture.GetFrame();
    if (wanted < 0 || static_cast<size_t>(wanted) >= count) return Fail(picture, kNoFrame);
    return ReadPaletteFrame(data, gif, gif.frames[static_cast<size_t>(wanted)], picture);
}
