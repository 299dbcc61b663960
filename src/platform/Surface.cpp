// SPDX-License-Identifier: MIT
#include "platform/Surface.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPen>
#include <QPolygon>
#include <QTransform>
#include <algorithm>
#include <cmath>

#include "platform/Fonts.h"
#include "platform/PrefixText.h"
#include "platform/QtGeometry.h"
#include "platform/RaisedEdge.h"

namespace {

void PutPixelRaw(QImage& image, const Rect& clip, int x, int y, QRgb rgb) {
    if (!clip.Contains(x, y)) return;
    reinterpret_cast<QRgb*>(image.scanLine(y))[x] = rgb;
}

// Qt's raster engine keeps an image of every glyph it draws, made at the size
// and turn it is drawn at. Above this many screen pixels it fills a face's
// glyphs from their outlines instead, but a face without outlines (the box
// drawn for a character that no installed face has, a bitmap face) it still
// caches at any size: a letter as tall as a photo, turned, then asks for
// gigabytes. Text larger than this is therefore filled from its outlines
// here, as Qt fills an outline face's: those glyphs come out pixel for pixel
// as before. Underline and strike-out become the outline's bars, which may
// lie up to half their thickness from the painter's lines, and a character
// no face has shows as a solid block instead of a hairline box.
constexpr qreal kMaxCachedGlyphPixels = 64;

bool GlyphsTooLargeToCache(const QFont& font, const QTransform& toDevice) {
    const qreal stretch = font.stretch() > 100 ? font.stretch() / 100.0 : 1.0;
    return font.pixelSize() * stretch * std::sqrt(std::abs(toDevice.determinant())) > kMaxCachedGlyphPixels;
}

// Glyphs with no outlines to fill, the pictures of a colour emoji face, are
// drawn at this size at most into an image of their own and enlarged from
// there, as Qt itself enlarges such a face's pictures from the sizes it has.
constexpr int kMaxPictureGlyphPixels = 128;

// Draws the line's picture glyphs, turned and scaled as the painter says,
// with the line's baseline at `ascent` below the painter's origin. A pen
// without colour draws nothing of the other glyphs, while picture glyphs
// bring their own colours, so an image that stays empty means there are
// none and nothing is drawn.
void DrawPictureGlyphs(QPainter& p, const QFont& font, const QString& line, qreal ascent, bool antialias) {
    QFont small = font;
    small.setPixelSize(std::min(font.pixelSize(), kMaxPictureGlyphPixels));
    const qreal scale = qreal(font.pixelSize()) / small.pixelSize();
    const QFontMetricsF fm(small);
    // Room for glyphs that reach past their advance or their cell.
    const int margin = small.pixelSize();
    QImage glyphs(int(std::ceil(fm.horizontalAdvance(line))) + 2 * margin, int(std::ceil(fm.height())) + 2 * margin,
                  QImage::Format_ARGB32_Premultiplied);
    if (glyphs.isNull()) return;
    glyphs.fill(Qt::transparent);
    QPainter g(&glyphs);
    g.setRenderHint(QPainter::TextAntialiasing, antialias);
    g.setFont(small);
    g.setPen(QColor(0, 0, 0, 0));
    g.drawText(QPointF(margin, margin + fm.ascent()), line);
    g.end();
    bool any = false;
    for (int y = 0; y < glyphs.height() && !any; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(glyphs.constScanLine(y));
        any = std::any_of(row, row + glyphs.width(), [](QRgb c) { return qAlpha(c) != 0; });
    }
    if (!any) return;
    p.save();
    p.translate(0, ascent);
    p.scale(scale, scale);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(QPointF(-margin, -margin - fm.ascent()), glyphs);
    p.restore();
}

}  // namespace

Surface::Surface(int width, int height, qreal devicePixelRatio) {
    m_ratio = devicePixelRatio >= 1.0 ? devicePixelRatio : 1.0;
    // Rounded up: the window's last pixel may be a part of a screen pixel.
    const int64_t dw = static_cast<int64_t>(std::ceil(width * m_ratio));
    const int64_t dh = static_cast<int64_t>(std::ceil(height * m_ratio));
    if (width > 0 && height > 0 && dw * dh <= int64_t(1) << 28) {
        m_image = QImage(int(dw), int(dh), QImage::Format_RGB32);
        if (!m_image.isNull()) {
            m_image.fill(QColor(0, 0, 0));
            // 96 dpi, so that point sizes mean what they mean on the screen.
            m_image.setDotsPerMeterX(3780);
            m_image.setDotsPerMeterY(3780);
            m_image.setDevicePixelRatio(m_ratio);
            m_width = width;
            m_height = height;
        }
    }
    m_clip = Bounds();
    m_font = DefaultLogFont();
}

Surface::~Surface() { EndPainting(); }

const QImage& Surface::Image() {
    EndPainting();
    return m_image;
}

QPainter& Surface::Painter() {
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>();
        if (IsValid()) {
            m_painter->begin(&m_image);
            m_painter->setRenderHint(QPainter::Antialiasing, false);
            m_painter->setRenderHint(QPainter::TextAntialiasing, m_textAntialias);
            if (m_clip != Bounds()) m_painter->setClipRect(ToQRect(m_clip));
        }
    }
    return *m_painter;
}

void Surface::EndPainting() {
    if (m_painter) {
        if (m_painter->isActive()) m_painter->end();
        m_painter.reset();
    }
}

QPoint Surface::DevicePixel(int x, int y) const {
    const int dx = static_cast<int>(std::floor((x + 0.5) * m_ratio));
    const int dy = static_cast<int>(std::floor((y + 0.5) * m_ratio));
    return QPoint(std::min(dx, m_image.width() - 1), std::min(dy, m_image.height() - 1));
}

void Surface::PlotPixel(int x, int y, QRgb rgb) {
    if (!Scaled()) {
        EndPainting();
        PutPixelRaw(m_image, m_clip, x, y, rgb);
        return;
    }
    if (m_clip.Contains(x, y)) Painter().fillRect(QRect(x, y, 1, 1), QColor(rgb));
}

// ---- DrawDevice --------------------------------------------------------------

Rect Surface::ClipBox() const { return m_clip; }

void Surface::ReadPixels(const Rect& area, uint8_t* bgr) const {
    const Rect a = area.Intersected(Bounds());
    if (a.IsEmpty() || a != area) {
        // Parts outside the surface read as black.
        std::fill(bgr, bgr + size_t(area.Width()) * std::max(0, area.Height()) * 3, uint8_t(0));
        if (a.IsEmpty()) return;
    }
    const_cast<Surface*>(this)->EndPainting();
    for (int y = a.top; y < a.bottom; ++y) {
        const int dy = Scaled() ? DevicePixel(0, y).y() : y;
        const QRgb* row = reinterpret_cast<const QRgb*>(m_image.constScanLine(dy));
        uint8_t* out = bgr + (size_t(y - area.top) * area.Width() + (a.left - area.left)) * 3;
        for (int x = a.left; x < a.right; ++x, out += 3) {
            const QRgb c = row[Scaled() ? DevicePixel(x, 0).x() : x];
            out[0] = uint8_t(qBlue(c));
            out[1] = uint8_t(qGreen(c));
            out[2] = uint8_t(qRed(c));
        }
    }
}

void Surface::PutPixels(const Rect& area, const uint8_t* bgr) {
    const Rect a = area.Intersected(m_clip);
    if (a.IsEmpty()) return;
    if (Scaled()) {
        // Enlarged by nearest pixel: what the frame shows is what is
        // exported, each pixel a sharp block.
        QImage pixels(a.Width(), a.Height(), QImage::Format_RGB32);
        for (int y = a.top; y < a.bottom; ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(pixels.scanLine(y - a.top));
            const uint8_t* in = bgr + (size_t(y - area.top) * area.Width() + (a.left - area.left)) * 3;
            for (int x = a.left; x < a.right; ++x, in += 3) row[x - a.left] = qRgb(in[2], in[1], in[0]);
        }
        QPainter& p = Painter();
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.drawImage(ToQRect(a), pixels);
        return;
    }
    EndPainting();
    for (int y = a.top; y < a.bottom; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(m_image.scanLine(y));
        const uint8_t* in = bgr + (size_t(y - area.top) * area.Width() + (a.left - area.left)) * 3;
        for (int x = a.left; x < a.right; ++x, in += 3) row[x] = qRgb(in[2], in[1], in[0]);
    }
}

// ---- clipping ----------------------------------------------------------------

void Surface::IntersectClipRect(const Rect& r) {
    m_clip = m_clip.Intersected(r);
    if (m_painter && m_painter->isActive()) m_painter->setClipRect(ToQRect(m_clip));
}

void Surface::ResetClip() {
    m_clip = Bounds();
    if (m_painter && m_painter->isActive()) m_painter->setClipping(false);
}

// ---- fills and lines -----------------------------------------------------------

void Surface::FillSolidRect(const Rect& r, const QColor& c) {
    if (!IsValid() || r.IsEmpty()) return;
    Painter().fillRect(ToQRect(r), c);
}

void Surface::FillRegion(const QRegion& region, const QColor& c) {
    if (!IsValid()) return;
    QPainter& p = Painter();
    for (const QRect& r : region) p.fillRect(r, c);
}

void Surface::FillPolygon(const QPolygon& polygon, const QColor& c) {
    if (!IsValid()) return;
    // The platform fills a polygon region: the pixels whose centres lie
    // inside it, without an outline.
    FillRegion(QRegion(polygon, Qt::OddEvenFill), c);
}

void Surface::DrawLine(Point from, Point to, const QColor& c) {
    if (!IsValid()) return;
    if (!Scaled()) EndPainting();
    const QRgb rgb = c.rgb();
    int x = from.x, y = from.y;
    const int dx = std::abs(to.x - x), dy = -std::abs(to.y - y);
    const int sx = x < to.x ? 1 : -1, sy = y < to.y ? 1 : -1;
    int err = dx + dy;
    while (x != to.x || y != to.y) {
        PlotPixel(x, y, rgb);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void Surface::FrameRect(const Rect& r, const QColor& c) {
    if (r.IsEmpty()) return;
    FillSolidRect(Rect(r.left, r.top, r.right, r.top + 1), c);
    FillSolidRect(Rect(r.left, r.bottom - 1, r.right, r.bottom), c);
    FillSolidRect(Rect(r.left, r.top, r.left + 1, r.bottom), c);
    FillSolidRect(Rect(r.right - 1, r.top, r.right, r.bottom), c);
}

void Surface::DrawRaisedInnerEdge(const Rect& r) {
    if (r.IsEmpty() || !IsValid()) return;
    PaintRaisedInnerEdge(Painter(), ToQRect(r));
}

// ---- pixels ------------------------------------------------------------------

uint32_t Surface::GetPixel(int x, int y) {
    if (!IsValid() || !Bounds().Contains(x, y)) return 0xFFFFFFFFu;
    EndPainting();
    return QColorToColorRef(QColor(m_image.pixel(Scaled() ? DevicePixel(x, y) : QPoint(x, y))));
}

void Surface::SetPixel(int x, int y, const QColor& c) {
    if (!IsValid()) return;
    PlotPixel(x, y, c.rgb());
}

void Surface::DrawImage(int x, int y, const QImage& image) {
    if (!IsValid() || image.isNull()) return;
    QPainter& p = Painter();
    // Drawn pictures of the skin (icons, caption pictures) are enlarged
    // smoothly on a scaled display.
    p.setRenderHint(QPainter::SmoothPixmapTransform, Scaled());
    p.drawImage(QPoint(x, y), image);
}

void Surface::DrawImage(int x, int y, const QImage& image, const Rect& source) {
    if (!IsValid() || image.isNull() || source.IsEmpty()) return;
    if (!Scaled()) {
        Painter().drawImage(QPoint(x, y), image, ToQRect(source));
        return;
    }
    // The part copied out first, so that smoothing never reaches in from
    // beyond its edges.
    const QRect part = ToQRect(source).intersected(image.rect());
    if (!part.isEmpty()) DrawImage(x + part.left() - source.left, y + part.top() - source.top, image.copy(part));
}

void Surface::DrawDevicePixels(const Rect& area, const QImage& image) {
    if (!IsValid() || image.isNull() || area.IsEmpty()) return;
    QPainter& p = Painter();
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(QRectF(ToQRect(area)), image, QRectF(image.rect()));
}

// ---- text --------------------------------------------------------------------

LogFont Surface::SelectFont(const LogFont& lf) {
    LogFont old = m_font;
    m_font = lf;
    return old;
}

QColor Surface::SetTextColor(const QColor& c) {
    QColor old = m_textColor;
    m_textColor = c;
    return old;
}

QColor Surface::SetBkColor(const QColor& c) {
    QColor old = m_bkColor;
    m_bkColor = c;
    return old;
}

BkMode Surface::SetBkMode(BkMode mode) {
    BkMode old = m_bkMode;
    m_bkMode = mode;
    return old;
}

int Surface::LineHeight() { return QFontMetrics(MakeFont(m_font)).height(); }

QSize Surface::GetTextExtent(const QString& text) {
    QFontMetrics fm(MakeFont(m_font));
    return QSize(fm.horizontalAdvance(text), fm.height());
}

void Surface::TextOut(int x, int y, const QString& text) {
    DrawText(text, Rect(x, y, x, y), DT_SINGLELINE | DT_NOCLIP);
}

int Surface::DrawText(const QString& text, Rect& box, unsigned flags) {
    const QFont font = MakeFont(m_font);
    const QFontMetrics fm(font);
    const int lineH = fm.height();

    QStringList lines;
    if (flags & DT_SINGLELINE) {
        QString one = text;
        one.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        lines << one;
    } else {
        lines = text.split(QLatin1Char('\n'));
        for (QString& l : lines)
            if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
    }
    if (flags & DT_END_ELLIPSIS)
        for (QString& l : lines)
            if (fm.horizontalAdvance(l) > box.Width()) l = fm.elidedText(l, Qt::ElideRight, std::max(0, box.Width()));

    const int total = lineH * int(lines.size());
    if (flags & DT_CALCRECT) {
        int w = 0;
        for (const QString& l : lines) w = std::max(w, fm.horizontalAdvance(l));
        box.right = box.left + w;
        box.bottom = box.top + total;
        return total;
    }
    if (!IsValid()) return total;

    QPainter& p = Painter();
    p.save();
    p.setFont(font);
    p.setPen(m_textColor);
    if (!(flags & DT_NOCLIP) && !m_pathOpen) p.setClipRect(ToQRect(box), Qt::IntersectClip);
    const double angle = m_font.escapement / 10.0;

    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        const int w = fm.horizontalAdvance(line);
        int x = box.left;
        if (flags & DT_CENTER)
            x = box.left + (box.Width() - w) / 2;
        else if (flags & DT_RIGHT)
            x = box.right - w;
        int y = box.top + i * lineH;
        if (flags & DT_SINGLELINE) {
            if (flags & DT_VCENTER)
                y = box.top + (box.Height() - lineH) / 2;
            else if (flags & DT_BOTTOM)
                y = box.bottom - lineH;
        }
        // Each line turns about its own start point; the lines still step
        // straight down, as the platform's multi-line text does.
        QTransform t;
        t.translate(x, y);
        if (angle != 0) t.rotate(-angle);
        if (m_pathOpen) {
            QPainterPath linePath;
            linePath.addText(QPointF(0, fm.ascent()), font, line);
            m_path.addPath(t.map(linePath));
            continue;
        }
        p.save();
        p.setTransform(t, true);
        if (m_bkMode == BkMode::Opaque) p.fillRect(QRect(0, 0, w, lineH), m_bkColor);
        if (GlyphsTooLargeToCache(font, p.deviceTransform())) {
            // The outlines as Qt fills them (underline and strike-out
            // included): overlapping contours filled once, smoothed as text.
            QPainterPath outline;
            outline.addText(QPointF(0, fm.ascent()), font, line);
            outline.setFillRule(Qt::WindingFill);
            p.setRenderHint(QPainter::Antialiasing, m_textAntialias);
            p.fillPath(outline, m_textColor);
            DrawPictureGlyphs(p, font, line, fm.ascent(), m_textAntialias);
        } else {
            p.drawText(QPointF(0, fm.ascent()), line);
        }
        p.restore();
    }
    p.restore();
    return total;
}

QSize Surface::GetPrefixTextExtent(const QString& text) { return GetTextExtent(StripPrefix(text)); }

void Surface::DrawPrefixText(int x, int y, const QString& text) {
    // The last mnemonic is the one underlined, as the platform's menus show it.
    std::vector<int> marks;
    const QString shown = StripPrefix(text, &marks);
    const int idx = marks.empty() ? -1 : marks.back();
    TextOut(x, y, shown);
    if (idx < 0 || !IsValid()) return;
    const QFont font = MakeFont(m_font);
    const QFontMetrics fm(font);
    const int x0 = x + fm.horizontalAdvance(shown.left(idx));
    const int w = fm.horizontalAdvance(shown.mid(idx, 1));
    const int uy = y + fm.ascent() + std::max(1, fm.underlinePos());
    FillSolidRect(Rect(x0, uy, x0 + w, uy + std::max(1, fm.lineWidth())), m_textColor);
}

// ---- paths -------------------------------------------------------------------

void Surface::BeginPath() {
    m_path = QPainterPath();
    m_path.setFillRule(Qt::OddEvenFill);
    m_pathOpen = true;
}

void Surface::EndPath() { m_pathOpen = false; }

QColor Surface::SelectPen(const QColor& c) {
    QColor old = m_pen;
    m_pen = c;
    return old;
}

QColor Surface::SelectBrush(const QColor& c) {
    QColor old = m_brush;
    m_brush = c;
    m_brushNull = false;
    return old;
}

void Surface::StrokePath() {
    if (IsValid() && !m_pathOpen) {
        QPainter& p = Painter();
        p.save();
        QPen pen(m_pen);
        pen.setCosmetic(true);
        pen.setWidth(1);
        p.strokePath(m_path, pen);
        p.restore();
    }
    m_path = QPainterPath();
}

void Surface::StrokeAndFillPath() {
    if (IsValid() && !m_pathOpen) {
        QPainter& p = Painter();
        p.save();
        if (!m_brushNull) p.fillPath(m_path, m_brush);
        QPen pen(m_pen);
        pen.setCosmetic(true);
        pen.setWidth(1);
        p.strokePath(m_path, pen);
        p.restore();
    }
    m_path = QPainterPath();
}
