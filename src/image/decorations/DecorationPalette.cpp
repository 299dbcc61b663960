// SPDX-License-Identifier: MIT
#include "image/decorations/DecorationPalette.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace decoration {

namespace {

struct ColourCount {
    int r, g, b;
    long count;
};

// Median cut over the distinct colours weighted by their use, then a few
// rounds of k-means to settle the entries on the colours actually drawn.
std::vector<Rgb> MakePalette(const std::vector<ColourCount>& colours, size_t maxEntries) {
    if (colours.size() <= maxEntries) {
        std::vector<Rgb> out;
        for (const ColourCount& c : colours) out.push_back({double(c.r), double(c.g), double(c.b)});
        return out;
    }
    std::vector<std::vector<ColourCount>> boxes = {colours};
    while (boxes.size() < maxEntries) {
        // Split the box with the widest channel range weighted by its use.
        double best = -1;
        size_t which = 0;
        int channel = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].size() < 2) continue;
            int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
            long total = 0;
            for (const ColourCount& c : boxes[i]) {
                const int v[3] = {c.r, c.g, c.b};
                for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], v[k]), hi[k] = std::max(hi[k], v[k]);
                total += c.count;
            }
            for (int k = 0; k < 3; ++k) {
                const double score = (hi[k] - lo[k]) * std::sqrt(static_cast<double>(total));
                if (score > best) best = score, which = i, channel = k;
            }
        }
        if (best <= 0) break;
        std::vector<ColourCount> box = boxes[which];
        std::sort(box.begin(), box.end(), [channel](const ColourCount& a, const ColourCount& b) {
            const int va = channel == 0 ? a.r : channel == 1 ? a.g : a.b;
            const int vb = channel == 0 ? b.r : channel == 1 ? b.g : b.b;
            return va < vb;
        });
        long total = 0;
        for (const ColourCount& c : box) total += c.count;
        long acc = 0;
        size_t cut = 1;
        for (size_t i = 0; i + 1 < box.size(); ++i) {
            acc += box[i].count;
            cut = i + 1;
            if (2 * acc >= total) break;
        }
        boxes[which] = std::vector<ColourCount>(box.begin(), box.begin() + cut);
        boxes.emplace_back(box.begin() + cut, box.end());
    }
    std::vector<Rgb> palette;
    for (const auto& box : boxes) {
        double r = 0, g = 0, b = 0, n = 0;
        for (const ColourCount& c : box) r += c.r * c.count, g += c.g * c.count, b += c.b * c.count, n += c.count;
        palette.push_back({r / n, g / n, b / n});
    }
    for (int round = 0; round < 6; ++round) {
        std::vector<Rgb> sum(palette.size());
        std::vector<double> n(palette.size(), 0);
        for (const ColourCount& c : colours) {
            size_t best = 0;
            double bd = 1e18;
            for (size_t i = 0; i < palette.size(); ++i) {
                const double dr = c.r - palette[i].r, dg = c.g - palette[i].g, db = c.b - palette[i].b;
                const double dist = dr * dr + dg * dg + db * db;
                if (dist < bd) bd = dist, best = i;
            }
            sum[best] = sum[best] + Rgb{double(c.r), double(c.g), double(c.b)} * double(c.count);
            n[best] += c.count;
        }
        for (size_t i = 0; i < palette.size(); ++i)
            if (n[i] > 0) palette[i] = sum[i] * (1.0 / n[i]);
    }
    return palette;
}

// The transparent entry: a colour no artwork uses, in case a viewer ignores
// the transparency.
const PixelColor kTransparentColour = MakeColor(255, 0, 255);

}  // namespace

bool ToPicture(const Canvas& cv, int bpp, CPicture& pic) {
    const int w = cv.Width(), h = cv.Height();
    std::vector<int> opaque(static_cast<size_t>(w) * h, 0);
    std::vector<Rgb> colour(static_cast<size_t>(w) * h);
    std::map<uint32_t, long> counts;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgb c;
            if (!cv.Pixel(x, y, c)) continue;
            const size_t i = static_cast<size_t>(y) * w + x;
            opaque[i] = 1;
            colour[i] = c;
            const uint32_t key = (static_cast<uint32_t>(std::lround(c.r)) << 16) |
                                 (static_cast<uint32_t>(std::lround(c.g)) << 8) |
                                 static_cast<uint32_t>(std::lround(c.b));
            ++counts[key];
        }
    std::vector<ColourCount> colours;
    for (const auto& [key, n] : counts)
        colours.push_back(
            {static_cast<int>(key >> 16), static_cast<int>((key >> 8) & 0xFF), static_cast<int>(key & 0xFF), n});
    const size_t entries = bpp == 4 ? 16 : 256;
    const std::vector<Rgb> palette = MakePalette(colours, entries - 1);

    if (!pic.Create(w, h, bpp, kFormatGif)) return false;
    std::vector<PixelColor> table(entries, MakeColor(0, 0, 0));
    table[0] = kTransparentColour;
    for (size_t i = 0; i < palette.size(); ++i)
        table[i + 1] = MakeColor(static_cast<uint8_t>(Clamp(std::lround(palette[i].r), 0, 255)),
                                 static_cast<uint8_t>(Clamp(std::lround(palette[i].g), 0, 255)),
                                 static_cast<uint8_t>(Clamp(std::lround(palette[i].b), 0, 255)));
    pic.SetPalette(table.data(), static_cast<uint32_t>(entries));
    pic.SetTransparentIndex(0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            uint8_t index = 0;
            if (opaque[i]) {
                double bd = 1e18;
                for (size_t e = 1; e <= palette.size(); ++e) {
                    const double dr = colour[i].r - table[e].red, dg = colour[i].g - table[e].green,
                                 db = colour[i].b - table[e].blue;
                    const double dist = dr * dr + dg * dg + db * db;
                    if (dist < bd) bd = dist, index = static_cast<uint8_t>(e);
                }
            }
            pic.SetPixelIndex(x, h - 1 - y, index);  // picture rows count from the bottom
        }
    return true;
}

}  // namespace decoration
