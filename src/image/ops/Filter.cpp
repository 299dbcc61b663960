// SPDX-License-Identifier: MIT
// Square convolution kernels (emboss, soften, sharpen).
//
// Rows count from the bottom, so the kernel's first row weighs the window row
// below the pixel as displayed. The sums are formed a whole row at a time
// (one pass per kernel weight over a row of bytes), which gives the same
// integers as summing pixel by pixel and lets the compiler vectorise.
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "image/Picture.h"
#include "image/ops/PixelRows.h"
#include "image/ops/RowBands.h"

namespace {

using pixelrows::ClampByte;

// Maps a window sum to the result byte: clamp(sum div divisor + offset),
// the division truncating toward zero. Sums within a modest range are looked
// up in a table built once, which avoids a division per channel (the
// editor's kernels span a few thousand sums).
class SumToByte {
public:
    SumToByte(int64_t minSum, int64_t maxSum, int32_t divisor, int32_t offset)
        : m_min(minSum), m_divisor(divisor == 0 ? 1 : divisor), m_offset(offset) {
        const int64_t span = maxSum - minSum + 1;
        if (span > 0 && span <= (int64_t(1) << 16)) {
            m_table.resize(static_cast<size_t>(span));
            for (int64_t s = minSum; s <= maxSum; ++s) m_table[static_cast<size_t>(s - minSum)] = Compute(s);
        }
    }
    bool HasTable() const { return !m_table.empty(); }
    uint8_t FromTable(int64_t sum) const { return m_table[static_cast<size_t>(sum - m_min)]; }
    uint8_t Compute(int64_t sum) const { return ClampByte(sum / m_divisor + m_offset); }

private:
    std::vector<uint8_t> m_table;
    int64_t m_min;
    int64_t m_divisor;
    int64_t m_offset;
};

struct Tap {
    int32_t dx, dy;  // window offsets j and k
    int32_t weight;
};

// Adds weight * src[i] to acc[i] for n elements.
// Blocks of a fixed length, so that the compiler vectorises the loop at -O2
// too (its cheapest cost model leaves a loop of unknown length scalar).
template <typename Acc>
void AccumulateRow(Acc* __restrict acc, const uint8_t* __restrict src, Acc weight, size_t n) {
    constexpr size_t kBlock = 32;
    size_t i = 0;
    for (; i + kBlock <= n; i += kBlock)
        for (size_t k = 0; k < kBlock; ++k)
            acc[i + k] = static_cast<Acc>(acc[i + k] + weight * static_cast<Acc>(src[i + k]));
    for (; i < n; ++i) acc[i] = static_cast<Acc>(acc[i] + weight * static_cast<Acc>(src[i]));
}

// The source rows a window needs, saved before the rows are overwritten:
// the result of a row is written back into the picture as soon as it is
// known, which gives the same pixels as filling a separate working picture
// without a second picture-sized allocation. A window covers `size`
// consecutive rows, so a ring of `size` saved rows always holds all of them.
class RowRing {
public:
    RowRing(int32_t size, size_t rowBytes)
        : m_size(size),
          m_rowBytes(rowBytes),
          m_data(static_cast<size_t>(size) * rowBytes),
          m_tag(static_cast<size_t>(size), INT64_MIN) {}

    // The saved row for source row sy; fill(row) saves it the first time.
    template <typename Fill>
    const uint8_t* Get(int64_t sy, Fill fill) {
        const size_t slot = static_cast<size_t>(((sy % m_size) + m_size) % m_size);
        uint8_t* row = m_data.data() + slot * m_rowBytes;
        if (m_tag[slot] != sy) {
            m_tag[slot] = sy;
            fill(sy, row);
        }
        return row;
    }

private:
    int64_t m_size;
    size_t m_rowBytes;
    std::vector<uint8_t> m_data;
    std::vector<int64_t> m_tag;
};

// The filter writes each row back as soon as it is known, so where the rows
// are split over the cores a band would read its neighbour's rows after
// they were overwritten. The rows around every band edge are therefore
// copied before any band starts; all other rows are read, and saved in the
// band's own ring, before their own band overwrites them.
class OriginalRows {
public:
    OriginalRows(const CPicture& pic, size_t rowBytes) : m_pic(pic), m_rowBytes(rowBytes) {}

    // Keeps the rows [first, last) that exist.
    void Keep(int64_t first, int64_t last) {
        for (int64_t y = std::max<int64_t>(first, 0); y < std::min<int64_t>(last, m_pic.GetHeight()); ++y) {
            const uint8_t* row = m_pic.GetRow(static_cast<uint32_t>(y));
            m_rows.emplace(y, std::vector<uint8_t>(row, row + m_rowBytes));
        }
    }

    const uint8_t* Get(int64_t y) const {
        const auto kept = m_rows.find(y);
        return kept != m_rows.end() ? kept->second.data() : m_pic.GetRow(static_cast<uint32_t>(y));
    }

private:
    const CPicture& m_pic;
    size_t m_rowBytes;
    std::map<int64_t, std::vector<uint8_t>> m_rows;
};

// Splits the rows [first, last) over the cores, keeping the original rows
// that a window of k2 rows below and kmax - 1 above reads across each band
// edge.
template <typename Body>
void ForEachFilterBand(const CPicture& pic, size_t rowBytes, int64_t first, int64_t last, int32_t k2, int32_t kmax,
                       Body body) {
    std::vector<rowbands::Band> bands =
        rowbands::Split(static_cast<uint32_t>(last - first), uint64_t{pic.GetWidth()} * pic.GetHeight());
    // A band narrower than the window would read beyond its neighbours.
    bool narrow = false;
    for (const rowbands::Band& band : bands) narrow = narrow || band.second - band.first < uint32_t(k2 + kmax);
    if (narrow) bands.assign(1, rowbands::Band(0, static_cast<uint32_t>(last - first)));
    OriginalRows original(pic, rowBytes);
    for (size_t b = 1; b < bands.size(); ++b) {
        const int64_t edge = first + bands[b].first;
        original.Keep(edge - k2, edge + kmax - 1);
    }
    rowbands::Run(bands, [&](uint32_t begin, uint32_t end) { body(original, first + begin, first + end); });
}

template <typename Acc>
void MapRow(const std::vector<Acc>& acc, uint8_t* out, const SumToByte& map) {
    const size_t n = acc.size();
    if (map.HasTable()) {
        for (size_t i = 0; i < n; ++i) out[i] = map.FromTable(acc[i]);
    } else {
        for (size_t i = 0; i < n; ++i) out[i] = map.Compute(acc[i]);
    }
}

// The grey path: pixel indices of an identity grey picture are grey levels.
// Pixels whose window reaches outside the picture keep their index.
template <typename Acc>
void FilterGray(CPicture& pic, const std::vector<Tap>& taps, int32_t size, int32_t k2, int32_t kmax,
                const SumToByte& map) {
    const int64_t width = pic.GetWidth(), height = pic.GetHeight();
    const int64_t x0 = k2, x1 = width - kmax;  // inclusive range of filtered columns
    const int64_t y0 = k2, y1 = height - kmax;
    if (x1 < x0 || y1 < y0) return;
    const size_t count = static_cast<size_t>(x1 - x0 + 1);
    ForEachFilterBand(pic, static_cast<size_t>(width), y0, y1 + 1, k2, kmax,
                      [&](const OriginalRows& original, int64_t yBegin, int64_t yEnd) {
                          RowRing ring(size, static_cast<size_t>(width));
                          auto save = [&original, width](int64_t sy, uint8_t* row) {
                              std::memcpy(row, original.Get(sy), static_cast<size_t>(width));
                          };
                          std::vector<Acc> acc(count);
                          for (int64_t y = yBegin; y < yEnd; ++y) {
                              // Every row of the window is saved before this row is overwritten,
                              // whether or not a weight reads it now.
                              for (int64_t k = -k2; k < kmax; ++k) ring.Get(y + k, save);
                              std::fill(acc.begin(), acc.end(), Acc(0));
                              for (const Tap& t : taps) {
                                  const uint8_t* row = ring.Get(y + t.dy, save);
                                  AccumulateRow<Acc>(acc.data(), row + x0 + t.dx, static_cast<Acc>(t.weight), count);
                              }
                              MapRow(acc, pic.GetRow(static_cast<uint32_t>(y)) + x0, map);
                          }
                      });
}

// The colour path. Window pixels outside the picture count with the colour
// the picture gives for reads outside it, so each source row is saved as a
// blue-green-red row widened by the window on both sides; rows above and
// below the picture are the outside colour throughout.
template <typename Acc>
void FilterColour(CPicture& pic, const std::vector<Tap>& taps, int32_t size, int32_t k2, int32_t kmax,
                  const SumToByte& map) {
    const int64_t width = pic.GetWidth(), height = pic.GetHeight();
    const uint32_t bpp = pic.GetBpp();
    const PixelColor outside = pic.GetPixelColor(-1, -1, true);
    const PixelColor* palette = pic.GetPalette();
    const int64_t left = k2;                       // padding columns on the left
    const int64_t paddedWidth = width + size - 1;  // k2 + width + (kmax - 1)
    const size_t count = static_cast<size_t>(width) * 3;

    auto fillOutside = [&outside](uint8_t* p, int64_t pixels) {
        for (int64_t i = 0; i < pixels; ++i, p += 3) {
            p[0] = outside.blue;
            p[1] = outside.green;
            p[2] = outside.red;
        }
    };
    ForEachFilterBand(
        pic, pic.GetStride(), 0, height, k2, kmax, [&](const OriginalRows& original, int64_t yBegin, int64_t yEnd) {
            auto save = [&](int64_t sy, uint8_t* row) {
                if (sy < 0 || sy >= height) {
                    fillOutside(row, paddedWidth);
                    return;
                }
                fillOutside(row, left);
                fillOutside(row + (left + width) * 3, paddedWidth - left - width);
                const uint8_t* in = original.Get(sy);
                uint8_t* p = row + left * 3;
                if (bpp == 24) {
                    std::memcpy(p, in, count);
                    return;
                }
                for (int64_t x = 0; x < width; ++x, p += 3) {
                    const PixelColor& c = palette[pixelrows::ReadIndex(in, static_cast<uint32_t>(x), bpp)];
                    p[0] = c.blue;
                    p[1] = c.green;
                    p[2] = c.red;
                }
            };
            RowRing ring(size, static_cast<size_t>(paddedWidth) * 3);

            std::vector<Acc> acc(count);
            std::vector<uint8_t> result(count);
            std::unique_ptr<pixelrows::NearestMatcher> matcher;
            if (bpp != 24) matcher = std::make_unique<pixelrows::NearestMatcher>(palette, pic.GetNumColors());
            for (int64_t y = yBegin; y < yEnd; ++y) {
                for (int64_t k = -k2; k < kmax; ++k) ring.Get(y + k, save);
                std::fill(acc.begin(), acc.end(), Acc(0));
                for (const Tap& t : taps) {
                    const uint8_t* row = ring.Get(y + t.dy, save);
                    AccumulateRow<Acc>(acc.data(), row + (left + t.dx) * 3, static_cast<Acc>(t.weight), count);
                }
                uint8_t* out = pic.GetRow(static_cast<uint32_t>(y));
                if (bpp == 24) {
                    MapRow(acc, out, map);
                    continue;
                }
                // Palette pictures store the nearest palette entry, as SetPixelColor does.
                MapRow(acc, result.data(), map);
                for (int64_t x = 0; x < width; ++x) {
                    const uint8_t* c = result.data() + x * 3;
                    pixelrows::WriteIndex(out, static_cast<uint32_t>(x), bpp, matcher->Find(c[0], c[1], c[2]));
                }
            }
        });
}

}  // namespace

bool CPicture::Filter(const int32_t* kernel, int32_t size, int32_t divisor, int32_t offset) {
    if (!IsValid() || kernel == nullptr) return false;

    const bool gray = GetBpp() == 8 && IsGrayScale();
    const uint32_t width = GetWidth(), height = GetHeight();

    if (size <= 0) {
        // An empty window: every sum is 0, and for the grey path every
        // window counts as inside.
        const uint8_t v = ClampByte(offset);
        const uint8_t index = gray ? v : NearestIndex(MakeColor(v, v, v));
        for (uint32_t y = 0; y < height; ++y) {
            uint8_t* row = GetRow(y);
            for (uint32_t x = 0; x < width; ++x) {
                if (GetBpp() == 24) {
                    row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = v;
                } else {
                    pixelrows::WriteIndex(row, x, GetBpp(), index);
                }
            }
        }
        return true;
    }

    const int32_t k2 = size / 2;
    const int32_t kmax = size - k2;
    std::vector<Tap> taps;
    double positive = 0, negative = 0;
    for (int32_t k = -k2; k < kmax; ++k) {
        for (int32_t j = -k2; j < kmax; ++j) {
            const int32_t w = kernel[static_cast<int64_t>(j + k2) + static_cast<int64_t>(size) * (k + k2)];
            if (w == 0) continue;
            taps.push_back({j, k, w});
            (w > 0 ? positive : negative) += static_cast<double>(w) * 255.0;
        }
    }
    const bool narrow = positive < 2147483647.0 && negative > -2147483648.0;
    // Sums beyond 32 bits are rare enough to go without a table.
    const SumToByte map(narrow ? static_cast<int64_t>(negative) : 0, narrow ? static_cast<int64_t>(positive) : -1,
                        divisor, offset);

    // Every partial sum lies between the negative and the positive bound, so
    // the editor's kernels (a few thousand at most) fit 16 bits, twice as
    // many lanes per vector as 32.
    const bool tiny = positive <= 32767.0 && negative >= -32768.0;
    if (gray) {
        if (tiny)
            FilterGray<int16_t>(*this, taps, size, k2, kmax, map);
        else if (narrow)
            FilterGray<int32_t>(*this, taps, size, k2, kmax, map);
        else
            FilterGray<int64_t>(*this, taps, size, k2, kmax, map);
    } else {
        if (tiny)
            FilterColour<int16_t>(*this, taps, size, k2, kmax, map);
        else if (narrow)
            FilterColour<int32_t>(*this, taps, size, k2, kmax, map);
        else
            FilterColour<int64_t>(*this, taps, size, k2, kmax, map);
    }
    return true;
}
