// SPDX-License-Identifier: MIT
#include "text/TextLayer.h"

#include "text/TextFont.h"
#include "text/VerticalText.h"

// Swaps the surface's font, background mode, pen, brush and text colour for the text's own, draws,
// then puts the old ones back. Solid text is drawn directly, while outline text is first recorded
// as a path and then stroked.
void DrawTextLayer(Surface& surface, Point start, const TextOptions& options, int cellHeight) {
    // Returns before anything is selected, so there is nothing to put back.
    if (options.text.empty()) return;
    const QString typed = QString::fromStdString(options.text);
    const QString text = options.vertical ? MakeVerticalText(typed) : typed;

    const LogFont oldFont = surface.SelectFont(BuildTextFont(options, cellHeight));
    const BkMode oldMode = surface.SetBkMode(BkMode::Transparent);
    const QColor oldPen = surface.SelectPen(ColorRefToQColor(options.textColor));
    const QColor oldBrush = surface.SelectBrush(ColorRefToQColor(options.fillColor));
    const QColor oldText = surface.SetTextColor(ColorRefToQColor(options.textColor));

    // The text is left and top aligned and never wrapped, so only the box's
    // corner matters.
    const Rect box(start.x, start.y, start.x, start.y);
    if (options.outline) {
        surface.BeginPath();
        surface.DrawText(text, box, DT_NOCLIP);
        surface.EndPath();
        if (options.Filled())
            surface.StrokeAndFillPath();
        else
            surface.StrokePath();
    } else {
        surface.DrawText(text, box, DT_NOCLIP);
    }

    // Each earlier call returned the value it replaced; a return added above this point would
    // leave the caller's surface with the text's settings.
    surface.SetTextColor(oldText);
    surface.SelectBrush(oldBrush);
    surface.SelectPen(oldPen);
    surface.SetBkMode(oldMode);
    surface.SelectFont(oldFont);
}
