// SPDX-License-Identifier: MIT
#include "text/support/TextFixtures.h"

#include <algorithm>
#include <functional>

namespace {

Rect BoxOf(int width, int height, const std::function<bool(int, int)>& differs, int* count) {
    // The box starts inside out, so the first differing pixel sets all four sides.
    int l = width, t = height, r = 0, b = 0, n = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (differs(x, y)) {
                ++n;
                l = std::min(l, x);
                t = std::min(t, y);
                // Right and bottom are exclusive: a single difference at (3, 5) gives left 3, top
                // 5, right 4, bottom 6.
                r = std::max(r, x + 1);
                b = std::max(b, y + 1);
            }
    if (count) *count = n;
    // Without a difference the sides are still inside out, so a default Rect is returned instead.
    return n ? Rect(l, t, r, b) : Rect();
}

}  // namespace

void MakeSolidPicture(CPicture& pic, int width, int height, PixelColor c) {
    pic.Create(width, height, 24, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pic.SetPixelColor(x, y, c);
}

PixelColor PixelFromTop(const CPicture& pic, int x, int y) {
    // Flips the row: in a picture 40 high, y = 0 reads row 39.
    return pic.GetPixelColor(x, int64_t(pic.GetHeight()) - 1 - y, false);
}

Rect ChangedBox(const QImage& before, const QImage& after, int* count) {
    // The scan covers the size of `before`, so `after` must be at least as large.
    return BoxOf(
        before.width(), before.height(), [&](int x, int y) { return before.pixel(x, y) != after.pixel(x, y); }, count);
}

Rect ChangedBox(const CPicture& before, const CPicture& after, int* count) {
    return BoxOf(
        int(before.GetWidth()), int(before.GetHeight()),
        [&](int x, int y) {
            // A pixel also counts as changed when only its index differs and its colour is the
            // same.
            return PixelFromTop(before, x, y) != PixelFromTop(after, x, y) ||
                   before.GetPixelIndex(x, int64_t(before.GetHeight()) - 1 - y) !=
                       after.GetPixelIndex(x, int64_t(after.GetHeight()) - 1 - y);
        },
        count);
}

TextOptions RedText(const QString& text, int size) {
    TextOptions o;
    o.text = text.toStdString();
    o.size = size;
    o.textColor = 0x000000FF;
    return o;
}
