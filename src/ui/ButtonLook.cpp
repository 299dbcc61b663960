// SPDX-License-Identifier: MIT
#include "ui/ButtonLook.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextCharFormat>
#include <QTextLayout>

namespace skin {
namespace {

// Paints a push button from constant colour sets, one of which is picked by look and state.
// PaintButton gets its set from ColoursFor, fills the whole rectangle, lays the bevel over the
// fill and draws the caption last. RenderButton takes the same path into a new image, and
// ButtonTextColour reads just the caption colour. Nothing is kept between calls, so the result
// depends on the arguments alone.
struct BevelColours {
    QRgb text, fill, top0, top1, top2, bottom1, bottom0, left;
};

// Rows are listed in drawing order: top 0, 1, 2, bottom H-2, H-1, left column.
constexpr BevelColours kGreyNormal = {qRgb(210, 210, 210), qRgb(65, 65, 65), qRgb(143, 143, 143), qRgb(111, 111, 111),
                                      qRgb(95, 95, 95),    qRgb(55, 55, 55), qRgb(39, 39, 39),    qRgb(54, 54, 54)};
constexpr BevelColours kGreyPressed = {qRgb(210, 210, 210), qRgb(111, 111, 111), qRgb(0, 0, 0),       qRgb(39, 39, 39),
                                       qRgb(70, 70, 70),    qRgb(120, 120, 120), qRgb(135, 135, 135), qRgb(54, 54, 54)};
constexpr BevelColours kDisabled = {qRgb(77, 77, 77), qRgb(58, 58, 58), qRgb(64, 64, 64), qRgb(68, 68, 68),
                                    qRgb(57, 57, 57), qRgb(46, 46, 46), qRgb(46, 46, 46), qRgb(56, 56, 56)};
constexpr BevelColours kBlueNormal = {qRgb(240, 240, 240), qRgb(41, 58, 78), qRgb(83, 93, 105), qRgb(57, 72, 91),
                                      qRgb(51, 68, 88),    qRgb(38, 53, 76), qRgb(13, 19, 45),  qRgb(38, 50, 74)};
constexpr BevelColours kBluePressed = {qRgb(240, 240, 240), qRgb(56, 73, 89), qRgb(21, 21, 19), qRgb(32, 37, 43),
                                       qRgb(56, 73, 89),    qRgb(90, 93, 98), qRgb(83, 79, 76), qRgb(38, 50, 74)};

// Disabled is tested before the look, so both looks share kDisabled; a pressed or normal state
// then picks within the look.
const BevelColours& ColoursFor(ButtonLook look, ButtonState state) {
    if (state == ButtonState::Disabled) return kDisabled;
    if (look == ButtonLook::Blue) return state == ButtonState::Pressed ? kBluePressed : kBlueNormal;
    return state == ButtonState::Pressed ? kGreyPressed : kGreyNormal;
}

// One-pixel line over the inclusive range, as the platform's solid pen draws it.
void Row(QPainter& p, int y, int x0, int x1, QRgb c) {
    // Both ends are included, hence the + 1: x 1 to 73 is 73 pixels. On a very narrow button the
    // range is empty and nothing is drawn.
    if (x1 >= x0) p.fillRect(QRect(x0, y, x1 - x0 + 1, 1), QColor(c));
}
void Column(QPainter& p, int x, int y0, int y1, QRgb c) {
    if (y1 >= y0) p.fillRect(QRect(x, y0, 1, y1 - y0 + 1), QColor(c));
}

}  // namespace

QColor ButtonTextColour(ButtonLook look, ButtonState state) { return QColor(ColoursFor(look, state).text); }

void PaintButton(QPainter& p, ButtonLook look, ButtonState state, QSize size, const QString& text, const QFont& font) {
    const int w = size.width();
    const int h = size.height();
    const BevelColours& c = ColoursFor(look, state);
    // The blue look's enabled bevel starts its top rows at x 0 and its left
    // column at row 2; disabled it is the grey geometry.
    const bool blueGeometry = look == ButtonLook::Blue && state != ButtonState::Disabled;

    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRect(0, 0, w, h), QColor(c.fill));
    // The rows stop at w - 2, so the rightmost column keeps the fill colour. In the grey geometry
    // they start at x 1 and leave column 0 to the left edge.
    Row(p, 0, blueGeometry ? 0 : 1, w - 2, c.top0);
    Row(p, 1, blueGeometry ? 0 : 1, w - 2, c.top1);
    Row(p, 2, 1, w - 2, c.top2);
    Row(p, h - 2, 1, w - 2, c.bottom1);
    Row(p, h - 1, 1, w - 2, c.bottom0);
    // The blue column starts below the two rows that already own x 0, or it would overwrite their
    // first pixels. With h = 23 it covers rows 2 to 21, while the grey one covers rows 0 to 20.
    if (blueGeometry)
        Column(p, 0, 2, h - 2, c.left);
    else
        Column(p, 0, 0, h - 3, c.left);

    if (!text.isEmpty()) {
        // The caption is measured as stored, prefix marks included, and the
        // halves truncate separately, as the platform's integer arithmetic did.
        QFontMetrics fm(font);
        const int cx = fm.horizontalAdvance(text);
        const int cy = fm.height();
        // Halving separately can differ by a pixel from halving the difference: w = 74 and cx = 21
        // give 37 - 10 = 27, where (74 - 21) / 2 is 26. A caption wider than the button gives a
        // negative x and overhangs on both sides.
        const int x = w / 2 - cx / 2;
        const int y = h / 2 - cy / 2;

        std::vector<int> marks;
        // The marks are positions in the stripped text, so they serve directly as the starts of
        // the one-character underline ranges below.
        const QString shown = StripPrefix(text, &marks);
        QTextLayout layout(shown, font);
        QList<QTextLayout::FormatRange> formats;
        for (int index : marks) {
            QTextLayout::FormatRange r;
            r.start = index;
            r.length = 1;
            r.format.setFontUnderline(true);
            formats.append(r);
        }
        layout.setFormats(formats);
        QTextOption option;
        // Just one line is created below, so a wrapped caption would lose everything after its
        // first line.
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        if (line.isValid()) line.setPosition(QPointF(0, 0));
        layout.endLayout();
        // The formats set an underline but no colour, so the caption takes the painter's pen. The
        // font comes from the layout, not the painter.
        p.setPen(QColor(c.text));
        layout.draw(&p, QPointF(x, y));
    }
    p.restore();
}

QImage RenderButton(ButtonLook look, ButtonState state, QSize size, const QString& text, const QFont& font) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    PaintButton(p, look, state, size, text, font);
    p.end();
    return image;
}

}  // namespace skin
