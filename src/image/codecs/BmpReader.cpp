// SPDX-License-Identifier: MIT
// BMP reader: the 14-byte file header (optional), an information header of
// 12 (OS/2), 40, 64, 108 or 124 bytes or a longer plain one, a palette, and
// rows of 1, 4, 8, 16, 24 or 32 bits, uncompressed, RLE8, RLE4 or bit fields.
//
// Every size taken from the file is checked before it is used: nothing is
// allocated beyond what Create allows or beyond what the file's remaining
// bytes can fill, and no read or write leaves its buffer.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include "image/PictureLimit.h"
#include "image/codecs/Codecs.h"
#include "image/ops/PixelAccess.h"

namespace {

const char kNotBmp[] = "Not a BMP";
const char kBadInfo[] = "Error reading BMP info";
const char kNoMemory[] = "Can't allocate memory";
const char kNoSize[] = "Error reading BMP info: width and height must be greater than zero";
const char kNoRowMemory[] = "can't allocate memory";
const char kCompressionNotSupported[] = "compression type not supported";
const char kUnknownCompression[] = "unknown compression";
const char kTruncated[] = "Truncated BMP file";

constexpr uint32_t kRgb = 0;
constexpr uint32_t kRle8 = 1;
constexpr uint32_t kRle4 = 2;
constexpr uint32_t kBitFields = 3;

// RLE data can leave pixels untouched with deltas and end-of-line codes, so
// its size does not bound the picture exactly. Refuse only pictures far
// beyond anything the remaining bytes could describe.
constexpr uint64_t kRlePixelsPerByte = 256;
constexpr uint64_t kRleFreePixels = uint64_t(1) << 20;

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

bool ReadExact(CByteStream& stream, void* buffer, size_t size) {
    return size == 0 || stream.Read(buffer, 1, size) == size;
}

bool Fail(CPicture& picture, const char* message) {
    picture.SetLastError(message);
    return false;
}

// floor(ppm * 254 / 10000 + 0.5) in integers: exact, and without overflow
// for any 32-bit pixels-per-metre value.
int32_t PpmToDpi(int32_t ppm) {
    const int64_t a = static_cast<int64_t>(ppm) * 254 + 5000;
    int64_t q = a / 10000;
    if (a % 10000 != 0 && a < 0) --q;
    return static_cast<int32_t>(q);
}

int PopCount(uint32_t v) {
    int n = 0;
    for (; v != 0; v &= v - 1) ++n;
    return n;
}

// One colour channel of a bit-field pixel: ((w & mask) >> right) << left,
// kept to 8 bits.
struct Channel {
    uint32_t mask = 0;
    int right = 0;
    int left = 0;

    uint8_t Get(uint32_t w) const { return static_cast<uint8_t>((((w & mask) >> right) << left) & 0xFF); }
};

// The field under the mask, brought to 8 bits by putting its top bit at bit 7:
// what the classic 16-bit rule gives for ordered contiguous masks, and sound
// for any other layout.
Channel ScaledChannel(uint32_t mask) {
    Channel c;
    if (mask == 0) return c;
    int low = 0;
    while (((mask >> low) & 1u) == 0) ++low;
    int width = 0;
    while (low + width < 32 && ((mask >> (low + width)) != 0)) ++width;
    c.mask = mask;
    c.right = low + (width > 8 ? width - 8 : 0);
    c.left = width < 8 ? 8 - width : 0;
    return c;
}

// A right shift by `amount` of the masked word, as the 16-bit rule has it.
Channel ShiftedChannel(uint32_t mask, int amount) {
    Channel c;
    if (amount >= 32) return c;  // everything shifted out
    c.mask = mask;
    c.right = amount;
    return c;
}

// 16-bit files: blue = (w & blue) << (8 - r), green = (w & green) >> (r + g - 8),
// red = (w & red) >> (r + g + b - 8), with r, g, b the bit counts of the red,
// green and blue masks. Where a shift would come out negative the rule has no
// meaning; that channel is scaled from its own field instead.
void SixteenBitChannels(const uint32_t masks[3], Channel out[3]) {
    const int r = PopCount(masks[0]);
    const int g = PopCount(masks[1]);
    const int b = PopCount(masks[2]);
    // blue
    if (8 - r >= 0) {
        out[2].mask = masks[2];
        out[2].left = 8 - r;
    } else {
        out[2] = ScaledChannel(masks[2]);
    }
    out[1] = (r + g - 8 >= 0) ? ShiftedChannel(masks[1], r + g - 8) : ScaledChannel(masks[1]);
    out[0] = (r + g + b - 8 >= 0) ? ShiftedChannel(masks[0], r + g + b - 8) : ScaledChannel(masks[0]);
}

// Buffered byte source for the run-length decoder.
class ByteSource {
public:
    explicit ByteSource(CByteStream& stream) : m_stream(stream) {}
    int Next() {
        if (m_pos == m_len) {
            m_len = m_stream.Read(m_buffer, 1, sizeof(m_buffer));
            m_pos = 0;
            if (m_len == 0) return -1;
        }
        return m_buffer[m_pos++];
    }

private:
    CByteStream& m_stream;
    uint8_t m_buffer[4096];
    size_t m_pos = 0;
    size_t m_len = 0;
};

// Expands RLE8 or RLE4 data into the picture's rows (which start zeroed).
// Runs and deltas that leave the picture are clipped; the data ends with the
// end-of-bitmap code or when the rows are used up.
bool ExpandRle(CByteStream& stream, CPicture& picture, bool rle8) {
    const int64_t width = picture.GetWidth();
    const int64_t height = picture.GetHeight();
    const uint32_t bpp = picture.GetBpp();
    ByteSource src(stream);
    int64_t x = 0;
    int64_t y = 0;
    while (y < height) {
        const int count = src.Next();
        const int code = src.Next();
        if (count < 0 || code < 0) return false;
        uint8_t* row = picture.GetRow(static_cast<uint32_t>(y));
        if (count > 0) {
            const int64_t end = std::min<int64_t>(x + count, width);
            for (int64_t i = x; i < end; ++i) {
                const int64_t k = i - x;
                const uint8_t v =
                    rle8 ? static_cast<uint8_t>(code) : static_cast<uint8_t>((k & 1) ? (code & 0x0F) : (code >> 4));
                pixelrow::WriteIndex(row, static_cast<uint32_t>(i), bpp, v);
            }
            x += count;
            continue;
        }
        if (code == 0) {  // end of line
            x = 0;
            ++y;
        } else if (code == 1) {  // end of bitmap
            return true;
        } else if (code == 2) {  // delta
            const int dx = src.Next();
            const int dy = src.Next();
            if (dx < 0 || dy < 0) return false;
            x += dx;
            y += dy;
        } else {  // absolute run, padded to a 16-bit boundary
            const int n = code;
            int byte = 0;
            for (int k = 0; k < n; ++k) {
                uint8_t v;
                if (rle8) {
                    byte = src.Next();
                    if (byte < 0) return false;
                    v = static_cast<uint8_t>(byte);
                } else {
                    if ((k & 1) == 0) {
                        byte = src.Next();
                        if (byte < 0) return false;
                    }
                    v = static_cast<uint8_t>((k & 1) ? (byte & 0x0F) : (byte >> 4));
                }
                if (x + k < width) pixelrow::WriteIndex(row, static_cast<uint32_t>(x + k), bpp, v);
            }
            const int bytes = rle8 ? n : (n + 1) / 2;
            if (bytes & 1) src.Next();
            x += n;
        }
    }
    return true;
}

// The information header's facts, as read from any of its forms.
struct BmpInfo {
    bool core = false;  // the 12-byte OS/2 form, with 3-byte palette entries
    int64_t width = 0;
    int64_t height = 0;  // made positive; topDown says how it was given
    bool topDown = false;
    uint32_t planes = 1;
    uint32_t bpp = 0;
    uint32_t compression = kRgb;
    uint32_t imageSize = 0;
    int32_t xPpm = 0;
    int32_t yPpm = 0;
    uint32_t colorsUsed = 0;
    uint32_t masks[3] = {0, 0, 0};  // red, green, blue
    bool masksInHeader = false;
    bool bitFields = false;
};

// ---- information header ----
// Null, or the message of the failure.
const char* ReadInfoHeader(CByteStream& stream, BmpInfo& info) {
    uint8_t h[124] = {};
    if (!ReadExact(stream, h, 4)) return kBadInfo;
    const uint32_t headerSize = Le32(h);
    info.core = headerSize == 12;
    if (info.core) {
        if (!ReadExact(stream, h + 4, 8)) return kBadInfo;
        info.width = Le16(h + 4);
        info.height = Le16(h + 6);
        info.planes = Le16(h + 8);
        info.bpp = Le16(h + 10);
    } else if (headerSize >= 40) {
        if (!ReadExact(stream, h + 4, 36)) return kBadInfo;
        info.width = static_cast<int32_t>(Le32(h + 4));
        info.height = static_cast<int32_t>(Le32(h + 8));
        info.planes = Le16(h + 12);
        info.bpp = Le16(h + 14);
        info.compression = Le32(h + 16);
        info.imageSize = Le32(h + 20);
        info.xPpm = static_cast<int32_t>(Le32(h + 24));
        info.yPpm = static_cast<int32_t>(Le32(h + 28));
        info.colorsUsed = Le32(h + 32);
        if (headerSize == 108 || headerSize == 124) {
            // Version 4 and 5 headers: read like the 40-byte one; bit-field
            // masks live in the header itself.
            if (!ReadExact(stream, h + 40, headerSize - 40)) return kBadInfo;
            info.masks[0] = Le32(h + 40);
            info.masks[1] = Le32(h + 44);
            info.masks[2] = Le32(h + 48);
            info.masksInHeader = true;
        } else if (headerSize > 40 && headerSize != 64) {
            // The declared sizes may be anything: a product past the 32-bit
            // image size field cannot match it, and is not computed.
            const int64_t stride = ((info.width * static_cast<int64_t>(info.bpp) + 31) / 32) * 4;
            const int64_t rows = info.height < 0 ? -info.height : info.height;
            const bool sizeMatches = stride >= 0 && (rows == 0 || stride <= int64_t{UINT32_MAX} / rows) &&
                                     static_cast<int64_t>(info.imageSize) == stride * rows;
            if (info.planes != 1 || info.compression != kRgb || info.colorsUsed != 0 || !sizeMatches) return kBadInfo;
        }
        if (headerSize > 40 && !info.masksInHeader && !stream.Seek(static_cast<int64_t>(headerSize) - 40, SEEK_CUR))
            return kBadInfo;
    } else {
        return kBadInfo;
    }

    const uint32_t bpp = info.bpp;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return kBadInfo;
    info.topDown = info.height < 0;
    if (info.topDown) info.height = -info.height;
    return nullptr;
}

// ---- compression ----
// Null, or the message of the failure.
const char* ReadCompression(CByteStream& stream, BmpInfo& info) {
    const uint32_t bpp = info.bpp;
    const uint32_t compression = info.compression;
    if (bpp <= 8) {
        if (compression != kRgb && compression != kRle8 && compression != kRle4) return kCompressionNotSupported;
    } else if (bpp == 24) {
        if (compression != kRgb) return kUnknownCompression;
    } else if (bpp == 32) {
        if (compression != kRgb && compression != kBitFields) return kUnknownCompression;
    }
    info.bitFields = (bpp == 16 || bpp == 32) && compression == kBitFields;
    if (info.bitFields && !info.masksInHeader) {
        uint8_t m[12];
        if (!ReadExact(stream, m, sizeof(m))) return kBadInfo;
        info.masks[0] = Le32(m);
        info.masks[1] = Le32(m + 4);
        info.masks[2] = Le32(m + 8);
    }
    return nullptr;
}

// ---- palette ----
// Reads the entries the picture can hold into `palette` (entries the file
// leaves out stay black); `tableEntries` is the file's count, `entriesRead`
// how many of them were read.
bool ReadPalette(CByteStream& stream, const BmpInfo& info, PixelColor (&palette)[256], uint64_t& tableEntries,
                 uint64_t& entriesRead) {
    const uint32_t bpp = info.bpp;
    tableEntries = info.colorsUsed != 0 ? info.colorsUsed : (bpp <= 8 ? (uint64_t(1) << bpp) : 0);
    const uint64_t entrySize = info.core ? 3 : 4;
    entriesRead = 0;
    if (bpp > 8) return true;
    entriesRead = std::min<uint64_t>(tableEntries, uint64_t(1) << bpp);
    uint8_t raw[256 * 4];
    if (!ReadExact(stream, raw, static_cast<size_t>(entriesRead * entrySize))) return false;
    for (uint64_t i = 0; i < entriesRead; ++i) {
        const uint8_t* e = raw + i * entrySize;
        palette[i] = MakeColor(e[2], e[1], e[0], 0);
    }
    return true;
}

// ---- 16- and 32-bit rows ----
// Converts each file row to a 24-bit row of the picture. Null, or the
// message of the failure.
const char* ReadWideRows(CByteStream& stream, const BmpInfo& info, CPicture& picture, uint64_t srcStride,
                         uint64_t lastRowBytes) {
    const uint32_t bpp = info.bpp;
    Channel channels[3];  // red, green, blue
    if (bpp == 16) {
        static const uint32_t kDefault555[3] = {0x7C00, 0x03E0, 0x001F};
        SixteenBitChannels(info.bitFields ? info.masks : kDefault555, channels);
    } else if (info.bitFields) {
        for (int i = 0; i < 3; ++i) channels[i] = ScaledChannel(info.masks[i]);
    }
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[srcStride]);
    if (!buffer) return kNoRowMemory;
    for (int64_t y = 0; y < info.height; ++y) {
        const size_t want = static_cast<size_t>(y + 1 < info.height ? srcStride : lastRowBytes);
        if (!ReadExact(stream, buffer.get(), want)) return kTruncated;
        uint8_t* out = picture.GetRow(static_cast<uint32_t>(y));
        const uint8_t* in = buffer.get();
        if (bpp == 16) {
            for (int64_t x = 0; x < info.width; ++x, in += 2, out += 3) {
                const uint32_t w = Le16(in);
                out[0] = channels[2].Get(w);
                out[1] = channels[1].Get(w);
                out[2] = channels[0].Get(w);
            }
        } else if (info.bitFields) {
            for (int64_t x = 0; x < info.width; ++x, in += 4, out += 3) {
                const uint32_t w = Le32(in);
                out[0] = channels[2].Get(w);
                out[1] = channels[1].Get(w);
                out[2] = channels[0].Get(w);
            }
        } else {
            for (int64_t x = 0; x < info.width; ++x, in += 4, out += 3) {
                out[0] = in[0];
                out[1] = in[1];
                out[2] = in[2];
            }
        }
    }
    return nullptr;
}

}  // namespace

bool ReadBmp(CByteStream& stream, CPicture& picture) {
    const int64_t start = stream.Tell();

    uint8_t fileHeader[14];
    if (!ReadExact(stream, fileHeader, sizeof(fileHeader))) return Fail(picture, kNotBmp);
    uint32_t pixelOffset = 0;
    if (fileHeader[0] == 'B' && fileHeader[1] == 'M') {
        pixelOffset = Le32(fileHeader + 10);
    } else if (!stream.Seek(start, SEEK_SET)) {
        return Fail(picture, kNotBmp);
    }

    BmpInfo info;
    if (const char* failure = ReadInfoHeader(stream, info)) return Fail(picture, failure);
    if (const char* failure = ReadCompression(stream, info)) return Fail(picture, failure);
    PixelColor palette[256];
    uint64_t tableEntries = 0, entriesRead = 0;
    if (!ReadPalette(stream, info, palette, tableEntries, entriesRead)) return Fail(picture, kBadInfo);
    const int64_t width = info.width;
    const int64_t height = info.height;
    const uint32_t bpp = info.bpp;

    // ---- start of the pixel data ----
    if (pixelOffset != 0) {
        if (start < 0 || !stream.Seek(start + static_cast<int64_t>(pixelOffset), SEEK_SET))
            return Fail(picture, kTruncated);
    } else if (tableEntries > entriesRead) {
        // No offset to go by: step over the rest of the colour table, which
        // sits between the header and the rows (also in 16- to 32-bit files).
        const uint64_t entrySize = info.core ? 3 : 4;
        if (!stream.Seek(static_cast<int64_t>((tableEntries - entriesRead) * entrySize), SEEK_CUR))
            return Fail(picture, kTruncated);
    }

    // ---- sizes, checked before anything is allocated ----
    if (width <= 0 || height <= 0) return Fail(picture, kNoSize);
    const uint32_t pictureBpp = bpp <= 8 ? bpp : 24;
    const uint64_t pixels = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    if (!CheckPictureLimit(picture, width, height, pictureBpp, false)) return false;
    const uint64_t srcStride = ((static_cast<uint64_t>(width) * bpp + 31) / 32) * 4;
    const uint64_t lastRowBytes = (static_cast<uint64_t>(width) * bpp + 7) / 8;
    const uint64_t dataBytes = srcStride * (static_cast<uint64_t>(height) - 1) + lastRowBytes;
    const bool rle = bpp <= 8 && info.compression != kRgb;
    {
        const int64_t size = stream.Size();
        const int64_t here = stream.Tell();
        if (size >= 0 && here >= 0) {
            const uint64_t remaining = size > here ? static_cast<uint64_t>(size - here) : 0;
            if (rle) {
                if (pixels > kRleFreePixels && pixels / kRlePixelsPerByte > remaining) return Fail(picture, kTruncated);
            } else if (dataBytes > remaining) {
                return Fail(picture, kTruncated);
            }
        }
    }

    // ---- pixels ----
    if (picture.Create(width, height, bpp, kFormatBmp) == nullptr) return false;
    picture.SetXDpi(PpmToDpi(info.xPpm));
    picture.SetYDpi(PpmToDpi(info.yPpm));
    if (bpp <= 8) {
        picture.SetPalette(palette, static_cast<uint32_t>(uint64_t(1) << bpp));
    }

    const uint32_t stride = picture.GetStride();
    uint8_t* const bits = picture.GetRow(0);
    const char* failure = nullptr;
    if (rle) {
        std::memset(bits, 0, static_cast<size_t>(stride) * static_cast<size_t>(height));
        if (!ExpandRle(stream, picture, info.compression == kRle8)) failure = kTruncated;
    } else if (bpp <= 8 || bpp == 24) {
        // Same row layout as the block: read the rows in one go. The last
        // row's padding may be missing from the file.
        if (ReadExact(stream, bits, static_cast<size_t>(dataBytes)))
            std::memset(bits + dataBytes, 0, static_cast<size_t>(srcStride - lastRowBytes));
        else
            failure = kTruncated;
    } else {
        failure = ReadWideRows(stream, info, picture, srcStride, lastRowBytes);
    }
    if (failure) {
        picture.Destroy();
        return Fail(picture, failure);
    }

    if (info.topDown && !picture.Flip()) return Fail(picture, kNoMemory);
    return true;
}
