#include "text/TextPreview.h"

#include <QRegion>

#include "platform/QtGeometry.h"
#include "text/TextFont.h"
#include "text/TextLayer.h"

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
