// SPDX-License-Identifier: MIT
// Helpers shared by the pixel operations that work on rows directly instead
// of going through GetPixelColor/SetPixelColor per pixel. Everything here
// gives exactly the result of the per-pixel accessors; it only avoids their
// per-call overhead.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "image/PictureTypes.h"
#include "image/ops/PixelAccess.h"

namespace pixelrows {

// Index access within a row is shared with the geometry operations.
using pixelrow::ReadIndex;
using pixelrow::WriteIndex;

// Answers exactly what CPicture::NearestIndex answers for a fixed palette
// (the lowest index among the entries at the smallest squared distance, the
// reserved bytes ignored), fast enough to run once per pixel.
//
// The identity grey ramp has a closed form: the nearest level to (r, g, b) is
// the integer nearest to (r + g + b) / 3, never a tie because a third of an
// integer never ends in one half. Other palettes are searched through a grid
// of 8 x 8 x 8 colour cells: each cell keeps, in index order, only the
// entries that can be nearest for some colour inside it (those whose distance
// to the cell is no larger than the smallest farthest-point distance of any
// entry), ordered by that distance and built the first time a colour falls
// in the cell. Answers are also
// remembered in a direct-mapped table, because filtered pictures repeat
// colours a lot but not in runs.
class NearestMatcher {
public:
    NearestMatcher(const PixelColor* palette, uint32_t count) {
        if (!palette) count = 0;
        m_count = static_cast<int>(count);
        m_identityGray = count == 256;
        for (uint32_t i = 0; i < count; ++i) {
            m_blue[i] = palette[i].blue;
            m_green[i] = palette[i].green;
            m_red[i] = palette[i].red;
            if (palette[i].blue != i || palette[i].green != i || palette[i].red != i) m_identityGray = false;
        }
        if (m_count > 0 && !m_identityGray) {
            m_cellStart.assign(kCells, -1);
            m_cellCount.resize(kCells);
            m_cache.resize(kCacheSize);
        }
    }

    uint8_t Find(uint8_t blue, uint8_t green, uint8_t red) {
        if (m_count == 0) return 0;
        if (m_identityGray) return static_cast<uint8_t>((blue + green + red + 1) / 3);
        const uint32_t key = (uint32_t(red) << 16) | (uint32_t(green) << 8) | blue;
        Slot& slot = m_cache[(key * 2654435761u) >> (32 - kCacheBits)];
        if (slot.key != key + 1) {
            slot.key = key + 1;
            slot.index = Search(blue, green, red);
        }
        return slot.index;
    }

private:
    struct Candidate {
        int nearDist;  // squared distance from the entry to the cell
        uint8_t index;
    };
    struct Slot {
        uint32_t key = 0;  // colour + 1; 0 marks an empty slot
        uint8_t index = 0;
    };
    static constexpr int kCacheBits = 14;
    static constexpr size_t kCacheSize = size_t(1) << kCacheBits;
    static constexpr int kCellShift = 4;  // 16 levels per cell side
    static constexpr int kSide = 256 >> kCellShift;
    static constexpr size_t kCells = size_t(kSide) * kSide * kSide;

    uint8_t Search(int blue, int green, int red) {
        const size_t cell =
            (size_t(red >> kCellShift) * kSide + size_t(green >> kCellShift)) * kSide + size_t(blue >> kCellShift);
        if (m_cellStart[cell] < 0) BuildCell(cell, blue, green, red);
        const Candidate* c = m_candidates.data() + m_cellStart[cell];
        const int n = m_cellCount[cell];
        int best = INT32_MAX, bestIndex = 0;
        for (int k = 0; k < n && c[k].nearDist <= best; ++k) {
            const int i = c[k].index;
            const int db = m_blue[i] - blue, dg = m_green[i] - green, dr = m_red[i] - red;
            const int d = db * db + dg * dg + dr * dr;
            if (d < best || (d == best && i < bestIndex)) {
                best = d;
                bestIndex = i;
            }
        }
        return static_cast<uint8_t>(bestIndex);
    }

    static int Axis(int v, int lo, int hi, int& far) {
        far = std::max(v - lo, hi - v);
        return v < lo ? lo - v : (v > hi ? v - hi : 0);
    }

    void BuildCell(size_t cell, int blue, int green, int red) {
        const int side = 1 << kCellShift;
        const int b0 = blue & ~(side - 1), g0 = green & ~(side - 1), r0 = red & ~(side - 1);
        int nearDist[256];
        int threshold = INT32_MAX;
        for (int i = 0; i < m_count; ++i) {
            int fb, fg, fr;
            const int nb = Axis(m_blue[i], b0, b0 + side - 1, fb);
            const int ng = Axis(m_green[i], g0, g0 + side - 1, fg);
            const int nr = Axis(m_red[i], r0, r0 + side - 1, fr);
            nearDist[i] = nb * nb + ng * ng + nr * nr;
            threshold = std::min(threshold, fb * fb + fg * fg + fr * fr);
        }
        // Nearest to the cell first, so that a search can stop at the first
        // candidate that cannot beat (or tie) the best distance found.
        const size_t start = m_candidates.size();
        for (int i = 0; i < m_count; ++i)
            if (nearDist[i] <= threshold) m_candidates.push_back({nearDist[i], static_cast<uint8_t>(i)});
        std::stable_sort(m_candidates.begin() + static_cast<std::ptrdiff_t>(start), m_candidates.end(),
                         [](const Candidate& a, const Candidate& b) { return a.nearDist < b.nearDist; });
        m_cellStart[cell] = static_cast<int32_t>(start);
        m_cellCount[cell] = static_cast<uint16_t>(m_candidates.size() - start);
    }

    int m_count = 0;
    bool m_identityGray = false;
    int m_blue[256] = {}, m_green[256] = {}, m_red[256] = {};
    std::vector<int32_t> m_cellStart;  // offset into m_candidates, -1 until built
    std::vector<uint16_t> m_cellCount;
    std::vector<Candidate> m_candidates;
    std::vector<Slot> m_cache;
};

inline uint8_t ClampByte(int64_t v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

}  // namespace pixelrows
