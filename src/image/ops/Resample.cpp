// SPDX-License-Identifier: MIT
// CPicture::Resample: changes the picture's size. Mode 1 (nearest pixel) is
// what the editor uses for every preview repaint, so it works on rows and
// per-column lookup tables; the sampling positions are still formed exactly
// as single-precision products, so the result is the same pixel for pixel as
// sampling each destination pixel through GetPixelColor/SetPixelColor.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "image/Picture.h"
#include "image/PictureLimit.h"
#include "image/ops/PixelAccess.h"
#include "image/ops/RowBands.h"
#include "image/ops/SamplePositions.h"

namespace {

using sampling::SamplePos;
using sampling::SampleTable;
using sampling::ScaleOf;

// A pixel's colour read straight from the row (x, y inside the picture).
PixelColor ColorAt(const CPicture& pic, uint32_t x, uint32_t y) {
    const uint8_t* row = pic.GetRow(y);
    if (pic.GetBpp() == 24) return MakeColor(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
    return pic.GetPalette()[pixelrow::ReadIndex(row, x, pic.GetBpp())];
}

// Writes a computed colour into a fresh picture's row; palette pictures take
// the nearest palette entry, as SetPixelColor would.
void PutColor(CPicture& pic, uint8_t* row, uint32_t x, PixelColor c) {
    const uint32_t bpp = pic.GetBpp();
    if (bpp == 24) {
        row[x * 3] = c.blue;
        row[x * 3 + 1] = c.green;
        row[x * 3 + 2] = c.red;
    } else {
        pixelrow::WriteIndex(row, x, bpp, pic.NearestIndex(c));
    }
}

// Prepares a row of a fresh picture for pixel-by-pixel writing: sub-byte
// pictures OR their indices into bytes, and the padding must not keep
// whatever the allocation held.
void PrepareRow(CPicture& pic, uint8_t* row) {
    if (pic.GetBpp() < 8)
        std::memset(row, 0, pic.GetStride());
    else
        pixelrow::ZeroPadding(row, pic.GetWidth(), pic.GetBpp(), pic.GetStride());
}

// Runs body over bands of the destination's rows, over the cores where that
// cannot change a pixel: a palette destination looks colours up through the
// picture's one-entry nearest-colour cache, so it stays on one thread.
void ForEachBand(const CPicture& dst, const std::function<void(uint32_t, uint32_t)>& body) {
    if (dst.GetBpp() == 24)
        rowbands::ForEach(dst.GetHeight(), uint64_t{dst.GetWidth()} * dst.GetHeight(), body);
    else
        body(0, dst.GetHeight());
}

uint8_t ToByte(float v) {
    if (!(v > 0.0f)) return 0;
    if (v >= 255.0f) return 255;
    return static_cast<uint8_t>(v);
}

// ---- mode 1: nearest pixel ------------------------------------------------

void FillNearest(const CPicture& src, CPicture& dst, float xScale, float yScale) {
    const uint32_t newWidth = dst.GetWidth();
    const uint32_t newHeight = dst.GetHeight();
    const uint32_t bpp = src.GetBpp();
    std::vector<uint32_t> cols;
    std::vector<uint32_t> rows;
    const bool colsInside = SampleTable(newWidth, src.GetWidth(), xScale, cols);
    const bool rowsInside = SampleTable(newHeight, src.GetHeight(), yScale, rows);

    if (!colsInside || !rowsInside) {
        // Only reachable for enormous sizes, where a rounded-up scale pushes
        // the last sample past the edge: sample through the outside rule.
        for (uint32_t y = 0; y < newHeight; ++y)
            for (uint32_t x = 0; x < newWidth; ++x)
                dst.SetPixelColor(x, y, src.GetPixelColor(SamplePos(x, xScale), SamplePos(y, yScale), true), false);
        return;
    }

    // Palette pictures: each sampled index becomes the first entry of the
    // (identical) palette that holds its colour, the nearest-colour answer.
    uint8_t map[256];
    if (bpp < 24) pixelrow::FirstIndexOfEachColor(src.GetPalette(), src.GetNumColors(), map);

    // Byte offsets of the sampled true-colour pixels.
    std::vector<size_t> offsets;
    if (bpp == 24) {
        offsets.resize(newWidth);
        for (uint32_t x = 0; x < newWidth; ++x) offsets[x] = static_cast<size_t>(cols[x]) * 3;
    }
    const size_t rowBytes = static_cast<size_t>(src.GetWidth()) * 3;
    uint32_t quadEnd = 0;
    if (bpp == 24)
        while (quadEnd + 1 < newWidth && offsets[quadEnd] + 4 <= rowBytes) ++quadEnd;

    const uint32_t stride = dst.GetStride();
    const uint8_t* prevDst = nullptr;
    for (uint32_t y = 0; y < newHeight; ++y) {
        uint8_t* d = dst.GetRow(y);
        if (y > 0 && rows[y] == rows[y - 1]) {
            std::memcpy(d, prevDst, stride);
            prevDst = d;
            continue;
        }
        const uint8_t* s = src.GetRow(rows[y]);
        if (bpp == 24) {
            // Four bytes at a time: the fourth lands on the next pixel's
            // first byte and is overwritten by it. The last destination
            // pixel, and those sampling the last source pixel, are copied
            // byte by byte so that nothing is read or written past a row.
            uint8_t* out = d;
            uint32_t x = 0;
            for (; x < quadEnd; ++x, out += 3) {
                uint32_t quad;
                std::memcpy(&quad, s + offsets[x], 4);
                std::memcpy(out, &quad, 4);
            }
            for (; x < newWidth; ++x, out += 3) {
                const uint8_t* p = s + offsets[x];
                out[0] = p[0];
                out[1] = p[1];
                out[2] = p[2];
            }
            pixelrow::ZeroPadding(d, newWidth, bpp, stride);
        } else if (bpp == 8) {
            for (uint32_t x = 0; x < newWidth; ++x) d[x] = map[s[cols[x]]];
            pixelrow::ZeroPadding(d, newWidth, bpp, stride);
        } else {
            std::memset(d, 0, stride);
            for (uint32_t x = 0; x < newWidth; ++x)
                pixelrow::WriteIndex(d, x, bpp, map[pixelrow::ReadIndex(s, cols[x], bpp)]);
        }
        prevDst = d;
    }
}

// ---- mode 2: bicubic (cubic B-spline) ------------------------------------

double Cube(double u) { return u > 0.0 ? u * u * u : 0.0; }

double BSpline(double t) {
    if (t > 2.0) return 0.0;
    return (Cube(t + 2.0) - 4.0 * Cube(t + 1.0) + 6.0 * Cube(t) - 4.0 * Cube(t - 1.0)) / 6.0;
}

struct CubicTap {
    int64_t base;      // floor of the sample point
    double weight[4];  // for offsets -1, 0, 1, 2
};

// sign = +1 gives B(frac - n) (columns), -1 gives B(m - frac) (rows).
std::vector<CubicTap> CubicTaps(uint32_t dstLen, float scale, double sign) {
    std::vector<CubicTap> taps(dstLen);
    for (uint32_t i = 0; i < dstLen; ++i) {
        const double point = static_cast<double>(i) * scale - 0.5;
        const double base = std::floor(point);
        const double frac = point - base;
        taps[i].base = static_cast<int64_t>(base);
        for (int k = 0; k < 4; ++k) taps[i].weight[k] = BSpline(sign * (frac - (k - 1)));
    }
    return taps;
}

uint32_t ClampIndex(int64_t v, uint32_t len) {
    return static_cast<uint32_t>(std::max<int64_t>(0, std::min<int64_t>(v, static_cast<int64_t>(len) - 1)));
}

// The weights sum to exactly 1 only in exact arithmetic; the small bias keeps
// a flat area at its own value instead of truncating 199.9999... to 199.
uint8_t TruncateWeighted(double v) {
    v += 1e-7;
    if (!(v > 0.0)) return 0;
    if (v >= 255.0) return 255;
    return static_cast<uint8_t>(v);
}

void FillBicubic(const CPicture& src, CPicture& dst, float xScale, float yScale) {
    const uint32_t newWidth = dst.GetWidth();
    const uint32_t newHeight = dst.GetHeight();
    const uint32_t width = src.GetWidth();
    const uint32_t height = src.GetHeight();
    const std::vector<CubicTap> colTaps = CubicTaps(newWidth, xScale, 1.0);
    const std::vector<CubicTap> rowTaps = CubicTaps(newHeight, yScale, -1.0);
    ForEachBand(dst, [&](uint32_t yBegin, uint32_t yEnd) {
        for (uint32_t y = yBegin; y < yEnd; ++y) {
            uint8_t* d = dst.GetRow(y);
            PrepareRow(dst, d);
            const CubicTap& ry = rowTaps[y];
            for (uint32_t x = 0; x < newWidth; ++x) {
                const CubicTap& cx = colTaps[x];
                double r = 0.0, g = 0.0, b = 0.0;
                for (int m = 0; m < 4; ++m) {
                    const uint32_t sy = ClampIndex(ry.base + m - 1, height);
                    for (int n = 0; n < 4; ++n) {
                        const double w = ry.weight[m] * cx.weight[n];
                        const PixelColor c = ColorAt(src, ClampIndex(cx.base + n - 1, width), sy);
                        r += w * c.red;
                        g += w * c.green;
                        b += w * c.blue;
                    }
                }
                PutColor(dst, d, x, MakeColor(TruncateWeighted(r), TruncateWeighted(g), TruncateWeighted(b)));
            }
        }
    });
}

// ---- other modes: bilinear, or area averaging when shrinking ------------

void FillBilinear(const CPicture& src, CPicture& dst, float xScale, float yScale) {
    const uint32_t newWidth = dst.GetWidth();
    const uint32_t newHeight = dst.GetHeight();
    const uint32_t width = src.GetWidth();
    const uint32_t height = src.GetHeight();
    struct Tap {
        uint32_t i0, i1;
        float f;
    };
    auto taps = [](uint32_t dstLen, uint32_t srcLen, float scale) {
        std::vector<Tap> t(dstLen);
        for (uint32_t i = 0; i < dstLen; ++i) {
            // Pixel centres map onto pixel centres.
            float p = (static_cast<float>(i) + 0.5f) * scale - 0.5f;
            p = std::max(0.0f, std::min(p, static_cast<float>(srcLen - 1)));
            const float base = std::floor(p);
            t[i].i0 = static_cast<uint32_t>(base);
            t[i].i1 = std::min(t[i].i0 + 1, srcLen - 1);
            t[i].f = p - base;
        }
        return t;
    };
    const std::vector<Tap> cols = taps(newWidth, width, xScale);
    const std::vector<Tap> rows = taps(newHeight, height, yScale);
    ForEachBand(dst, [&](uint32_t yBegin, uint32_t yEnd) {
        for (uint32_t y = yBegin; y < yEnd; ++y) {
            uint8_t* d = dst.GetRow(y);
            PrepareRow(dst, d);
            const Tap& ty = rows[y];
            for (uint32_t x = 0; x < newWidth; ++x) {
                const Tap& tx = cols[x];
                const PixelColor c00 = ColorAt(src, tx.i0, ty.i0), c10 = ColorAt(src, tx.i1, ty.i0);
                const PixelColor c01 = ColorAt(src, tx.i0, ty.i1), c11 = ColorAt(src, tx.i1, ty.i1);
                auto mix = [&](uint8_t PixelColor::*ch) {
                    const float lo = c00.*ch + (c10.*ch - c00.*ch) * tx.f;
                    const float hi = c01.*ch + (c11.*ch - c01.*ch) * tx.f;
                    return ToByte(lo + (hi - lo) * ty.f + 0.5f);
                };
                PutColor(dst, d, x, MakeColor(mix(&PixelColor::red), mix(&PixelColor::green), mix(&PixelColor::blue)));
            }
        }
    });
}

// The source pixels a destination pixel covers, with the share of each.
struct BoxSpan {
    uint32_t first;
    uint32_t count;
    size_t weightAt;
    float total;
};

std::vector<BoxSpan> BoxSpans(uint32_t dstLen, uint32_t srcLen, float scale, std::vector<float>& weights) {
    std::vector<BoxSpan> spans(dstLen);
    for (uint32_t i = 0; i < dstLen; ++i) {
        const double lo = static_cast<double>(i) * scale;
        const double hi = std::min(static_cast<double>(i + 1) * scale, static_cast<double>(srcLen));
        uint32_t first = static_cast<uint32_t>(lo);
        if (first >= srcLen) first = srcLen - 1;
        BoxSpan& s = spans[i];
        s.first = first;
        s.weightAt = weights.size();
        s.total = 0.0f;
        for (uint32_t j = first; j < srcLen && static_cast<double>(j) < hi; ++j) {
            const float w = static_cast<float>(std::min(hi, j + 1.0) - std::max(lo, static_cast<double>(j)));
            weights.push_back(w);
            s.total += w;
        }
        s.count = static_cast<uint32_t>(weights.size() - s.weightAt);
        if (s.count == 0) {  // a span past the edge: take the last pixel
            weights.push_back(1.0f);
            s.count = 1;
            s.total = 1.0f;
        }
    }
    return spans;
}

void FillAreaAverage(const CPicture& src, CPicture& dst, float xScale, float yScale) {
    const uint32_t newWidth = dst.GetWidth();
    const uint32_t newHeight = dst.GetHeight();
    std::vector<float> colWeights, rowWeights;
    const std::vector<BoxSpan> cols = BoxSpans(newWidth, src.GetWidth(), xScale, colWeights);
    const std::vector<BoxSpan> rows = BoxSpans(newHeight, src.GetHeight(), yScale, rowWeights);
    ForEachBand(dst, [&](uint32_t yBegin, uint32_t yEnd) {
        std::vector<float> acc(static_cast<size_t>(newWidth) * 3);
        for (uint32_t y = yBegin; y < yEnd; ++y) {
            std::fill(acc.begin(), acc.end(), 0.0f);
            const BoxSpan& ry = rows[y];
            for (uint32_t k = 0; k < ry.count; ++k) {
                const float wy = rowWeights[ry.weightAt + k];
                const uint8_t* s = src.GetRow(ry.first + k);
                for (uint32_t x = 0; x < newWidth; ++x) {
                    const BoxSpan& cx = cols[x];
                    float b = 0.0f, g = 0.0f, r = 0.0f;
                    const uint8_t* p = s + static_cast<size_t>(cx.first) * 3;
                    for (uint32_t j = 0; j < cx.count; ++j, p += 3) {
                        const float w = colWeights[cx.weightAt + j];
                        b += w * p[0];
                        g += w * p[1];
                        r += w * p[2];
                    }
                    acc[x * 3] += wy * b;
                    acc[x * 3 + 1] += wy * g;
                    acc[x * 3 + 2] += wy * r;
                }
            }
            uint8_t* d = dst.GetRow(y);
            for (uint32_t x = 0; x < newWidth; ++x) {
                const float norm = 1.0f / (ry.total * cols[x].total);
                for (int c = 0; c < 3; ++c) d[x * 3 + c] = ToByte(acc[x * 3 + c] * norm + 0.5f);
            }
            pixelrow::ZeroPadding(d, newWidth, 24, dst.GetStride());
        }
    });
}

}  // namespace

bool CPicture::Resample(int32_t newWidth, int32_t newHeight, ResampleMode mode, CPicture* destination) {
    if (!IsValid()) return false;
    if (newWidth <= 0 || newHeight <= 0) return false;
    if (static_cast<int64_t>(GetWidth()) == newWidth && static_cast<int64_t>(GetHeight()) == newHeight) {
        if (destination && destination != this) destination->Copy(*this, true, true);
        return true;
    }
    if (destination == this) destination = nullptr;

    const float xScale = ScaleOf(GetWidth(), newWidth);
    const float yScale = ScaleOf(GetHeight(), newHeight);

    if (!CheckPictureLimit(*this, newWidth, newHeight, GetBpp(), HasAlpha())) return false;
    CPicture result;
    result.CopyInfo(*this);
    result.Create(newWidth, newHeight, GetBpp(), GetType());
    if (!result.IsValid()) {
        SetLastError(result.LastError());
        return false;
    }
    if (GetNumColors() > 0) result.SetPalette(GetPalette(), GetNumColors());

    if (mode == ResampleMode::kNearest) {
        FillNearest(*this, result, xScale, yScale);
    } else if (mode == ResampleMode::kBicubic) {
        FillBicubic(*this, result, xScale, yScale);
    } else if (GetBpp() == 24 && static_cast<int64_t>(GetWidth()) > newWidth &&
               static_cast<int64_t>(GetHeight()) > newHeight) {
        FillAreaAverage(*this, result, xScale, yScale);
    } else {
        FillBilinear(*this, result, xScale, yScale);
    }

    if (HasAlpha()) {
        result.AlphaCreate();
        if (!result.HasAlpha()) {
            SetLastError(result.LastError());
            return false;
        }
        const uint32_t width = GetWidth();
        const uint32_t height = GetHeight();
        uint8_t* out = result.AlphaData();
        const uint8_t* in = AlphaData();
        std::vector<int64_t> cols(static_cast<size_t>(newWidth));
        for (int32_t x = 0; x < newWidth; ++x) cols[x] = SamplePos(x, xScale);
        for (int32_t y = 0; y < newHeight; ++y) {
            const int64_t sy = SamplePos(y, yScale);
            uint8_t* o = out + static_cast<size_t>(y) * static_cast<size_t>(newWidth);
            for (int32_t x = 0; x < newWidth; ++x) {
                const int64_t sx = cols[x];
                // Outside the source an alpha read gives 0.
                o[x] = (sx < width && sy < height) ? in[static_cast<size_t>(sy) * width + static_cast<size_t>(sx)] : 0;
            }
        }
    }

    (destination ? *destination : *this) = std::move(result);
    return true;
}
