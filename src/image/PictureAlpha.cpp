// SPDX-License-Identifier: MIT
// CPicture's optional alpha channel: width * height opacity bytes, rows
// bottom first like the pixels, 255 = opaque.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "image/Picture.h"
#include "image/PictureLimit.h"

// Starts fully opaque, so adding the channel does not change how the picture looks. It may leave
// m_alpha null, so callers check HasAlpha.
void CPicture::AlphaCreate() {
    if (m_alpha || !m_block) return;
    if (!CheckPictureLimit(*this, GetWidth(), GetHeight(), GetBpp(), true)) return;
    const size_t n = static_cast<size_t>(GetWidth()) * GetHeight();
    m_alpha = static_cast<uint8_t*>(std::malloc(n));
    if (m_alpha)
        std::memset(m_alpha, 255, n);
    else
        SetLastError("CPicture::AlphaCreate can't allocate memory");
}

void CPicture::AlphaDelete() {
    std::free(m_alpha);
    m_alpha = nullptr;
}

// Gives 0 when there is no channel, although Draw treats such a picture as opaque; ask HasAlpha
// first.
uint8_t CPicture::AlphaGet(int64_t x, int64_t y) const {
    if (!m_alpha || !IsInside(x, y)) return 0;
    // Alpha rows have no padding, unlike pixel rows: at width 5, (2, 1) is byte 7.
    return m_alpha[x + y * static_cast<int64_t>(GetWidth())];
}

void CPicture::AlphaSet(int64_t x, int64_t y, uint8_t a) {
    if (!m_alpha || !IsInside(x, y)) return;
    m_alpha[x + y * static_cast<int64_t>(GetWidth())] = a;
}

// Sizes must match, otherwise nothing changes. Equal sizes also let an existing channel be
// overwritten in place.
void CPicture::AlphaCopy(const CPicture& source) {
    if (!source.m_alpha || &source == this) return;
    if (source.GetWidth() != GetWidth() || source.GetHeight() != GetHeight()) return;
    if (!m_alpha && !CheckPictureLimit(*this, GetWidth(), GetHeight(), GetBpp(), true)) return;
    const size_t n = static_cast<size_t>(GetWidth()) * GetHeight();
    if (!m_alpha) m_alpha = static_cast<uint8_t*>(std::malloc(n));
    if (m_alpha) std::memcpy(m_alpha, source.m_alpha, n);
}

void CPicture::AlphaFlip() {
    if (!m_alpha) return;
    const size_t w = GetWidth();
    // Swaps rows from the outside in; of 5 rows the middle one stays. The zero-height test keeps
    // the unsigned subtraction from wrapping.
    for (size_t top = 0, bottom = GetHeight() ? GetHeight() - 1 : 0; top < bottom; ++top, --bottom)
        std::swap_ranges(m_alpha + top * w, m_alpha + top * w + w, m_alpha + bottom * w);
}

void CPicture::AlphaMirror() {
    if (!m_alpha) return;
    const size_t w = GetWidth();
    for (size_t y = 0; y < GetHeight(); ++y) std::reverse(m_alpha + y * w, m_alpha + y * w + w);
}
