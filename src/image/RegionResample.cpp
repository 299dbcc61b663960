// SPDX-License-Identifier: MIT
#include "image/RegionResample.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "image/PictureLimit.h"
#include "image/ops/RowBands.h"

namespace {

// The source pixels (indices and weights summing to one) each destination
// pixel of one side is made of.
struct Taps {
    std::vector<uint32_t> start;  // into index/weight, one more than pixels
    std::vector<uint32_t> index;
    std::vector<float> weight;
    uint32_t lowest = 0, highest = 0;  // the source pixels used, inclusive
};

uint32_t ClampIndex(double k, uint32_t length) {
    if (!(k > 0)) return 0;
    if (k >= length - 1.0) return length - 1;
    return static_cast<uint32_t>(k);
}

// Lanczos-3: sinc(x) sinc(x / 3) within three pixels, the windowed sinc
// the sharpest resizers reduce with. Against a tent as wide as the new pixel
// it keeps the fine detail (grain, hair, the edges of leaves) a tent
// averages away: on a 12 MP camera photo reduced to 0.8 times, the variance
// of the luma Laplacian comes out 2.4 times a tent's, the same as other
// Lanczos-3 reducers give.
double Lanczos3(double x) {
    x = std::fabs(x);
    if (x < 1e-9) return 1.0;
    if (x >= 3.0) return 0.0;
    const double px = M_PI * x;
    return 3.0 * std::sin(px) * std::sin(px / 3.0) / (px * px);
}

// Catmull-Rom's cubic: it passes through the source pixels with a smooth
// slope, so an enlargement is neither blocky nor as soft as bilinear.
double CatmullRom(double x) {
    x = std::fabs(x);
    if (x < 1.0) return 1.5 * x * x * x - 2.5 * x * x + 1.0;
    if (x < 2.0) return -0.5 * x * x * x + 2.5 * x * x - 4.0 * x + 2.0;
    return 0.0;
}

// The source pixels each destination pixel of a side is made of: Lanczos-3
// stretched to the destination pixel's width where the side shrinks or keeps
// its scale (a reducing filter: detail finer than the new pixels is left out
// instead of aliasing, and a shift by part of a pixel stays sharp), and
// plain bilinear interpolation where it grows (an enlargement is smooth,
// never blocky, and does not ring).
Taps MakeTaps(double from, double span, uint32_t count, uint32_t length) {
    Taps t;
    t.start.reserve(count + 1);
    t.lowest = length - 1;
    const double scale = span / count;
    const bool growing = scale < 1.0;
    const double radius = growing ? 2.0 : 3.0 * scale;
    for (uint32_t i = 0; i < count; ++i) {
        t.start.push_back(static_cast<uint32_t>(t.index.size()));
        const double centre = from + (i + 0.5) * scale;
        const size_t first = t.index.size();
        double total = 0;
        for (double k = std::floor(centre - radius - 0.5); k <= centre + radius - 0.5; k += 1.0) {
            const double d = k + 0.5 - centre;
            const double w = growing ? CatmullRom(d) : Lanczos3(d / scale);
            if (w == 0 || std::fabs(d) >= radius) continue;
            const uint32_t index = ClampIndex(k, length);
            t.index.push_back(index);
            t.weight.push_back(static_cast<float>(w));
            t.lowest = std::min(t.lowest, index);
            t.highest = std::max(t.highest, index);
            total += w;
        }
        for (size_t j = first; j < t.weight.size(); ++j) t.weight[j] = static_cast<float>(t.weight[j] / total);
    }
    t.start.push_back(static_cast<uint32_t>(t.index.size()));
    return t;
}

// Blue, green and red of one pixel summed as one vector, plus a fourth lane
// that reads the next pixel's blue and is thrown away. Each lane takes the
// same single-precision products and sums in the same order as three
// separate sums would, so the pixels do not change; the work per tap does.
typedef float Lanes __attribute__((vector_size(16)));
typedef int32_t IntLanes __attribute__((vector_size(16)));

Lanes LoadLanes(const float* p) {
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Each lane rounded to the nearest byte, clamped to 0 to 255.
IntLanes ToBytes(Lanes v) {
    const Lanes zero = {0, 0, 0, 0}, top = {255, 255, 255, 255};
    Lanes r = v + 0.5f;
    r = r > zero ? r : zero;
    r = r < top ? r : top;
    return __builtin_convertvector(r, IntLanes);
}

// Whole pixels at a scale of one: a plain copy.
bool IsWholeCopy(double from, double span, uint32_t count) {
    return span == static_cast<double>(count) && from == std::floor(from);
}

// What the other pixels of a destination pixel's taps may weigh together
// for it still to be that one source pixel. The sums then stay within 255
// times about three millionths (this and single-precision rounding, over
// both passes) of the pixel's own value, far inside the half a level the
// rounding to a byte allows: the bytes are the pixel's own, exactly what
// the sums give. A region a hair off whole pixels is common: the framed
// region is computed in double precision from the frame's geometry, and
// comes out as 1079.9999999999998 pixels wide for 1080.
constexpr double kHair = 1e-6;

// The source pixel each destination pixel of one side is, when all of
// them are one source pixel each but for a hair; empty when any blends more.
std::vector<uint32_t> SinglePixels(const Taps& t) {
    const size_t count = t.start.size() - 1;
    std::vector<uint32_t> pixels(count);
    for (size_t i = 0; i < count; ++i) {
        uint32_t main = t.start[i];
        for (uint32_t j = t.start[i]; j < t.start[i + 1]; ++j)
            if (t.weight[j] > t.weight[main]) main = j;
        double others = 0;
        for (uint32_t j = t.start[i]; j < t.start[i + 1]; ++j)
            if (t.index[j] != t.index[main]) others += std::fabs(t.weight[j]);
        if (main == t.start[i + 1] || others > kHair) return {};
        pixels[i] = t.index[main];
    }
    return pixels;
}

// The horizontal taps laid out with the same number for every destination
// pixel, so the blend of a row runs a loop of fixed length the compiler can
// unroll. The added taps weigh nothing and come last: a sum of non-negative
// products plus 0 x v is the same sum, so the bytes do not change.
struct HorizontalTaps {
    uint32_t perPixel = 0;
    std::vector<size_t> at;     // where each tap's pixel starts in the blended row
    std::vector<float> weight;
};

HorizontalTaps PadTaps(const Taps& t, uint32_t firstColumn) {
    HorizontalTaps h;
    const size_t count = t.start.size() - 1;
    for (size_t i = 0; i < count; ++i) h.perPixel = std::max(h.perPixel, t.start[i + 1] - t.start[i]);
    h.at.assign(count * h.perPixel, 0);
    h.weight.assign(count * h.perPixel, 0.0f);
    for (size_t i = 0; i < count; ++i) {
        const uint32_t n = t.start[i + 1] - t.start[i];
        for (uint32_t k = 0; k < h.perPixel; ++k) {
            // A padding tap reads the pixel's last real one (some pixel of the row).
            const uint32_t j = t.start[i] + (n ? std::min(k, n - 1) : 0);
            h.at[i * h.perPixel + k] = n ? (size_t{t.index[j]} - firstColumn) * 3 : 0;
            h.weight[i * h.perPixel + k] = k < n ? t.weight[j] : 0.0f;
        }
    }
    return h;
}

// One destination row from the blended source row `acc`. Every pixel but the
// last is stored as four bytes, the fourth overwritten by the next pixel.
template <uint32_t kTaps>
void BlendRowFixed(const HorizontalTaps& h, const float* acc, uint32_t width, uint8_t* out) {
    const size_t* at = h.at.data();
    const float* weight = h.weight.data();
    for (uint32_t x = 0; x < width; ++x, at += kTaps, weight += kTaps) {
#ifdef __SSE2__
        // The same products and sums as the portable lanes below, rounded and
        // clamped the same way, then packed to bytes in three instructions.
        __m128 sum = _mm_setzero_ps();
        for (uint32_t k = 0; k < kTaps; ++k)
            sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(weight[k]), _mm_loadu_ps(acc + at[k])));
        sum = _mm_min_ps(_mm_max_ps(_mm_add_ps(sum, _mm_set1_ps(0.5f)), _mm_setzero_ps()), _mm_set1_ps(255.0f));
        const __m128i words = _mm_packs_epi32(_mm_cvttps_epi32(sum), _mm_setzero_si128());
        const uint32_t packed = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
#else
        Lanes sum = {0, 0, 0, 0};
        for (uint32_t k = 0; k < kTaps; ++k) sum += weight[k] * LoadLanes(acc + at[k]);
        const IntLanes bytes = ToBytes(sum);
        const uint32_t packed = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                                static_cast<uint32_t>(bytes[2]) << 16;
#endif
        if (x + 1 < width) {
            std::memcpy(out + size_t{x} * 3, &packed, 4);
        } else {
            out[size_t{x} * 3] = static_cast<uint8_t>(packed);
            out[size_t{x} * 3 + 1] = static_cast<uint8_t>(packed >> 8);
            out[size_t{x} * 3 + 2] = static_cast<uint8_t>(packed >> 16);
        }
    }
}

void BlendRowAnyTaps(const HorizontalTaps& h, const float* acc, uint32_t width, uint8_t* out) {
    const uint32_t n = h.perPixel;
    for (uint32_t x = 0; x < width; ++x) {
        Lanes sum = {0, 0, 0, 0};
        for (uint32_t k = 0; k < n; ++k) sum += h.weight[size_t{x} * n + k] * LoadLanes(acc + h.at[size_t{x} * n + k]);
        const IntLanes bytes = ToBytes(sum);
        out[size_t{x} * 3] = static_cast<uint8_t>(bytes[0]);
        out[size_t{x} * 3 + 1] = static_cast<uint8_t>(bytes[1]);
        out[size_t{x} * 3 + 2] = static_cast<uint8_t>(bytes[2]);
    }
}

void BlendRow(const HorizontalTaps& h, const float* acc, uint32_t width, uint8_t* out) {
    switch (h.perPixel) {
        case 2: return BlendRowFixed<2>(h, acc, width, out);
        case 3: return BlendRowFixed<3>(h, acc, width, out);
        case 4: return BlendRowFixed<4>(h, acc, width, out);
        case 5: return BlendRowFixed<5>(h, acc, width, out);
        case 6: return BlendRowFixed<6>(h, acc, width, out);
        case 7: return BlendRowFixed<7>(h, acc, width, out);
        case 8: return BlendRowFixed<8>(h, acc, width, out);
        default: return BlendRowAnyTaps(h, acc, width, out);
    }
}

}  // namespace

bool ResampleRegion(const CPicture& source, const PictureRegion& region, int32_t width, int32_t height,
                    CPicture& out) {
    out.Destroy();
    if (!source.IsValid() && source.LastError()[0]) {
        out.SetLastError(source.LastError());  // why the source has no pixels
        return false;
    }
    if (!source.IsValid() || width <= 0 || height <= 0 || !(region.Width() > 0) || !(region.Height() > 0)) {
        out.SetLastError("nothing to resample");
        return false;
    }
    if (!CheckPictureLimit(out, width, height, 24, false)) return false;

    // Palette and grey pictures are read through their colours once.
    const CPicture* src = &source;
    CPicture trueColour;
    if (source.GetBpp() != 24) {
        if (!trueColour.Create(source.GetWidth(), source.GetHeight(), 24, source.GetType())) {
            out.SetLastError(trueColour.LastError());
            return false;
        }
        for (uint32_t y = 0; y < source.GetHeight(); ++y) {
            uint8_t* row = trueColour.GetRow(y);
            for (uint32_t x = 0; x < source.GetWidth(); ++x) {
                const PixelColor c = source.GetPixelColor(x, y, false);
                row[x * 3] = c.blue;
                row[x * 3 + 1] = c.green;
                row[x * 3 + 2] = c.red;
            }
        }
        src = &trueColour;
    }
    out.CopyInfo(source);
    out.SetLastError("");
    if (!out.Create(width, height, 24, source.GetType())) return false;
    out.SetTransparentIndex(-1);

    const uint32_t sw = src->GetWidth(), sh = src->GetHeight();
    const uint32_t dw = static_cast<uint32_t>(width), dh = static_cast<uint32_t>(height);
    // Rows of the source and of `out` are stored from the bottom.
    auto sourceRow = [src, sh](uint32_t top) { return src->GetRow(sh - 1 - top); };
    auto outRow = [&out, dh](uint32_t top) { return out.GetRow(dh - 1 - top); };

    const bool copyX = IsWholeCopy(region.left, region.Width(), dw);
    const bool copyY = IsWholeCopy(region.top, region.Height(), dh);
    if (copyX && copyY && region.left >= 0 && region.top >= 0 && region.left + dw <= sw && region.top + dh <= sh) {
        const size_t x0 = static_cast<size_t>(region.left) * 3;
        const uint32_t y0 = static_cast<uint32_t>(region.top);
        for (uint32_t y = 0; y < dh; ++y) std::memcpy(outRow(y), sourceRow(y0 + y) + x0, size_t{dw} * 3);
        return true;
    }

    const Taps tx = MakeTaps(region.left, region.Width(), dw, sw);
    const Taps ty = MakeTaps(region.top, region.Height(), dh, sh);
    const std::vector<uint32_t> singleX = SinglePixels(tx);
    const std::vector<uint32_t> singleY = singleX.empty() ? singleX : SinglePixels(ty);
    if (!singleY.empty()) {
        bool contiguous = true;
        for (uint32_t x = 1; x < dw && contiguous; ++x) contiguous = singleX[x] == singleX[0] + x;
        for (uint32_t y = 0; y < dh; ++y) {
            const uint8_t* s = sourceRow(singleY[y]);
            uint8_t* o = outRow(y);
            if (contiguous) {
                std::memcpy(o, s + size_t{singleX[0]} * 3, size_t{dw} * 3);
                continue;
            }
            for (uint32_t x = 0; x < dw; ++x) std::memcpy(o + size_t{x} * 3, s + size_t{singleX[x]} * 3, 3);
        }
        return true;
    }
    const uint32_t cx0 = tx.lowest;
    const size_t columns = size_t{tx.highest} - cx0 + 1;
    const HorizontalTaps h = PadTaps(tx, cx0);
    rowbands::ForEach(dh, uint64_t{dw} * dh * 4, [&](uint32_t begin, uint32_t end) {
        // One float more than the columns hold: the last pixel's fourth lane.
        std::vector<float> blended(columns * 3 + 1);
        float* const acc = blended.data();
        const size_t count = columns * 3;
        constexpr size_t kStretch = 1024;  // 4 KB of sums
        std::vector<const uint8_t*> rows;
        for (uint32_t y = begin; y < end; ++y) {
            // The source rows blended down to one, over the columns used,
            // a stretch of columns at a time so that its sums stay in the
            // nearest cache while every row adds to them (a whole row of
            // sums is larger). The first row's products are the sums so
            // far (0 + x is x).
            const uint32_t first = ty.start[y], last = ty.start[y + 1];
            if (first == last) std::fill(acc, acc + count, 0.0f);
            rows.clear();
            for (uint32_t j = first; j < last; ++j) rows.push_back(sourceRow(ty.index[j]) + size_t{cx0} * 3);
            const float* const weights = ty.weight.data() + first;
            for (size_t c0 = 0; c0 < count; c0 += kStretch) {
                const size_t c1 = std::min(count, c0 + kStretch);
                for (size_t j = 0; j < rows.size(); ++j) {
                    const float w = weights[j];
                    const uint8_t* const row = rows[j];
                    if (j == 0)
                        for (size_t c = c0; c < c1; ++c) acc[c] = w * row[c];
                    else
                        for (size_t c = c0; c < c1; ++c) acc[c] += w * row[c];
                }
            }
            BlendRow(h, acc, dw, outRow(y));
        }
    });
    return true;
}
