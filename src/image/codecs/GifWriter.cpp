// SPDX-License-Identifier: MIT
// GIF89a writer: one image, global colour table, optional transparency.
#include "image/codecs/GifWriter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr int kMaxCodeBits = 12;
constexpr uint32_t kMaxCodes = 1u << kMaxCodeBits;

// Little-endian, low 16 bits only; a larger value would be cut silently, which is why WriteGif
// checks both dimensions against 0xFFFF first.
void PutWord(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

// Packs codes least significant bit first into data sub-blocks of up to 255
// bytes.
class CodeWriter {
public:
    explicit CodeWriter(std::vector<uint8_t>& out) : m_out(out) {}
    // The code must fit in width bits, or its excess would be ORed into the next code. At most 7
    // bits are left over from the previous call, so with a 12-bit code m_bits holds 19 at most.
    // For example, code 4 in 3 bits followed by code 1 in 3 bits gives the pending value 12
    // (binary 001100).
    void Put(uint32_t code, unsigned width) {
        m_bits |= code << m_bitCount;
        m_bitCount += width;
        while (m_bitCount >= 8) {
            PutByte(static_cast<uint8_t>(m_bits & 0xFF));
            m_bits >>= 8;
            m_bitCount -= 8;
        }
    }
    // Call once, after the last code: the leftover bits go out as a byte padded with zeros, then
    // the partly filled block, then the terminator.
    void Finish() {
        if (m_bitCount > 0) PutByte(static_cast<uint8_t>(m_bits & 0xFF));
        m_bits = 0;
        m_bitCount = 0;
        FlushBlock();
        m_out.push_back(0);  // block terminator
    }

private:
    void PutByte(uint8_t b) {
        m_block[m_blockSize++] = b;
        // Flushing at 255 keeps the length within its one byte and m_blockSize within the array.
        if (m_blockSize == 255) FlushBlock();
    }
    void FlushBlock() {
        // A block of length 0 would read as the terminator and cut the image data short.
        if (m_blockSize == 0) return;
        m_out.push_back(static_cast<uint8_t>(m_blockSize));
        m_out.insert(m_out.end(), m_block, m_block + m_blockSize);
        m_blockSize = 0;
    }

    std::vector<uint8_t>& m_out;
    uint32_t m_bits = 0;
    unsigned m_bitCount = 0;
    uint8_t m_block[255];
    unsigned m_blockSize = 0;
};

// String table of the compressor: (prefix code, next index) -> code, open
// addressing. The table never holds more than 4096 entries, so 8192 slots
// keep the probes short.
class StringTable {
public:
    StringTable() : m_keys(kSlots), m_codes(kSlots) {}
    // Clearing the keys is enough, because a code is read only where its key matches.
    void Reset() { std::fill(m_keys.begin(), m_keys.end(), 0u); }
    // The code of prefix + c, or -1.
    int32_t Find(uint32_t prefix, uint8_t c) const {
        const uint32_t key = Key(prefix, c);
        // The probe stops only at a match or an empty slot, so the table must never fill up.
        for (uint32_t slot = Hash(key);; slot = (slot + 1) & (kSlots - 1)) {
            if (m_keys[slot] == 0) return -1;
            if (m_keys[slot] == key) return m_codes[slot];
        }
    }
    // Does not look for an existing key; Compress adds a pair only after Find has returned -1 for
    // it.
    void Add(uint32_t prefix, uint8_t c, uint32_t code) {
        const uint32_t key = Key(prefix, c);
        uint32_t slot = Hash(key);
        while (m_keys[slot] != 0) slot = (slot + 1) & (kSlots - 1);
        m_keys[slot] = key;
        m_codes[slot] = static_cast<uint16_t>(code);
    }

private:
    static constexpr uint32_t kSlots = 8192;
    // The + 1 keeps the pair (0, 0) from producing 0, the mark of an empty slot.
    static uint32_t Key(uint32_t prefix, uint8_t c) { return ((prefix << 8) | c) + 1; }
    // The 32-bit product wraps, and its top 13 bits give a slot from 0 to 8191; kSlots and the
    // shift must change together.
    static uint32_t Hash(uint32_t key) { return (key * 2654435761u) >> 19; }
    std::vector<uint32_t> m_keys;  // 0 = empty slot
    std::vector<uint16_t> m_codes;
};

// LZW over the picture's indices, top row first. The code width grows as
// soon as the newest table entry no longer fits, which is the moment the
// decoder, one entry behind, widens too; a clear code is sent when the table
// is full.
void Compress(const CPicture& picture, unsigned minCodeSize, std::vector<uint8_t>& out) {
    const uint32_t clear = 1u << minCodeSize;
    const uint32_t end = clear + 1;
    uint32_t next = clear + 2;
    unsigned width = minCodeSize + 1;
    StringTable table;
    table.Reset();
    CodeWriter writer(out);
    writer.Put(clear, width);

    const uint32_t w = picture.GetWidth();
    const uint32_t h = picture.GetHeight();
    // The code of the string matched so far but not yet written; -1 only until the first pixel.
    int32_t prefix = -1;
    for (uint32_t row = 0; row < h; ++row) {
        // Row 0 of the picture is its bottom row, while GIF stores the top row first.
        const uint32_t y = h - 1 - row;
        for (uint32_t x = 0; x < w; ++x) {
            const uint8_t c = picture.GetPixelIndex(x, y);
            if (prefix < 0) {
                prefix = c;
                continue;
            }
            const int32_t found = table.Find(static_cast<uint32_t>(prefix), c);
            if (found >= 0) {
                prefix = found;
                continue;
            }
            writer.Put(static_cast<uint32_t>(prefix), width);
            const uint32_t assigned = next++;
            table.Add(static_cast<uint32_t>(prefix), c, assigned);
            // With minCodeSize 2 the entries start at 6 and codes are 3 bits wide. The third code
            // written assigns entry 8, so the fourth is written in 4 bits.
            if (assigned == (1u << width) && width < kMaxCodeBits) ++width;
            // Entry 4095 has just been assigned, so the clear code goes out at 12 bits before the
            // width drops back. The pixel in c is not lost: it becomes the prefix below and starts
            // the first string under the new table.
            if (next == kMaxCodes) {
                writer.Put(clear, width);
                table.Reset();
                next = clear + 2;
                width = minCodeSize + 1;
            }
            prefix = c;
        }
    }
    if (prefix >= 0) {
        writer.Put(static_cast<uint32_t>(prefix), width);
        // The decoder adds an entry for that last code too before reading on.
        if (next == (1u << width) && width < kMaxCodeBits) ++width;
    }
    writer.Put(end, width);
    writer.Finish();
}

}  // namespace

// Builds the whole file in memory and writes it in one call, so a rejected picture or a failed
// allocation leaves the stream untouched. Each failure sets the picture's last error.
bool WriteGif(CByteStream& stream, CPicture& picture) {
    if (!picture.IsValid()) {
        picture.SetLastError("null image!!!");
        return false;
    }
    const uint32_t bpp = picture.GetBpp();
    if (bpp != 1 && bpp != 4 && bpp != 8) {
        picture.SetLastError("GIF: only palette pictures can be written");
        return false;
    }
    const uint32_t width = picture.GetWidth();
    const uint32_t height = picture.GetHeight();
    if (width > 0xFFFF || height > 0xFFFF) {
        picture.SetLastError("GIF: picture too large for the format");
        return false;
    }
    const uint32_t colors = picture.GetNumColors();
    // The header stores the table size as 2 << sizeField: 0, 3 and 7 stand for 2, 16 and 256
    // entries. The number of palette entries written below must agree, or a reader would look for
    // the next block in the wrong place.
    const uint8_t sizeField = bpp == 1 ? 0 : bpp == 4 ? 3 : 7;
    const int32_t transparent = picture.TransparentIndex();
    const bool hasTransparency = transparent >= 0 && static_cast<uint32_t>(transparent) < colors;

    std::vector<uint8_t> out;
    try {
        // 800 covers the parts before the image data at 256 colours: 13 + 768 + 8 + 10 + 1. The
        // half byte per pixel is only an estimate; the vector grows if the data needs more.
        out.reserve(800 + static_cast<size_t>(width) * height / 2);
        for (const char ch : {'G', 'I', 'F', '8', '9', 'a'}) out.push_back(static_cast<uint8_t>(ch));
        PutWord(out, width);
        PutWord(out, height);
        out.push_back(static_cast<uint8_t>(0x80 | (sizeField << 4) | sizeField));
        out.push_back(hasTransparency ? static_cast<uint8_t>(transparent) : 0);  // background
        out.push_back(0);                                                        // no aspect ratio
        for (uint32_t i = 0; i < colors; ++i) {
            const PixelColor c = picture.GetPaletteColor(i);
            out.push_back(c.red);
            out.push_back(c.green);
            out.push_back(c.blue);
        }
        if (hasTransparency) {
            // Block size 4, the transparency flag, a zero delay in two bytes, the index and the
            // terminator. It has to precede the image descriptor, since it applies to the image
            // that follows.
            const uint8_t extension[] = {0x21, 0xF9, 4, 0x01, 0, 0, static_cast<uint8_t>(transparent), 0};
            out.insert(out.end(), extension, extension + sizeof extension);
        }
        out.push_back(0x2C);
        PutWord(out, 0);
        PutWord(out, 0);
        PutWord(out, width);
        PutWord(out, height);
        out.push_back(0);  // no local table, not interlaced
        // GIF requires at least 2 here even for two colours, so a 1-bit picture uses clear code 4,
        // end code 5 and 3-bit codes at first.
        const unsigned minCodeSize = bpp < 2 ? 2 : bpp;
        out.push_back(static_cast<uint8_t>(minCodeSize));
        Compress(picture, minCodeSize, out);
        out.push_back(0x3B);
    } catch (const std::bad_alloc&) {
        picture.SetLastError("GIF: can't allocate memory");
        return false;
    }
    if (stream.Write(out.data(), 1, out.size()) != out.size()) {
        picture.SetLastError("GIF: write error");
        return false;
    }
    return true;
}
