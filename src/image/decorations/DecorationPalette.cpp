// SPDX-License-Identifier: MIT
#include "image/decorations/DecorationPalette.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace decoration {

namespace {

// A box of the median cut and, for each channel, how much splitting it is
// worth: the channel's range weighted by the box's use.
struct CutBox {
    std::vector<ColourCount> colours;
    double score[3] = {-1, -1, -1};
};

void Score(CutBox& box) {
    if (box.colours.size() < 2) return;
    int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
    long total = 0;
    for (const ColourCount& c : box.colours) {
        const int v[3] = {c.r, c.g, c.b};
        for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], v[k]), hi[k] = std::max(hi[k], v[k]);
        total += c.count;
    }
    for (int k = 0; k < 3; ++k) box.score[k] = (hi[k] - lo[k]) * std::sqrt(static_cast<double>(total));
}

}  // namespace

std::vector<Rgb> MakePalette(const std::vector<ColourCount>& colours, size_t maxEntries) {
    if (colours.size() <= maxEntries) {
        std::vector<Rgb> out;
        for (const ColourCount& c : colours) out.push_back({double(c.r), double(c.g), double(c.b)});
        return out;
    }
    std::vector<CutBox> boxes(1);
    boxes[0].colours = colours;
    Score(boxes[0]);
    while (boxes.size() < maxEntries) {
        // Split the box with the widest channel range weighted by its use;
        // of equal scores, the first box and channel.
        double best = -1;
        size_t which = 0;
        int channel = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].colours.size() < 2) continue;
            for (int k = 0; k < 3; ++k)
                if (boxes[i].score[k] > best) best = boxes[i].score[k], which = i, channel = k;
        }
        if (best <= 0) break;
        std::vector<ColourCount> box = boxes[which].colours;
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
        boxes[which] = CutBox{};
        boxes[which].colours.assign(box.begin(), box.begin() + cut);
        Score(boxes[which]);
        boxes.emplace_back();
        boxes.back().colours.assign(box.begin() + cut, box.end());
        Score(boxes.back());
    }
    std::vector<Rgb> palette;
    for (const CutBox& box : boxes) {
        double r = 0, g = 0, b = 0, n = 0;
        for (const ColourCount& c : box.colours)
            r += c.r * c.count, g += c.g * c.count, b += c.b * c.count, n += c.count;
        palette.push_back({r / n, g / n, b / n});
    }
    for (int round = 0; round < 6; ++round) {
        const NearestColour nearest(palette);
        std::vector<Rgb> sum(palette.size());
        std::vector<double> n(palette.size(), 0);
        for (const ColourCount& c : colours) {
            const size_t best = nearest.Find({double(c.r), double(c.g), double(c.b)});
            sum[best] = sum[best] + Rgb{double(c.r), double(c.g), double(c.b)} * double(c.count);
            n[best] += c.count;
        }
        for (size_t i = 0; i < palette.size(); ++i)
            if (n[i] > 0) palette[i] = sum[i] * (1.0 / n[i]);
    }
    return palette;
}

NearestColour::NearestColour(std::vector<Rgb> entries) : m_entries(std::move(entries)) {
    m_byRed.resize(m_entries.size());
    for (size_t i = 0; i < m_byRed.size(); ++i) m_byRed[i] = i;
    std::sort(m_byRed.begin(), m_byRed.end(), [this](size_t a, size_t b) {
        return m_entries[a].r < m_entries[b].r || (m_entries[a].r == m_entries[b].r && a < b);
    });
}

size_t NearestColour::Find(const Rgb& c) const {
    // Outwards from c's red in both directions: an entry whose red alone is
    // farther than the best distance so far cannot be nearer, nor can any
    // beyond it. The squared distance is a sum of squares, so (rounded as it
    // is) it is never below its red term.
    const size_t n = m_byRed.size();
    size_t up = std::partition_point(m_byRed.begin(), m_byRed.end(), [&](size_t i) { return m_entries[i].r < c.r; }) -
                m_byRed.begin();
    size_t down = up;  // the next one below is down - 1
    size_t best = 0;
    double bestDistance = std::numeric_limits<double>::infinity();
    bool upOpen = up<n, downOpen = down> 0;
    while (upOpen || downOpen) {
        double upRed = 0, downRed = 0;
        if (upOpen) {
            const double dr = c.r - m_entries[m_byRed[up]].r;
            upRed = dr * dr;
            if (upRed > bestDistance) upOpen = false;
        }
        if (downOpen) {
            const double dr = c.r - m_entries[m_byRed[down - 1]].r;
            downRed = dr * dr;
            if (downRed > bestDistance) downOpen = false;
        }
        if (!upOpen && !downOpen) break;
        const bool takeUp = upOpen && (!downOpen || upRed <= downRed);
        const size_t i = takeUp ? m_byRed[up++] : m_byRed[--down];
        if (takeUp)
            upOpen = up < n;
        else
            downOpen = down > 0;
        const Rgb& e = m_entries[i];
        const double dr = c.r - e.r, dg = c.g - e.g, db = c.b - e.b;
        const double dist = dr * dr + dg * dg + db * db;
        if (dist < bestDistance || (dist == bestDistance && i < best)) bestDistance = dist, best = i;
    }
    return best;
}

}  // namespace decoration
