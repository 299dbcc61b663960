// SPDX-License-Identifier: MIT
// CPicture palette and pixel access, with the rules for reads outside the
// picture that the filters and distortions rely on.
#include <cstring>

#include "image/Picture.h"
#include "image/ops/PixelAccess.h"

// Reads and writes single pixels and palette entries, the palette lying right after the header in
// the picture's block. A non-zero colorsUsed means pixels are palette indices; otherwise they are
// blue, green and red bytes. Setting a colour on a palette picture stores the closest entry, found
// by NearestIndex, which caches its last answer in m_info; code that changes entries through the
// GetPalette pointer must therefore call InvalidateNearest, as the setters here do. Writes outside
// the picture are dropped, while reads there fall back to the transparent colour or pixel (0, 0).
PixelColor* CPicture::GetPalette() {
    if (!m_block || m_head.colorsUsed == 0) return nullptr;
    return reinterpret_cast<PixelColor*>(m_block + sizeof(DibHeader));
}

const PixelColor* CPicture::GetPalette() const { return const_cast<CPicture*>(this)->GetPalette(); }

PixelColor CPicture::GetPaletteColor(uint32_t i) const {
    const PixelColor* pal = GetPalette();
    if (!pal || i >= m_head.colorsUsed) return PixelColor();
    return pal[i];
}

void CPicture::SetPaletteColor(uint32_t i, PixelColor c) {
    PixelColor* pal = GetPalette();
    if (!pal || i >= m_head.colorsUsed) return;
    pal[i] = c;
    InvalidateNearest();
}

void CPicture::SetPalette(const PixelColor* entries, uint32_t n) {
    PixelColor* pal = GetPalette();
    if (!pal || !entries) return;
    if (n > m_head.colorsUsed) n = m_head.colorsUsed;
    // memmove rather than memcpy, so entries may point into this same palette.
    std::memmove(pal, entries, n * sizeof(PixelColor));
    InvalidateNearest();
}

void CPicture::SetGrayPalette() {
    PixelColor* pal = GetPalette();
    if (!pal) return;
    const uint32_t n = m_head.colorsUsed;
    // Spreads the entries evenly from black to white: 16 entries give a step of 17 (0, 17, ...
    // 255), 256 entries a step of 1.
    const uint32_t step = 255 / (n - 1);
    for (uint32_t i = 0; i < n; ++i) {
        const uint8_t v = static_cast<uint8_t>(i * step);
        pal[i].blue = pal[i].green = pal[i].red = v;
    }
    InvalidateNearest();
}

// Holds only when each entry's three channels equal its own index, so that an index is itself the
// grey level. A 16-entry ramp in steps of 17 gives false at entry 1.
bool CPicture::IsGrayScale() const {
    const PixelColor* pal = GetPalette();
    if (!pal) return false;
    for (uint32_t i = 0; i < m_head.colorsUsed; ++i) {
        if (pal[i].blue != i || pal[i].green != i || pal[i].red != i) return false;
    }
    return true;
}

// Takes the entry with the smallest squared distance over blue, green and red; the reserved byte
// counts only in the cache comparison. On a tie the lowest index wins, because only a strictly
// smaller distance replaces the best, and -1 marks that no entry has been measured yet.
uint8_t CPicture::NearestIndex(PixelColor c) {
    const PixelColor* pal = GetPalette();
    if (!pal) return 0;
    if (m_info.nearestValid && m_info.nearestColor == c) return m_info.nearestIndex;
    long best = -1;
    uint32_t bestIndex = 0;
    for (uint32_t i = 0; i < m_head.colorsUsed; ++i) {
        const long db = static_cast<long>(pal[i].blue) - c.blue;
        const long dg = static_cast<long>(pal[i].green) - c.green;
        const long dr = static_cast<long>(pal[i].red) - c.red;
        const long d = db * db + dg * dg + dr * dr;
        if (best < 0 || d < best) {
            best = d;
            bestIndex = i;
            if (d == 0) break;
        }
    }
    m_info.nearestColor = c;
    m_info.nearestIndex = static_cast<uint8_t>(bestIndex);
    m_info.nearestValid = true;
    return m_info.nearestIndex;
}

uint8_t CPicture::GetPixelIndex(int64_t x, int64_t y) const {
    if (!m_block || m_head.colorsUsed == 0) return 0;
    if (!IsInside(x, y)) {
        if (m_info.transparentIndex != -1) return static_cast<uint8_t>(m_info.transparentIndex & 0xFF);
        x = 0;
        y = 0;
    }
    return pixelrow::ReadIndex(GetRow(static_cast<uint32_t>(y)), static_cast<uint32_t>(x), m_head.bitCount);
}

void CPicture::SetPixelIndex(int64_t x, int64_t y, uint8_t i) {
    if (!m_block || m_head.colorsUsed == 0 || !IsInside(x, y)) return;
    pixelrow::WriteIndex(GetRow(static_cast<uint32_t>(y)), static_cast<uint32_t>(x), m_head.bitCount, i);
}

PixelColor CPicture::GetPixelColor(int64_t x, int64_t y, bool withAlpha) const {
    PixelColor c;
    if (!m_block || !IsInside(x, y)) {
        if (m_info.transparentIndex != -1) {
            c = m_head.colorsUsed ? GetPaletteColor(static_cast<uint32_t>(m_info.transparentIndex))
                                  : m_info.transparentColor;
        } else if (m_block) {
            // The corner is read with its alpha, so the result carries that opacity even when
            // withAlpha is false.
            c = GetPixelColor(0, 0, true);
        } else {
            c = m_info.transparentColor;
        }
    } else if (m_head.colorsUsed) {
        c = GetPalette()[GetPixelIndex(x, y)];
    } else {
        const uint8_t* p = GetRow(static_cast<uint32_t>(y)) + x * 3;
        c.blue = p[0];
        c.green = p[1];
        c.red = p[2];
        // Copying the transparent colour's reserved byte lets IsTransparent compare whole colours
        // with ==, so that only blue, green and red decide.
        c.reserved = m_info.transparentColor.reserved;
    }
    if (withAlpha && m_alpha) c.reserved = AlphaGet(x, y);
    return c;
}

void CPicture::SetPixelColor(int64_t x, int64_t y, PixelColor c, bool setAlpha) {
    if (!m_block || !IsInside(x, y)) return;
    // Palette pictures return from this branch, so setAlpha has no effect on them.
    if (m_head.colorsUsed) {
        SetPixelIndex(x, y, NearestIndex(c));
        return;
    }
    uint8_t* p = GetRow(static_cast<uint32_t>(y)) + x * 3;
    p[0] = c.blue;
    p[1] = c.green;
    p[2] = c.red;
    if (setAlpha) AlphaSet(x, y, c.reserved);
}

void CPicture::SetPixelColor(int64_t x, int64_t y, uint32_t colorref) {
    PixelColor c;
    // Red is in the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
    c.red = static_cast<uint8_t>(colorref & 0xFF);
    c.green = static_cast<uint8_t>((colorref >> 8) & 0xFF);
    c.blue = static_cast<uint8_t>((colorref >> 16) & 0xFF);
    SetPixelColor(x, y, c, false);
}

// Fills the rows bytewise, padding included, so a value for a packed depth is first repeated
// across the byte: at 4 bits, 5 becomes 5 * 17 = 0x55, two pixels of index 5; at 1 bit, any
// non-zero value sets all eight pixels.
void CPicture::Clear(uint8_t value) {
    if (!m_block) return;
    if (m_head.bitCount == 1) {
        if (value) value = 255;
    } else if (m_head.bitCount == 4) {
        value = static_cast<uint8_t>((value & 15) * 17);
    }
    std::memset(GetRow(0), value, m_head.imageSize);
}

PixelColor CPicture::TransparentColor() const {
    if (m_head.bitCount < 24 && m_info.transparentIndex != -1)
        return GetPaletteColor(static_cast<uint32_t>(m_info.transparentIndex));
    return m_info.transparentColor;
}

void CPicture::SetTransparentColor(PixelColor c) {
    m_info.transparentColor = c;
    m_info.transparentColor.reserved = 0;
}

// A transparentIndex of 0 or more switches the colour test on, even for pictures without a
// palette, where its number is not used and transparentColor is compared instead. A pixel that
// fails that test can still be transparent through an alpha of 0.
bool CPicture::IsTransparent(int64_t x, int64_t y) const {
    if (!m_block) return false;
    if (m_info.transparentIndex >= 0) {
        if (m_head.colorsUsed) {
            if (GetPixelIndex(x, y) == m_info.transparentIndex) return true;
        } else if (GetPixelColor(x, y, false) == m_info.transparentColor) {
            return true;
        }
    }
    if (m_alpha) return AlphaGet(x, y) == 0;
    return false;
}
