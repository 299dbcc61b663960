// SPDX-License-Identifier: MIT
// CPicture::Mix: lays a source picture over this one pixel by pixel. Mode 9
// (paste with transparency) puts the decoration border over the preview on
// every repaint; it has a row-walking path that gives the same pixels as the
// general per-pixel path, which serves every other mode and the alpha cases.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "image/Picture.h"
#include "image/ops/PixelAccess.h"

namespace {

uint8_t AddSat(uint8_t a, uint8_t b) { return static_cast<uint8_t>(std::min(a + b, 255)); }
uint8_t SubSat(uint8_t a, uint8_t b) { return static_cast<uint8_t>(std::max(a - b, 0)); }

// Opacity of a source pixel for the paste: 0 where the source reports the
// pixel transparent, otherwise its alpha byte, or fully opaque.
uint8_t PasteOpacity(const CPicture& src, int64_t x, int64_t y) {
    if (src.IsTransparent(x, y)) return 0;
    return src.HasAlpha() ? src.AlphaGet(x, y) : 255;
}

uint8_t BlendChannel(uint8_t c1, uint8_t c2, uint32_t a) {
    return static_cast<uint8_t>((c1 * (255u - a) + c2 * a) >> 8);
}

// kBlendNearBackground's mix of two channels, weight avg (0..16) on this picture's value.
// Every term is an exact binary fraction, so double arithmetic gives the
// exact value and truncation is the integer part.
uint8_t NearBlendChannel(uint8_t c1, uint8_t c2, int avg) {
    const double v = static_cast<double>(c1) * avg / 16.0 + static_cast<double>(c2) * (16 - avg) / 16.0;
    return static_cast<uint8_t>(std::max(0.0, std::min(std::trunc(v), 255.0)));
}

// The combined colour of one pixel; false for a mode the operation does not
// know, which stops it.
bool Combine(MixMode mode, const PixelColor& c1, const PixelColor& c2, const PixelColor& bg, uint8_t opacity,
             PixelColor& d) {
    d = c1;
    switch (mode) {
        case MixMode::kAdd:
            d.blue = AddSat(c1.blue, c2.blue);
            d.green = AddSat(c1.green, c2.green);
            d.red = AddSat(c1.red, c2.red);
            d.reserved = AddSat(c1.reserved, c2.reserved);
            return true;
        case MixMode::kAnd:
            d.blue = c1.blue & c2.blue;
            d.green = c1.green & c2.green;
            d.red = c1.red & c2.red;
            d.reserved = c1.reserved & c2.reserved;
            return true;
        case MixMode::kXor:
            d.blue = c1.blue ^ c2.blue;
            d.green = c1.green ^ c2.green;
            d.red = c1.red ^ c2.red;
            d.reserved = c1.reserved ^ c2.reserved;
            return true;
        case MixMode::kOr:
            d.blue = c1.blue | c2.blue;
            d.green = c1.green | c2.green;
            d.red = c1.red | c2.red;
            d.reserved = c1.reserved | c2.reserved;
            return true;
        case MixMode::kMaskBySource: d = (c2.blue || c2.green || c2.red) ? c1 : bg; return true;
        case MixMode::kSourceUnder: d = (c1 == bg) ? c2 : c1; return true;
        case MixMode::kSourceOver: d = (c2 == bg) ? c1 : c2; return true;
        case MixMode::kSubtract:
            d.blue = SubSat(c1.blue, c2.blue);
            d.green = SubSat(c1.green, c2.green);
            d.red = SubSat(c1.red, c2.red);
            d.reserved = SubSat(c1.reserved, c2.reserved);
            return true;
        case MixMode::kBlendNearBackground: {
            if (c1 == bg) {
                d = c2;
                return true;
            }
            const int avg =
                (std::abs(c1.blue - bg.blue) + std::abs(c1.green - bg.green) + std::abs(c1.red - bg.red)) / 3;
            if (avg < 17) {
                d.blue = NearBlendChannel(c1.blue, c2.blue, avg);
                d.green = NearBlendChannel(c1.green, c2.green, avg);
                d.red = NearBlendChannel(c1.red, c2.red, avg);
            }
            return true;
        }
        case MixMode::kPaste:
            if (opacity == 255) {
                d = c2;
            } else if (opacity != 0) {
                d.blue = BlendChannel(c1.blue, c2.blue, opacity);
                d.green = BlendChannel(c1.green, c2.green, opacity);
                d.red = BlendChannel(c1.red, c2.red, opacity);
            }
            // Only written when the alpha channels are mixed.
            d.reserved = static_cast<uint8_t>(((c1.reserved + 1u) * opacity) >> 8);
            return true;
        default: return false;
    }
}

// Reads the source's pixels of one row span for the paste: colour and
// opacity, following IsTransparent and the alpha channel, without going
// through the per-pixel accessors.
class PasteSource {
public:
    explicit PasteSource(const CPicture& src) : m_palette(src.GetPalette()), m_bpp(src.GetBpp()) {
        const int32_t ti = src.TransparentIndex();
        if (m_bpp < 24) {
            // Palette pictures: transparent when the index equals the
            // transparent index; an index never equals a value above 255.
            m_hasIndex = ti >= 0 && ti <= 255;
            m_index = static_cast<uint8_t>(ti);
        } else {
            m_hasKey = ti >= 0;
            m_key = pixelrow::ColorKey(src.TransparentColor());
        }
    }

    // Colour (blue, green, red) and opacity of source pixel (x, y), inside.
    void Read(const uint8_t* row, const uint8_t* alphaRow, uint32_t x, PixelColor& c, uint8_t& a) const {
        bool transparent;
        if (m_bpp == 24) {
            const uint8_t* p = row + static_cast<size_t>(x) * 3;
            c = MakeColor(p[2], p[1], p[0]);
            transparent = m_hasKey && pixelrow::ColorKey(c) == m_key;
        } else {
            const uint8_t i = pixelrow::ReadIndex(row, x, m_bpp);
            c = m_palette[i];
            transparent = m_hasIndex && i == m_index;
        }
        if (transparent) {
            a = 0;
        } else {
            a = alphaRow ? alphaRow[x] : 255;
        }
    }

    // The transparent index an 8-bit source's pixels are tested against, or
    // -1 when no index is transparent.
    int TransparentIndex() const { return m_hasIndex ? m_index : -1; }

private:
    const PixelColor* m_palette;
    uint32_t m_bpp;
    bool m_hasIndex = false;
    uint8_t m_index = 0;
    bool m_hasKey = false;
    uint32_t m_key = 0;
};

// GetPixelColor(x, y, true) for a position inside the picture, read from
// its row: the palette entry, or the colour bytes with the transparent
// colour's reserved byte; the alpha value in place of that byte when the
// picture has an alpha channel.
class RowColours {
public:
    explicit RowColours(const CPicture& pic)
        : m_palette(pic.GetNumColors() ? pic.GetPalette() : nullptr),
          m_bpp(pic.GetBpp()),
          m_reserved(pic.GetNumColors() ? 0 : pic.GetPixelColor(0, 0, false).reserved),
          m_alpha(pic.AlphaData()),
          m_width(pic.GetWidth()) {}

    PixelColor Read(const uint8_t* row, int64_t x, int64_t y) const {
        PixelColor c;
        if (m_palette) {
            c = m_palette[pixelrow::ReadIndex(row, static_cast<uint32_t>(x), m_bpp)];
        } else {
            const uint8_t* p = row + x * 3;
            c = MakeColor(p[2], p[1], p[0], m_reserved);
        }
        if (m_alpha) c.reserved = m_alpha[x + y * m_width];
        return c;
    }

private:
    const PixelColor* m_palette;
    uint32_t m_bpp;
    uint8_t m_reserved;
    const uint8_t* m_alpha;
    int64_t m_width;
};

// The span of this picture that the source covers, and the offset into it.
struct MixSpan {
    int64_t x0, x1, y0, y1;
    int32_t offsetX, offsetY;
};

// The decoration path: the paste without alpha editing.
void PasteRows(CPicture& dst, const CPicture& source, const MixSpan& span) {
    const int64_t x0 = span.x0, x1 = span.x1, y0 = span.y0, y1 = span.y1;
    const int32_t offsetX = span.offsetX, offsetY = span.offsetY;
    // The decoration path. Without alpha editing only blue, green and
    // red of the result matter; a palette picture takes the nearest
    // entry of each result colour.
    const PasteSource reader(source);
    const uint32_t bpp = dst.GetBpp();
    const uint32_t srcWidth = source.GetWidth();
    // Nearest entries of this picture's own colours (kept pixels) and of
    // the source's palette colours (pasted pixels), looked up once.
    uint8_t keepMap[256];
    std::vector<int16_t> pasteMap;
    if (bpp < 24) {
        pixelrow::FirstIndexOfEachColor(dst.GetPalette(), dst.GetNumColors(), keepMap);
        if (source.GetBpp() < 24) pasteMap.assign(source.GetNumColors(), -1);
    }
    for (int64_t y = y0; y < y1; ++y) {
        uint8_t* d = dst.GetRow(static_cast<uint32_t>(y));
        const int64_t sy = y + offsetY;
        const uint8_t* s = source.GetRow(static_cast<uint32_t>(sy));
        const uint8_t* sa = source.HasAlpha() ? source.AlphaData() + static_cast<size_t>(sy) * srcWidth : nullptr;
        if (bpp == 24 && source.GetBpp() == 8 && !sa) {
            // The built-in borders: an 8-bit picture without alpha over
            // a true-colour preview, every pixel either kept or replaced.
            const PixelColor* pal = source.GetPalette();
            const int transparent = reader.TransparentIndex();
            const uint8_t* sp = s + (x0 + offsetX);
            uint8_t* p = d + static_cast<size_t>(x0) * 3;
            for (int64_t x = x0; x < x1; ++x, ++sp, p += 3) {
                if (*sp == transparent) continue;
                const PixelColor& c = pal[*sp];
                p[0] = c.blue;
                p[1] = c.green;
                p[2] = c.red;
            }
            continue;
        }
        if (bpp == 8 && source.GetBpp() == 8 && !sa) {
            // A border over an 8-bit picture: kept pixels take their
            // colour's first entry, pasted ones the border colour's
            // nearest entry.
            const int transparent = reader.TransparentIndex();
            const uint8_t* sp = s + (x0 + offsetX);
            for (int64_t x = x0; x < x1; ++x, ++sp) {
                if (*sp == transparent) {
                    d[x] = keepMap[d[x]];
                    continue;
                }
                if (pasteMap[*sp] < 0) pasteMap[*sp] = dst.NearestIndex(source.GetPalette()[*sp]);
                d[x] = static_cast<uint8_t>(pasteMap[*sp]);
            }
            continue;
        }
        for (int64_t x = x0; x < x1; ++x) {
            PixelColor c2;
            uint8_t a;
            reader.Read(s, sa, static_cast<uint32_t>(x + offsetX), c2, a);
            const uint32_t ux = static_cast<uint32_t>(x);
            if (bpp == 24) {
                uint8_t* p = d + static_cast<size_t>(ux) * 3;
                if (a == 255) {
                    p[0] = c2.blue;
                    p[1] = c2.green;
                    p[2] = c2.red;
                } else if (a != 0) {
                    p[0] = BlendChannel(p[0], c2.blue, a);
                    p[1] = BlendChannel(p[1], c2.green, a);
                    p[2] = BlendChannel(p[2], c2.red, a);
                }
                continue;
            }
            const uint8_t i1 = pixelrow::ReadIndex(d, ux, bpp);
            uint8_t out;
            if (a == 0) {
                out = keepMap[i1];
            } else if (a == 255 && !pasteMap.empty()) {
                const uint8_t si = pixelrow::ReadIndex(s, static_cast<uint32_t>(x + offsetX), source.GetBpp());
                if (pasteMap[si] < 0) pasteMap[si] = dst.NearestIndex(c2);
                out = static_cast<uint8_t>(pasteMap[si]);
            } else {
                PixelColor dc = c2;
                if (a != 255) {
                    const PixelColor c1 = dst.GetPalette()[i1];
                    dc.blue = BlendChannel(c1.blue, c2.blue, a);
                    dc.green = BlendChannel(c1.green, c2.green, a);
                    dc.red = BlendChannel(c1.red, c2.red, a);
                }
                out = dst.NearestIndex(dc);
            }
            pixelrow::WriteIndex(d, ux, bpp, out);
        }
    }
}

// Every other mode, and the paste with alpha editing.
void CombineRows(CPicture& dst, const CPicture& source, MixMode mode, const MixSpan& span, PixelColor bg,
                 bool editAlpha) {
    const int64_t x0 = span.x0, x1 = span.x1, y0 = span.y0, y1 = span.y1;
    const int32_t offsetX = span.offsetX, offsetY = span.offsetY;
    // Every other mode, and the paste with alpha editing: the colours are
    // read and written as GetPixelColor and SetPixelColor would (the span
    // lies inside both pictures), but straight from the rows.
    const PixelColor probe;
    PixelColor unused;
    if (!Combine(mode, probe, probe, bg, 0, unused)) return;
    const RowColours mine(dst);
    const RowColours theirs(source);
    for (int64_t y = y0; y < y1; ++y) {
        const int64_t sy = y + offsetY;
        uint8_t* d = dst.GetRow(static_cast<uint32_t>(y));
        const uint8_t* s = source.GetRow(static_cast<uint32_t>(sy));
        for (int64_t x = x0; x < x1; ++x) {
            const int64_t sx = x + offsetX;
            const PixelColor c1 = mine.Read(d, x, y);
            const PixelColor c2 = theirs.Read(s, sx, sy);
            const uint8_t opacity = mode == MixMode::kPaste ? PasteOpacity(source, sx, sy) : 0;
            PixelColor out;
            Combine(mode, c1, c2, bg, opacity, out);
            if (dst.GetNumColors()) {
                pixelrow::WriteIndex(d, static_cast<uint32_t>(x), dst.GetBpp(), dst.NearestIndex(out));
                continue;
            }
            uint8_t* p = d + x * 3;
            p[0] = out.blue;
            p[1] = out.green;
            p[2] = out.red;
            if (editAlpha) dst.AlphaData()[x + y * static_cast<int64_t>(dst.GetWidth())] = out.reserved;
        }
    }
}

}  // namespace

void CPicture::Mix(const CPicture& source, MixMode mode, int32_t offsetX, int32_t offsetY, bool mixAlpha) {
    // The bounds are compared as unsigned numbers: a negative difference
    // wraps to a large value and leaves this picture's size as the bound.
    const uint32_t w = std::min(GetWidth(), source.GetWidth() - static_cast<uint32_t>(offsetX));
    const uint32_t h = std::min(GetHeight(), source.GetHeight() - static_cast<uint32_t>(offsetY));

    const bool editAlpha = mixAlpha && source.HasAlpha();
    if (editAlpha && !HasAlpha()) {
        // The alpha plane this needs is refused (its message is left
        // behind); the picture stays as it was.
        AlphaCreate();
        if (!HasAlpha()) return;
    }
    const PixelColor bg = TransparentColor();

    // The span of this picture whose source position lies inside the source.
    const int64_t x0 = std::max<int64_t>(0, -static_cast<int64_t>(offsetX));
    const int64_t x1 = std::min<int64_t>(w, static_cast<int64_t>(source.GetWidth()) - offsetX);
    const int64_t y0 = std::max<int64_t>(0, -static_cast<int64_t>(offsetY));
    const int64_t y1 = std::min<int64_t>(h, static_cast<int64_t>(source.GetHeight()) - offsetY);
    if (!IsValid() || !source.IsValid() || x0 >= x1 || y0 >= y1) return;

    const MixSpan span{x0, x1, y0, y1, offsetX, offsetY};
    if (mode == MixMode::kPaste && !editAlpha)
        PasteRows(*this, source, span);
    else
        CombineRows(*this, source, mode, span, bg, editAlpha);
}
