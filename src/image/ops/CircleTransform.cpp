// SPDX-License-Identifier: MIT
// Five distortions around the picture's centre. Each destination pixel
// samples the source at a mapped position; positions outside the picture,
// and pixels beyond the radius, take what the picture gives for reads
// outside it (the transparent colour or index, else the bottom-left pixel).
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

#include "image/Picture.h"
#include "image/ops/GuardedTrig.h"
#include "image/ops/PixelRows.h"
#include "image/ops/RowBands.h"

static_assert(FLT_EVAL_METHOD == 0, "float arithmetic must round every step to single precision");

namespace {

// The single-precision distance: the integer sum becomes a float and its
// square root is taken in float before anything else uses it.
inline float FloatHypot(int64_t dx, int64_t dy) { return std::sqrt(static_cast<float>(dx * dx + dy * dy)); }

// Truncation toward zero. A value that does not fit (only a NaN or infinite
// koeff can produce one) becomes a position far outside the picture.
inline int64_t Trunc(double v) {
    if (!(v > -9.0e15 && v < 9.0e15)) return -(int64_t(1) << 60);
    return static_cast<int64_t>(v);
}

struct Mapping {
    int64_t width, height, xmid, ymid, rmax;
    double koeff;
    double turnPerPixel;  // 1 / koeff, for the swirl's fast path
};

// The fast path of types 0 to 2: the direction from the offset itself and
// the swirl's extra turn by a series, checked against the truncation so
// that only values the library would truncate alike are taken. The bound
// allows twenty times the largest error of either computation or more; the
// library's own angle is rounded once more than this turn, by an amount
// that grows with the turn.
template <int Kind>
inline bool MapFast(const Mapping& m, int64_t dx, int64_t dy, double radius, double rnew, int64_t& nx, int64_t& ny) {
    if (dx == 0 && dy == 0) return false;
    const double length = std::sqrt(static_cast<double>(dx * dx + dy * dy));
    double cosA = static_cast<double>(dx) / length;
    double sinA = static_cast<double>(dy) / length;
    double turn = 0.0;
    if (Kind == 2) {
        turn = radius * m.turnPerPixel;
        double s, c;
        if (!guardedtrig::SinCos(turn, s, c)) return false;
        const double cosT = cosA * c - sinA * s;
        sinA = sinA * c + cosA * s;
        cosA = cosT;
    }
    const double slack = 1.0e-9 + std::fabs(rnew) * (1.0e-12 + std::fabs(turn) * 1.0e-14);
    int64_t tx, ty;
    if (!guardedtrig::TruncIfClear(rnew * cosA, slack, tx) || !guardedtrig::TruncIfClear(rnew * sinA, slack, ty))
        return false;
    nx = m.xmid + tx;
    ny = m.ymid - ty;
    return true;
}

// Where pixel (x, y) samples the source; (-1, -1) beyond the radius.
// Angles come from atan2 of the offsets towards the centre; the x formula
// adds the offset back where it was subtracted, which mirrors the sampled
// picture about the centre column (types 0 to 2).
template <int Kind>
inline void Map(const Mapping& m, int64_t x, int64_t y, int64_t& nx, int64_t& ny) {
    const int64_t dx = m.xmid - x, dy = m.ymid - y;
    const double radius = FloatHypot(dx, dy);
    if (!(radius < static_cast<double>(m.rmax))) {
        nx = ny = -1;
        return;
    }
    if (Kind == 4) {
        nx = x + (x % 32) - 16;
        ny = y;
        return;
    }
    if (Kind == 3) {
        const double angle = std::atan2(static_cast<double>(dy), static_cast<double>(dx));
        nx = Trunc(std::fabs(angle * static_cast<double>(m.width) / 6.2831852));
        ny = Trunc(std::fabs(radius * static_cast<double>(m.height) / static_cast<double>(m.rmax)));
        return;
    }
    double rnew;
    if (Kind == 0) {
        rnew = radius * radius / static_cast<double>(m.rmax);
    } else if (Kind == 1) {
        rnew = std::sqrt(static_cast<double>(m.rmax) * radius);
    } else {
        rnew = radius;
    }
    if (MapFast<Kind>(m, dx, dy, radius, rnew, nx, ny)) return;
    double angle = std::atan2(static_cast<double>(dy), static_cast<double>(dx));
    if (Kind == 2) angle = angle + radius / m.koeff;
    nx = m.xmid + Trunc(rnew * std::cos(angle));
    ny = m.ymid - Trunc(rnew * std::sin(angle));
}

// The side of the square the destination is made in (see Transform).
constexpr int64_t kTile = 128;

struct Planes {
    std::vector<const uint8_t*> srcRows;
    std::vector<uint8_t*> dstRows;
    const uint8_t* srcAlpha;
    uint8_t* dstAlpha;
    uint32_t bpp;
    PixelColor outsideColour;
    uint8_t outsideIndex;
};

template <int Kind>
void TransformTile(const Mapping& m, const Planes& p, int64_t xBegin, int64_t xEnd, int64_t yBegin, int64_t yEnd) {
    constexpr int64_t kOutside = -1;
    int64_t from[kTile];  // byte offset of each sample in its row, or kOutside
    const uint8_t* rows[kTile];
    int64_t alphaFrom[kTile];
    for (int64_t y = yBegin; y < yEnd; ++y) {
        // Every position of the row first, then the reads: the reads no
        // longer wait for the arithmetic, so many of them are in flight at once.
        const int64_t n = xEnd - xBegin;
        for (int64_t i = 0; i < n; ++i) {
            int64_t nx, ny;
            Map<Kind>(m, xBegin + i, y, nx, ny);
            const bool inside = nx >= 0 && ny >= 0 && nx < m.width && ny < m.height;
            from[i] = inside ? nx : kOutside;
            rows[i] = inside ? p.srcRows[static_cast<size_t>(ny)] : nullptr;
            alphaFrom[i] = inside ? nx + ny * m.width : kOutside;
        }
        uint8_t* out = p.dstRows[static_cast<size_t>(y)];
        if (p.bpp == 24) {
            for (int64_t i = 0; i < n; ++i) {
                uint8_t* d = out + (xBegin + i) * 3;
                if (from[i] != kOutside) {
                    const uint8_t* s = rows[i] + from[i] * 3;
                    d[0] = s[0];
                    d[1] = s[1];
                    d[2] = s[2];
                } else {
                    d[0] = p.outsideColour.blue;
                    d[1] = p.outsideColour.green;
                    d[2] = p.outsideColour.red;
                }
            }
        } else {
            // Palette pictures copy indices; nothing is re-matched.
            for (int64_t i = 0; i < n; ++i) {
                const uint8_t index = from[i] != kOutside
                                          ? pixelrows::ReadIndex(rows[i], static_cast<uint32_t>(from[i]), p.bpp)
                                          : p.outsideIndex;
                pixelrows::WriteIndex(out, static_cast<uint32_t>(xBegin + i), p.bpp, index);
            }
        }
        if (p.dstAlpha) {
            uint8_t* alphaOut = p.dstAlpha + y * m.width + xBegin;
            for (int64_t i = 0; i < n; ++i) alphaOut[i] = alphaFrom[i] != kOutside ? p.srcAlpha[alphaFrom[i]] : 0;
        }
    }
}

// The destination goes tile by tile: a square of it samples a turned and
// bent square of the source, which mostly stays in the cache, where a whole
// row would sample a curve through thousands of source rows. Together with
// reading after mapping (TransformTile) this took the swirl of a 12-megapixel
// picture from 0.5 to 0.3 s; most of what is left is waiting for memory.
// Tiles are whole bytes wide for every bit depth, so no two tiles share a
// destination byte.
template <int Kind>
void Transform(const Mapping& m, const Planes& p, int64_t yBegin, int64_t yEnd) {
    for (int64_t ty = yBegin; ty < yEnd; ty += kTile)
        for (int64_t tx = 0; tx < m.width; tx += kTile)
            TransformTile<Kind>(m, p, tx, std::min(tx + kTile, m.width), ty, std::min(ty + kTile, yEnd));
}

}  // namespace

bool CPicture::CircleTransform(CircleKind type, int32_t rmax, float koeff) {
    if (!IsValid()) return false;

    CPicture work;
    work.Copy(*this, false, true);
    if (!work.IsValid()) {
        SetLastError(work.LastError());
        return false;
    }

    Mapping m;
    m.width = GetWidth();
    m.height = GetHeight();
    m.xmid = m.width / 2;
    m.ymid = m.height / 2;
    m.rmax = rmax != 0 ? rmax : static_cast<int64_t>(FloatHypot(m.xmid, m.ymid));
    m.koeff = koeff != 0.0f ? static_cast<double>(koeff) : 1.0;
    m.turnPerPixel = 1.0 / m.koeff;

    Planes p;
    p.bpp = GetBpp();
    p.outsideColour = GetPixelColor(-1, -1, true);
    p.outsideIndex = GetPixelIndex(-1, -1);
    p.srcAlpha = AlphaData();
    p.dstAlpha = work.AlphaData();
    for (uint32_t y = 0; y < GetHeight(); ++y) {
        p.srcRows.push_back(GetRow(y));
        uint8_t* row = work.GetRow(y);
        std::memset(row, 0, work.GetStride());  // defined padding
        p.dstRows.push_back(row);
    }

    // Types other than 0 to 3 (including negative ones) give the ribbed glass.
    // Every row reads only the source, so the rows split over the cores.
    rowbands::ForEach(GetHeight(), uint64_t{GetWidth()} * GetHeight(), [&](uint32_t begin, uint32_t end) {
        switch (type) {
            case CircleKind::kBulge: Transform<0>(m, p, begin, end); break;
            case CircleKind::kPinch: Transform<1>(m, p, begin, end); break;
            case CircleKind::kSwirl: Transform<2>(m, p, begin, end); break;
            case CircleKind::kPolar: Transform<3>(m, p, begin, end); break;
            default: Transform<4>(m, p, begin, end); break;
        }
    });
    *this = std::move(work);
    return true;
}
