// SPDX-License-Identifier: MIT
#include "text/TextRendering.h"

#include <QImage>
#include <climits>
#include <cmath>
#include <utility>

#include "image/TrueColour.h"
#include "platform/Surface.h"
#include "text/TextFont.h"
#include "text/TextLayer.h"

float TextScale(int cropHeight, int previewHeight) {
    return static_cast<float>(static_cast<double>(cropHeight) / static_cast<double>(previewHeight));
}

int ScaleToPicture(int v, float s) {
    const double scaled = std::trunc(static_cast<double>(v) * static_cast<double>(s));
    if (!(scaled > INT_MIN)) return INT_MIN;  // also NaN
    if (scaled > INT_MAX) return INT_MAX;
    return static_cast<int>(scaled);
}

void RenderText(CPicture& picture, const Rect& crop, Point textOffset, int previewHeight, const TextOptions& options) {
    const int cw = crop.Width();
    const int ch = crop.Height();
    if (cw <= 0 || ch <= 0 || previewHeight <= 0 || !picture.IsValid()) return;
    const float s = TextScale(ch, previewHeight);

    Surface surface(cw, ch);
    if (!surface.IsValid()) return;
    picture.Draw(&surface, -crop.left, -crop.top);
    const QImage before = surface.Image().copy();

    DrawTextLayer(surface, Point(ScaleToPicture(textOffset.x, s), ScaleToPicture(textOffset.y, s)), options,
                  ScaleToPicture(TextCellHeight(options.size), s));

    const QImage& after = surface.Image();
    // A palette (a black-and-white picture's greys) cannot hold the text's
    // colours: the picture becomes true colour for the text, as the preview
    // showed it. A text that changed nothing leaves the palette alone.
    if (picture.GetBpp() < 24 && after != before) {
        CPicture trueColour;
        if (TrueColourCopy(picture, trueColour)) picture = std::move(trueColour);
    }
    const int64_t height = picture.GetHeight();
    for (int r = 0; r < ch; ++r) {
        const int64_t y = height - 1 - (int64_t(crop.top) + r);  // picture rows count from the bottom
        if (y < 0 || y >= height) continue;
        const QRgb* was = reinterpret_cast<const QRgb*>(before.constScanLine(r));
        const QRgb* now = reinterpret_cast<const QRgb*>(after.constScanLine(r));
        for (int x = 0; x < cw; ++x)
            if (now[x] != was[x]) picture.SetPixelColor(int64_t(crop.left) + x, y, QColorToColorRef(QColor(now[x])));
    }
}
