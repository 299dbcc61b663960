// SPDX-License-Identifier: MIT
// CPicture lifecycle: construction, Create, Copy, Transfer and the fields.
#include "image/Picture.h"
#include "image/PictureLimit.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "posix/MemoryTuning.h"

namespace {

// A resolution read from a file can be as large as its field allows (a BMP's
// 2^31 - 1 pixels per metre comes back from dots per inch a little over
// that); the header's field saturates instead of wrapping.
int32_t DpiToPelsPerMeter(int32_t dpi) {
    // Multiplying by 10000/254 turns dots per inch into dots per metre, and adding 0.5 before the
    // floor rounds to nearest: 96 gives 3779.53, hence 3780.
    const double pels = std::floor(dpi * 10000.0 / 254.0 + 0.5);
    return pels >= static_cast<double>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(pels);
}

}  // namespace

CPicture::CPicture(uint32_t type) { ResetFields(type); }

// The defaults must be in place before Load, whose readers start from this picture's facts. A
// failed load shows only in IsValid and LastError.
CPicture::CPicture(const char* path, uint32_t type) {
    ResetFields(type);
    Load(path, type);
}

CPicture::~CPicture() { Destroy(); }

// Does not touch m_block or m_alpha, so it suits only a picture that owns no memory yet.
void CPicture::ResetFields(uint32_t type) {
    m_head = DibHeader();
    m_stride = 0;
    m_info = Info();
    m_info.type = type;
    m_info.jpegQuality = 90;
    m_info.transparentIndex = -1;
    m_info.xDpi = 96;
    m_info.yDpi = 96;
    m_head.xPelsPerMeter = DpiToPelsPerMeter(96);
    m_head.yPelsPerMeter = DpiToPelsPerMeter(96);
}

void CPicture::SetLastError(const char* message) {
    if (!message) message = "";
    std::strncpy(m_info.lastError, message, kLastErrorSize - 1);
    // strncpy adds no terminator when the message fills the space; at most 255 characters are
    // kept.
    m_info.lastError[kLastErrorSize - 1] = '\0';
}

// Keeps the dpi and the header's pixels per metre in step. Only m_head changes; the block's own
// header follows at the next SyncHeader.
void CPicture::SetXDpi(int32_t dpi) {
    if (dpi <= 0) dpi = 96;
    m_info.xDpi = dpi;
    m_head.xPelsPerMeter = DpiToPelsPerMeter(dpi);
}

void CPicture::SetYDpi(int32_t dpi) {
    if (dpi <= 0) dpi = 96;
    m_info.yDpi = dpi;
    m_head.yPelsPerMeter = DpiToPelsPerMeter(dpi);
}

// Returns the start of the block (its header, not the first row), or null with no pixels left: the
// old picture is freed before the arguments are even checked.
uint8_t* CPicture::Create(int64_t width, int64_t height, int64_t bpp, uint32_t type) {
    Destroy();
    if (width <= 0 || height <= 0) {
        SetLastError("CPicture::Create : width and height must be greater than zero");
        return nullptr;
    }
    const uint32_t bits = StoredBits(bpp);
    if (!CheckPictureLimit(*this, width, height, bits, false)) return nullptr;
    // The header holds width and height as int32 and the image size as
    // uint32, so anything that does not fit there is refused as too large
    // as well, whatever the limit says.
    const uint64_t stride = ((static_cast<uint64_t>(width) * bits + 31) / 32) * 4;
    // The width test comes first, so a stride that wrapped for a huge width is never relied on.
    if (width > INT32_MAX || height > INT32_MAX ||
        static_cast<unsigned __int128>(stride) * static_cast<uint64_t>(height) > UINT32_MAX) {
        SetLastError("picture too large: it does not fit a bitmap header");
        return nullptr;
    }

    const uint32_t colors = bits == 24 ? 0u : (1u << bits);
    // Rows are rounded up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, so 4 words or
    // 16 bytes.
    m_stride = static_cast<uint32_t>(stride);
    m_head.size = 40;
    m_head.width = static_cast<int32_t>(width);
    m_head.height = static_cast<int32_t>(height);
    m_head.planes = 1;
    m_head.bitCount = static_cast<uint16_t>(bits);
    m_head.compression = 0;
    m_head.imageSize = static_cast<uint32_t>(stride * static_cast<uint64_t>(height));
    m_head.colorsUsed = colors;
    m_head.colorsImportant = 0;
    m_info.type = type;

    // GetBlockSize reads colorsUsed and imageSize from m_head, so the header has to be filled in
    // before this.
    const size_t total = GetBlockSize();
    m_block = static_cast<uint8_t*>(std::malloc(total));
    AdviseHugePages(m_block, total);
    if (!m_block) {
        // With zero dimensions IsInside refuses every coordinate.
        m_head.width = m_head.height = 0;
        m_stride = 0;
        SetLastError("CPicture::Create can't allocate memory");
        return nullptr;
    }
    // Only the palette is cleared; the rows hold whatever malloc returned until the caller fills
    // them.
    std::memset(m_block + sizeof(DibHeader), 0, colors * sizeof(PixelColor));
    SyncHeader();
    InvalidateNearest();
    return m_block;
}

// Nulling the pointers makes a second call harmless. Header, stride and facts stay, so IsValid,
// not the dimensions, tells whether there are pixels.
void CPicture::Destroy() {
    std::free(m_block);
    m_block = nullptr;
    std::free(m_alpha);
    m_alpha = nullptr;
}

size_t CPicture::GetBlockSize() const {
    return sizeof(DibHeader) + static_cast<size_t>(m_head.colorsUsed) * sizeof(PixelColor) + m_head.imageSize;
}

void CPicture::SyncHeader() {
    if (m_block) std::memcpy(m_block, &m_head, sizeof(DibHeader));
}

// Returns nothing, so callers check IsValid. If Create fails, its message stays, because the saved
// facts are put back only after success.
void CPicture::Copy(const CPicture& source, bool copyPixels, bool copyAlpha) {
    if (&source == this) return;
    m_info = source.m_info;
    m_head.xPelsPerMeter = source.m_head.xPelsPerMeter;
    m_head.yPelsPerMeter = source.m_head.yPelsPerMeter;
    const Info keep = m_info;
    if (!Create(source.m_head.width, source.m_head.height, source.m_head.bitCount, source.m_info.type)) return;
    m_info = keep;  // Create's bookkeeping must not disturb the copied fields (nearest cache).
    if (copyPixels && source.m_block) {
        std::memcpy(m_block, source.m_block, GetBlockSize());
        // The copied block's header may lag behind the source's m_head, so the working header is
        // taken over and written into the block again.
        m_head = source.m_head;
        SyncHeader();
    } else if (source.m_block && m_head.colorsUsed) {
        // Without the pixels the palette is still copied, which keeps the restored nearest-colour
        // cache true.
        std::memcpy(GetPalette(), source.GetPalette(), m_head.colorsUsed * sizeof(PixelColor));
    }
    if (copyAlpha && source.m_alpha) {
        // A copy that lost its alpha would look like a success; it is none.
        AlphaCopy(source);
        if (!m_alpha) Destroy();
    }
}

CPicture::CPicture(CPicture&& source) noexcept { *this = std::move(source); }

// Only pointers and plain fields change hands. The self test matters because Destroy would free
// the very block being moved.
CPicture& CPicture::operator=(CPicture&& source) noexcept {
    if (&source == this) return *this;
    Destroy();
    m_block = source.m_block;
    m_alpha = source.m_alpha;
    m_head = source.m_head;
    m_stride = source.m_stride;
    m_info = source.m_info;
    // Without this both pictures would free the same memory.
    source.m_block = nullptr;
    source.m_alpha = nullptr;
    source.m_head = DibHeader();
    source.m_stride = 0;
    source.m_info = Info();
    return *this;
}

// Refused once there are pixels, since the facts describe them. Decode uses it to give an empty
// attempt the caller's settings.
void CPicture::CopyInfo(const CPicture& source) {
    if (m_block || &source == this) return;
    m_info = source.m_info;
    m_head.xPelsPerMeter = source.m_head.xPelsPerMeter;
    m_head.yPelsPerMeter = source.m_head.yPelsPerMeter;
}

// Row 0 is the bottom row; null without pixels or beyond the height. In a 24-bit picture 5 wide,
// row 2 starts at 40 + 0 + 2 * 16 = 72.
uint8_t* CPicture::GetRow(uint32_t y) {
    if (!m_block || y >= GetHeight()) return nullptr;
    return m_block + sizeof(DibHeader) + m_head.colorsUsed * sizeof(PixelColor) + static_cast<size_t>(y) * m_stride;
}

const uint8_t* CPicture::GetRow(uint32_t y) const { return const_cast<CPicture*>(this)->GetRow(y); }
