// SPDX-License-Identifier: MIT
#include "image/decorations/DecorationPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "image/decorations/DecorationPalette.h"
#include "image/ops/PixelRows.h"

namespace decoration {

namespace {

// Samples a band may hold: 8 MB of them.
constexpr int64_t kBandSamples = int64_t{1} << 21;

// The transparent entry: a colour no artwork uses, in case a viewer ignores
// the transparency.
const PixelColor kTransparentColour = MakeColor(255, 0, 255);

// An opaque pixel's colour is the mean of its set samples, so pixels with
// the same sums and count have the same colour; they are counted, rounded
// and matched to the palette once.
uint64_t SumsKey(const PixelSamples& s) {
    return static_cast<uint64_t>(s.r) | static_cast<uint64_t>(s.g) << 12 | static_cast<uint64_t>(s.b) << 24 |
           static_cast<uint64_t>(s.count) << 36;
}

struct ColourClass {
    Rgb mean;
    long pixels = 0;
};

// The colour class of each set of sums: open addressing over a table that
// doubles as it fills, keys never 0 (an opaque pixel has samples).
class ClassTable {
public:
    // The class of `key`, and whether it was added now as class `next`.
    std::pair<uint32_t, bool> Find(uint64_t key, uint32_t next) {
        if (2 * (m_used + 1) > m_slots.size()) Grow();
        size_t i = Slot(key);
        while (m_slots[i].key != 0) {
            if (m_slots[i].key == key) return {m_slots[i].value, false};
            i = (i + 1) & (m_slots.size() - 1);
        }
        m_slots[i] = {key, next};
        ++m_used;
        return {next, true};
    }

private:
    struct Entry {
        uint64_t key = 0;
        uint32_t value = 0;
    };
    size_t Slot(uint64_t key) const { return (key * 0x9E3779B97F4A7C15ull >> 20) & (m_slots.size() - 1); }
    void Grow() {
        std::vector<Entry> old = std::move(m_slots);
        m_slots.assign(old.empty() ? 4096 : old.size() * 2, Entry{});
        for (const Entry& e : old) {
            if (e.key == 0) continue;
            size_t i = Slot(e.key);
            while (m_slots[i].key != 0) i = (i + 1) & (m_slots.size() - 1);
            m_slots[i] = e;
        }
    }
    std::vector<Entry> m_slots;
    size_t m_used = 0;
};

uint32_t RoundedKey(const Rgb& c) {
    return (static_cast<uint32_t>(std::lround(c.r)) << 16) | (static_cast<uint32_t>(std::lround(c.g)) << 8) |
           static_cast<uint32_t>(std::lround(c.b));
}

}  // namespace

int SamplesPerPixelAt(int width, int height) {
    return std::min(width, height) >= kFineSamplingBelow ? 2 : kSamplesPerPixel;
}

bool DrawPicture(int width, int height, int bits, const Drawing& drawing, CPicture& pic, bool exhaustive) {
    if (!pic.Create(width, height, bits, kFormatGif)) return false;
    pic.Clear(0);
    const int samples = SamplesPerPixelAt(width, height);
    const int bandRows =
        exhaustive
            ? height
            : static_cast<int>(std::clamp<int64_t>(kBandSamples / (int64_t{width} * samples * samples), 1, height));

    // Every opaque pixel's colour class, block by block in the order of the
    // drawn blocks; the picture marks which pixels they are (index 1 for now).
    struct Block {
        uint32_t x, y, yEnd;  // rows [y, yEnd) within the band, counted from the top
    };
    ClassTable classOf;
    std::vector<ColourClass> classes;
    std::vector<Block> drawn;
    std::vector<uint32_t> opaque;
    // Room for a border's share, so that growing copies nothing (only the
    // pages used are touched).
    opaque.reserve(static_cast<size_t>(width) * height / 3);
    drawn.reserve(opaque.capacity() / (Canvas::kBlock * Canvas::kBlock));
    Canvas cv(width, height, 0, bandRows, exhaustive, samples);
    uint64_t lastKey = 0;  // no opaque pixel has this key
    uint32_t lastClass = 0;
    for (int top = 0; top < height; top += bandRows) {
        const int bottom = std::min(height, top + bandRows);
        cv.MoveTo(top, bottom);
        drawing(cv);
        for (int by = top; by < bottom; by += Canvas::kBlock)
            for (int bx = 0; bx < width; bx += Canvas::kBlock) {
                if (!cv.BlockDrawn(bx, by)) continue;
                drawn.push_back({static_cast<uint32_t>(bx), static_cast<uint32_t>(by),
                                 static_cast<uint32_t>(std::min(bottom, by + Canvas::kBlock))});
                for (int y = by; y < std::min(bottom, by + Canvas::kBlock); ++y)
                    for (int x = bx; x < std::min(width, bx + Canvas::kBlock); ++x) {
                        const PixelSamples s = cv.Pixel(x, y);
                        if (!s.Opaque()) continue;
                        // Neighbours often share their sums.
                        const uint64_t key = SumsKey(s);
                        if (key != lastKey) {
                            const auto [at, added] = classOf.Find(key, static_cast<uint32_t>(classes.size()));
                            if (added) {
                                const double n = s.count;
                                classes.push_back({{s.r / n, s.g / n, s.b / n}});
                            }
                            lastKey = key, lastClass = at;
                        }
                        const uint32_t at = lastClass;
                        ++classes[at].pixels;
                        opaque.push_back(at);
                        pixelrow::WriteIndex(pic.GetRow(static_cast<uint32_t>(height - 1 - y)),
                                             static_cast<uint32_t>(x), bits, 1);  // picture rows count from the bottom
                    }
            }
    }

    // The distinct rounded colours in ascending order, with their use.
    std::map<uint32_t, long> counts;
    for (const ColourClass& c : classes) counts[RoundedKey(c.mean)] += c.pixels;
    std::vector<ColourCount> colours;
    for (const auto& [key, n] : counts)
        colours.push_back(
            {static_cast<int>(key >> 16), static_cast<int>((key >> 8) & 0xFF), static_cast<int>(key & 0xFF), n});
    const size_t entries = bits == 4 ? 16 : 256;
    const std::vector<Rgb> palette = MakePalette(colours, entries - 1);

    std::vector<PixelColor> table(entries, MakeColor(0, 0, 0));
    table[0] = kTransparentColour;
    std::vector<Rgb> stored;  // the entries after index 0, as stored
    for (size_t i = 0; i < palette.size(); ++i) {
        table[i + 1] = MakeColor(static_cast<uint8_t>(Clamp(std::lround(palette[i].r), 0, 255)),
                                 static_cast<uint8_t>(Clamp(std::lround(palette[i].g), 0, 255)),
                                 static_cast<uint8_t>(Clamp(std::lround(palette[i].b), 0, 255)));
        stored.push_back({double(table[i + 1].red), double(table[i + 1].green), double(table[i + 1].blue)});
    }
    pic.SetPalette(table.data(), static_cast<uint32_t>(entries));
    pic.SetTransparentIndex(0);

    const NearestColour nearest(stored);
    std::vector<uint8_t> indexOf(classes.size());
    for (size_t i = 0; i < classes.size(); ++i) indexOf[i] = static_cast<uint8_t>(nearest.Find(classes[i].mean) + 1);
    // The marked pixels, block by block as they were found, take their
    // classes' entries.
    size_t next = 0;
    for (const Block& b : drawn)
        for (uint32_t y = b.y; y < b.yEnd; ++y) {
            uint8_t* row = pic.GetRow(static_cast<uint32_t>(height - 1) - y);
            for (uint32_t x = b.x; x < std::min<uint32_t>(width, b.x + Canvas::kBlock); ++x)
                if (pixelrow::ReadIndex(row, x, bits) != 0) pixelrow::WriteIndex(row, x, bits, indexOf[opaque[next++]]);
        }
    return true;
}

}  // namespace decoration
