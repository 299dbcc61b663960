// SPDX-License-Identifier: MIT
// The dark skin of both dialogs: a frameless top-level window whose caption
// and bands we paint ourselves, plus the colours every control is given.
//
// Window layout (window coordinates, y down):
//   top band    (0, 0)            W x (cyS + cyF)      caption: icon, title, cells, link
//   left band   (0, 0)            (cxF + 1) x H
//   right band  (W - cxF - 1, 0)  (cxF + 1) x H
//   bottom band (0, H - cyF - 1)  W x (cyF + 1)
// so the client area sits at (cxF + 1, cyS + cyF) and the window is
// (client + 2 * (cxF + 1)) x (client + cyS + cyF + cyF + 1): the editor's
// 732 x 512 client gives a 742 x 545 window with the client at (5, 28).
//
// All rectangles are QRect(left, top, width, height): QRect::contains()
// then includes left/top and excludes left + width / top + height, which is
// the platform's rectangle rule.
#pragma once

#include <QFont>
#include <QPalette>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include "platform/DialogTypes.h"

class QImage;
class QPainter;
class QWidget;

namespace skin {

// Frame metrics (sizing-frame width/height and caption-button height): the
// dialog base class's, which places the client area by them.
using ::kCxFrame;    // cxF
using ::kCyCaption;  // cyS
using ::kCyFrame;    // cyF

// Picture numbers of the caption cells (see CaptionPictures.h).
constexpr int kPicCloseHot = 250, kPicClose = 251;
constexpr int kPicAboutHot = 252, kPicAbout = 253;
constexpr int kPicMinimizeHot = 254, kPicMinimize = 255;

// The "我想赞助" link of the editor's caption.
QString SponsorText();

// Client rectangle inside a window of the given outer size, and back.
QRect ClientRectInWindow(QSize windowSize);   // (5, 28, W - 10, H - 33)
QSize WindowSizeForClient(QSize clientSize);  // client + (10, 33)

enum class CaptionCell { None, Close, Minimize, About, Sponsor };

// Which parts a caption has. The editor has all four; the About box only the
// close cell.
struct CaptionParts {
    bool minimize = false;
    bool about = false;
    bool sponsor = false;

    static CaptionParts Editor() { return {true, true, true}; }
    static CaptionParts CloseOnly() { return {}; }
};

// Where everything of the caption lies, in window coordinates. A part the
// caption does not have is an empty (null) QRect.
struct CaptionLayout {
    QRect icon;   // (cxF + 2, cyF + 2) 16 x 16
    QRect close;  // 19 x 19 cells, rows cyF + 4 .. cyF + 22
    QRect minimize;
    QRect about;
    QRect sponsor;  // the link's text box (unshifted), clear of cells and title
    QRect title;    // the title's box, (cxF + 22, cyF + 2) - (W - cxF, cyF + 32)
    QRect topBand;  // everything above the client area
};

// Computes the layout for a window of outer size `windowSize`. The title is
// needed to keep the link clear of it; if there is no room between the title
// and the cells, the link's rectangle is empty.
CaptionLayout LayoutCaption(QSize windowSize, const QString& title, CaptionParts parts);

// Cell under a window point (close, minimise, About, then the link); None for
// anywhere else, including the rest of the caption (which drags the window).
CaptionCell HitTestCaption(const CaptionLayout& layout, QPoint windowPoint);

// Everything the frame painter needs.
struct SkinFrameState {
    QSize windowSize;
    QString title;
    CaptionParts parts;
    CaptionCell hovered = CaptionCell::None;  // picture 250/252/254 instead of 251/253/255
    bool drawSponsor = true;                  // only used when parts.sponsor
};

// Paints the four bands (65,65,65), the window icon (16 x 16), the title in
// white with the fixed-pitch caption font, the cells with their normal or
// hover pictures, and (when the caption has it) the red link on the frame
// colour, shifted by (1, 1) while hovered. Leaves the client area untouched.
// Returns the layout it used.
CaptionLayout PaintSkinFrame(QPainter& painter, const SkinFrameState& state);

// Convenience: the whole window (client area left in the client colour 80,80,80)
// rendered into an RGB32 image, for tests and screenshots.
QImage RenderSkinFrame(const SkinFrameState& state);

// Fonts: the fixed-pitch title font (a monospaced face with Chinese glyphs)
// and the link's font. Both are sized by their cell height, as the platform
// sizes its fonts.
QFont CaptionTitleFont();
QFont SponsorLinkFont();

// A font of `family` whose QFontMetricsF::height() is `cellHeight` pixels
// (the largest pixel size not exceeding it).
QFont FontForCellHeight(const QString& family, int cellHeight);

// Control colours: text 210,210,210 with a transparent background over the
// 80,80,80 client. ControlPalette() sets the window, base and button roles to
// 80,80,80 and the text roles to 210,210,210 (disabled text grey).
QPalette ControlPalette(const QPalette& base = QPalette());

// Applies the control colours to `root` and every child widget that exists
// now (labels, radio buttons, check boxes, group boxes, line edits, list
// widgets, spin boxes); children created later inherit the palette from
// `root`. Owner-drawn buttons and combos ignore it and paint their own look.
void ApplyControlColours(QWidget* root);

}  // namespace skin
