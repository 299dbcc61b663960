// SPDX-License-Identifier: MIT
#include "text/TextPreview.h"

#include <QRegion>
#include <algorithm>
#include <cstdlib>

#include "platform/ColorRef.h"
#include "platform/QtGeometry.h"
#include "text/TextFont.h"
#include "text/TextLayer.h"
#include "text/TextRendering.h"

void PaintTextPreview(Surface& client, const CPicture* framed, const Rect& preview, Point textAt,
                      const TextOptions& options) {
    if (!client.IsValid()) return;
    client.FillSolidRect(client.Bounds(), TextPreviewBackground());
    if (framed && framed->IsValid()) framed->Draw(&client, preview);
    // The outline text is not cut at its box either: with an angle its glyphs
    // rise above the box's corner, and the picture gets them all (the mask
    // below is what bounds the preview).
    DrawTextLayer(client, textAt, options, TextCellHeight(options.size));
    const QRegion mask = QRegion(ToQRect(client.Bounds())).xored(QRegion(ToQRect(preview)));
    client.FillRegion(mask, TextPreviewBackground());
}

namespace {

// How far a colour lies from the preview's grey: the largest channel
// difference.
int DistanceFromGrey(ColorRef c) {
    const QColor grey = TextPreviewBackground();
    return std::max({std::abs(static_cast<int>(c & 0xFF) - grey.red()),
                     std::abs(static_cast<int>((c >> 8) & 0xFF) - grey.green()),
                     std::abs(static_cast<int>((c >> 16) & 0xFF) - grey.blue())});
}

}  // namespace

bool TextShowsInPreview(int width, int height, Point textAt, const TextOptions& options) {
    if (QString::fromStdString(options.text).trimmed().isEmpty()) return true;
    Surface preview(width, height);
    if (!preview.IsValid()) return false;
    PaintTextPreview(preview, nullptr, preview.Bounds(), textAt, options);
    // A pixel the letters cover at least half: the faint fringe that
    // smoothing leaves beside a glyph may vanish in the picture (a palette
    // picture takes the nearest entry).
    int wanted = DistanceFromGrey(options.textColor);
    if (options.Filled()) wanted = std::min(wanted, DistanceFromGrey(options.fillColor));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (2 * DistanceFromGrey(preview.GetPixel(x, y)) >= wanted) return true;
    return false;
}
