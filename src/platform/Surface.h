// SPDX-License-Identifier: MIT
// Surface: an off-screen true-colour drawing surface (a QImage of a given
// size, black at the start) with the drawing operations the program takes
// from its platform, and the picture library's DrawDevice on top, so that
// CPicture::Draw paints straight into it. A paint handler draws its whole
// client area into one Surface and copies it to the window in one go
// (PaintDC::BitBlt, TemplateDialog.h).
//
// Colours are QColor; ColorRefToQColor converts the platform's 0x00BBGGRR
// values. Rectangles are Rect: right and bottom excluded.
//
// On a scaled display (a device pixel ratio above 1) every coordinate stays
// in the window's own pixels while the surface holds the screen's: fills,
// lines and text are drawn at the screen's resolution, so they stay sharp,
// and a picture pixel (PutPixels, SetPixel) becomes a solid block of screen
// pixels, never a blend of its neighbours.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QSize>
#include <QString>
#include <memory>

#include "image/DrawDevice.h"
#include "image/Geometry.h"
#include "platform/ColorRef.h"
#include "platform/Fonts.h"

// Text format flags of DrawText, with the platform's values.
enum DrawTextFlag : unsigned {
    DT_LEFT = 0x0000,
    DT_TOP = 0x0000,
    DT_CENTER = 0x0001,
    DT_RIGHT = 0x0002,
    DT_VCENTER = 0x0004,
    DT_BOTTOM = 0x0008,
    DT_WORDBREAK = 0x0010,
    DT_SINGLELINE = 0x0020,
    DT_NOCLIP = 0x0100,
    DT_CALCRECT = 0x0400,
    DT_NOPREFIX = 0x0800,
    DT_END_ELLIPSIS = 0x8000,
};

enum class BkMode { Transparent, Opaque };

class Surface : public DrawDevice {
public:
    // A width x height surface, all black, of devicePixelRatio screen pixels
    // per pixel (PaintDC::DevicePixelRatio for a window's). Sizes <= 0 (or too
    // large to allocate) give an invalid surface on which every operation
    // does nothing.
    Surface(int width, int height, qreal devicePixelRatio = 1.0);
    ~Surface() override;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    bool IsValid() const { return !m_image.isNull(); }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    Rect Bounds() const { return Rect(0, 0, Width(), Height()); }
    qreal DevicePixelRatio() const { return m_ratio; }
    // The finished picture (ends any drawing in progress), in screen pixels
    // and carrying the device pixel ratio.
    const QImage& Image();

    // ---- DrawDevice -------------------------------------------------------
    Rect ClipBox() const override;
    void ReadPixels(const Rect& area, uint8_t* bgr) const override;
    void PutPixels(const Rect& area, const uint8_t* bgr) override;

    // ---- clipping ---------------------------------------------------------
    // Narrows the clipping box to its intersection with `r`; ResetClip
    // restores the whole surface.
    void IntersectClipRect(const Rect& r);
    void ResetClip();

    // ---- fills and lines --------------------------------------------------
    void FillSolidRect(const Rect& r, const QColor& c);
    void FillRegion(const QRegion& region, const QColor& c);
    void FillPolygon(const QPolygon& polygon, const QColor& c);
    // A one-pixel line from `from` to `to`, the end point not drawn (the
    // platform's MoveTo/LineTo).
    void DrawLine(Point from, Point to, const QColor& c);
    // A one-pixel outline on the inner edge of r: row top, row bottom - 1,
    // column left, column right - 1.
    void FrameRect(const Rect& r, const QColor& c);
    // Raised inner edge: white (255,255,255) along the top and left, grey
    // (128,128,128) along the bottom and right, which win at the corners
    // they share with the white lines.
    void DrawRaisedInnerEdge(const Rect& r);

    // ---- pixels -----------------------------------------------------------
    uint32_t GetPixel(int x, int y);  // 0x00BBGGRR; 0xFFFFFFFF outside
    void SetPixel(int x, int y, const QColor& c);
    // An image (icon, caption picture) at (x, y), at its size or the part
    // `source` of it.
    void DrawImage(int x, int y, const QImage& image);
    void DrawImage(int x, int y, const QImage& image, const Rect& source);
    // A picture of the display's own pixels (its device pixel ratio set)
    // filling `area`: one image pixel per screen pixel where the ratio
    // makes `area` exactly the image's size on the screen, smoothly scaled
    // otherwise.
    void DrawDevicePixels(const Rect& area, const QImage& image);

    // ---- text -------------------------------------------------------------
    // Each returns the previous value, so that a handler can put it back.
    LogFont SelectFont(const LogFont& lf);
    const LogFont& CurrentFont() const { return m_font; }
    QColor SetTextColor(const QColor& c);
    QColor SetBkColor(const QColor& c);
    BkMode SetBkMode(BkMode mode);

    // Text in a box with DrawTextFlag flags. Without DT_SINGLELINE the text
    // breaks at every line feed (no word wrapping); each line starts one cell
    // height below the previous one at the box's left edge and, with an
    // escapement, is rotated about its own start point. Without DT_NOCLIP the
    // text is clipped to the box. With a path open (BeginPath) the glyph
    // outlines go into the path instead of being drawn. Glyphs larger than
    // 64 screen pixels are filled from their outlines rather than drawn
    // through Qt's glyph cache (glyphs without outlines, such as a colour
    // emoji face's pictures, are drawn at 128 pixels at most and enlarged),
    // so that a huge or turned text costs no more memory than its surface.
    // With DT_CALCRECT nothing is drawn and `box` receives the extent.
    // Returns the height of the text.
    int DrawText(const QString& text, Rect& box, unsigned flags);
    int DrawText(const QString& text, const Rect& box, unsigned flags) {
        Rect r = box;
        return DrawText(text, r, flags);
    }
    // Single-line text with its cell's top-left corner at (x, y).
    void TextOut(int x, int y, const QString& text);
    // Size of a single-line text in the current font (no rotation).
    QSize GetTextExtent(const QString& text);
    // Height of one line (the cell height) of the current font.
    int LineHeight();
    // Prefix text: "&x" shows x underlined, "&&" shows "&", a lone trailing
    // "&" is dropped. Drawn with its cell's top-left at (x, y).
    void DrawPrefixText(int x, int y, const QString& text);
    // The extent of a prefix text as shown (StripPrefix, PrefixText.h).
    QSize GetPrefixTextExtent(const QString& text);

    // ---- paths ------------------------------------------------------------
    void BeginPath();
    void EndPath();
    bool PathOpen() const { return m_pathOpen; }
    const QPainterPath& Path() const { return m_path; }
    // Pen and brush used by the path operations: a solid 1-pixel pen, a
    // solid brush (or none).
    QColor SelectPen(const QColor& c);
    QColor SelectBrush(const QColor& c);
    void SelectNullBrush() { m_brushNull = true; }
    // Strokes the closed path with the pen; StrokeAndFillPath fills its
    // inside with the brush first. Both discard the path.
    void StrokePath();
    void StrokeAndFillPath();

    // Text antialiasing (on by default); fills and lines are never smoothed.
    void SetTextAntialiasing(bool on) { m_textAntialias = on; }

    // Direct access for drawing the platform layer does not wrap; the state
    // (clip) is applied. End with EndPainting() before touching pixels.
    QPainter& Painter();
    void EndPainting();

private:
    bool Scaled() const { return m_ratio != 1.0; }
    // The screen pixel that stands for pixel (x, y): the one under its centre.
    QPoint DevicePixel(int x, int y) const;
    void PlotPixel(int x, int y, QRgb rgb);

    int m_width = 0;
    int m_height = 0;
    qreal m_ratio = 1.0;
    QImage m_image;
    std::unique_ptr<QPainter> m_painter;
    Rect m_clip;
    LogFont m_font;
    QColor m_textColor{0, 0, 0};
    QColor m_bkColor{255, 255, 255};
    BkMode m_bkMode = BkMode::Opaque;
    QColor m_pen{0, 0, 0};
    QColor m_brush{255, 255, 255};
    bool m_brushNull = false;
    bool m_pathOpen = false;
    bool m_textAntialias = true;
    QPainterPath m_path;
};
