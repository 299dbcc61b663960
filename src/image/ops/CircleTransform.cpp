// Five distortions around the picture's centre. Each destination pixel
// samples the source at a mapped position; positions outside the picture,
// and pixels beyond the radius, take what the picture gives for reads
// outside it (the transparent colour or index, else the bottom-left pixel).
#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

#include "image/Picture.h"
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
};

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
    double angle = std::atan2(static_cast<double>(dy), static_cast<double>(dx));
    if (Kind == 3) {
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
        angle = angle + radius / m.koeff;
    }
    nx = m.xmid + Trunc(rnew * std::cos(angle));
    ny = m.ymid - Trunc(rnew * std::sin(angle));
}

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
void Transform(const Mapping& m, const Planes& p, int64_t yBegin, int64_t yEnd) {
    for (int64_t y = yBegin; y < yEnd; ++y) {
        uint8_t* out = p.dstRows[static_cast<size_t>(y)];
        uint8_t* alphaOut = p.dstAlpha ? p.dstAlpha + y * m.width : nullptr;
        for (int64_t x = 0; x < m.width; ++x) {
            int64_t nx, ny;
            Map<Kind>(m, x, y, nx, ny);
            const bool inside = nx >= 0 && ny >= 0 && nx < m.width && ny < m.height;
            if (p.bpp == 24) {
                uint8_t* d = out + x * 3;
                if (inside) {
                    const uint8_t* s = p.srcRows[static_cast<size_t>(ny)] + nx * 3;
                    d[0] = s[0];
                    d[1] = s[1];
                    d[2] = s[2];
                } else {
                    d[0] = p.outsideColour.blue;
                    d[1] = p.outsideColour.green;
                    d[2] = p.outsideColour.red;
                }
            } else {
                // Palette pictures copy indices; nothing is re-matched.
                const uint8_t index =
                    inside ? pixelrows::ReadIndex(p.srcRows[static_cast<size_t>(ny)], static_cast<uint32_t>(nx), p.bpp)
                           : p.outsideIndex;
                pixelrows::WriteIndex(out, static_cast<uint32_t>(x), p.bpp, index);
            }
            if (alphaOut) alphaOut[x] = inside ? p.srcAlpha[nx + ny * m.width] : 0;
        }
    }
}

}  // namespace

bool CPicture::CircleTransform(int type, int32_t rmax, float koeff) {
    if (!IsValid()) return false;

    CPicture work;
    work.Copy(*this, false, true, true);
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
            case 0: Transform<0>(m, p, begin, end); break;
            case 1: Transform<1>(m, p, begin, end); break;
            case 2: Transform<2>(m, p, begin, end); break;
            case 3: Transform<3>(m, p, begin, end); break;
            default: Transform<4>(m, p, begin, end); break;
        }
    });
    Transfer(work);
    return true;
}
