// SPDX-License-Identifier: MIT
#include "ui/SkinPainter.h"

#include "platform/Fonts.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QWidget>
#include <cmath>

#include "ui/CaptionPictures.h"
#include "ui/SkinColours.h"

namespace skin {
namespace {

// Works out where the parts of the caption lie, paints the window frame from that, finds the cell
// under a point, and builds the skin's fonts and palettes. LayoutCaption is the one source of
// positions: PaintSkinFrame calls it, draws by its rectangles and returns them, so that a caller
// can hand the same ones to HitTestCaption. Nothing is remembered between calls; what varies, such
// as the hovered cell, arrives in SkinFrameState.
constexpr int kCell = 19;     // a caption cell is 19 x 19
constexpr int kLinkGap = 10;  // between the link and the first cell
constexpr int kTitleCellHeight = 16;
constexpr int kLinkCellHeight = 16;

// None and Sponsor have no picture and give 0; the link is drawn as text by PaintSkinFrame, which
// asks here for the three picture cells alone.
int PictureFor(CaptionCell cell, bool hot) {
    switch (cell) {
        case CaptionCell::Close: return hot ? kPicCloseHot : kPicClose;
        case CaptionCell::Minimize: return hot ? kPicMinimizeHot : kPicMinimize;
        case CaptionCell::About: return hot ? kPicAboutHot : kPicAbout;
        default: return 0;
    }
}

void DrawCell(QPainter& p, const QRect& cell, int picture) {
    // LayoutCaption leaves the rectangle null for a cell the caption lacks, so the callers need
    // not test for it.
    if (cell.isNull()) return;
    // The picture is copied as a 19 x 19 block from its top-left corner; the
    // three rows and columns past its 16 x 16 pixels are frame colour.
    p.fillRect(cell, FrameColour());
    p.drawImage(cell.topLeft(), CaptionPicture(picture));
}

}  // namespace

// LayoutCaption measures this string and PaintSkinFrame draws it, so both must take it from here
// or the link's box would not fit its text.
QString SponsorText() { return QCoreApplication::translate("Vexlor", "我想赞助"); }

QRect ClientRectInWindow(QSize windowSize) {
    const int left = kCxFrame + 1;
    const int top = kCyCaption + kCyFrame;
    // The right band is as wide as the left one, and the bottom band takes kCyFrame + 1 rows: a
    // 742 x 545 window leaves 742 - 2 * 5 = 732 by 545 - 28 - 5 = 512.
    return QRect(left, top, windowSize.width() - 2 * left, windowSize.height() - top - (kCyFrame + 1));
}

// Adds back exactly what ClientRectInWindow takes away; the two must change together.
QSize WindowSizeForClient(QSize clientSize) {
    return QSize(clientSize.width() + 2 * (kCxFrame + 1), clientSize.height() + kCyCaption + kCyFrame + kCyFrame + 1);
}

QFont FontForCellHeight(const QString& family, int cellHeight) {
    QFont font(family);
    font.setStyleStrategy(QFont::PreferDefault);
    // The size is worked out from this very font, so the family and strategy have to be set first.
    font.setPixelSize(PixelSizeForCellHeight(font, cellHeight));
    return font;
}

QFont CaptionTitleFont() {
    QFont font = FontForCellHeight(QStringLiteral("WenQuanYi Zen Hei Mono"), kTitleCellHeight);
    font.setFixedPitch(true);
    font.setStyleHint(QFont::Monospace);
    return font;
}

QFont SponsorLinkFont() { return FontForCellHeight(QStringLiteral("WenQuanYi Zen Hei"), kLinkCellHeight); }

CaptionLayout LayoutCaption(QSize windowSize, const QString& title, CaptionParts parts) {
    const int w = windowSize.width();
    CaptionLayout l;
    l.topBand = QRect(0, 0, w, kCyCaption + kCyFrame);
    l.icon = QRect(kCxFrame + 2, kCyFrame + 2, 16, 16);
    // Built from two corner points that both belong to the rectangle, hence the - 1 on the right
    // and 31 rather than 32 below.
    l.title = QRect(QPoint(kCxFrame + 22, kCyFrame + 2), QPoint(w - kCxFrame - 1, kCyFrame + 31));

    const int top = kCyFrame + 4;
    // The cells run leftwards from the right band in steps of 22, a cell plus a gap of 3. In a
    // window 742 wide they start at x = 719, 697 and 675.
    const int x0 = w - kCxFrame - kCell;
    l.close = QRect(x0, top, kCell, kCell);
    if (parts.minimize) l.minimize = QRect(x0 - 22, top, kCell, kCell);
    // The About cell keeps this place even when there is no minimise cell.
    if (parts.about) l.about = QRect(x0 - 44, top, kCell, kCell);

    if (parts.sponsor) {
        const QFont linkFont = SponsorLinkFont();
        QFontMetrics lm(linkFont);
        const int lw = lm.horizontalAdvance(SponsorText());
        const int lh = lm.height();
        // The link goes before the leftmost cell that exists. Null rectangles are passed over
        // because their left() of 0 would win the qMin.
        int firstCell = l.close.left();
        if (!l.minimize.isNull()) firstCell = qMin(firstCell, l.minimize.left());
        if (!l.about.isNull()) firstCell = qMin(firstCell, l.about.left());
        // Right-aligned before the cells, centred on the cell row; it lies in
        // the caption band, and one pixel of hover shift still fits.
        const QRect link(firstCell - kLinkGap - lw, top + (kCell - lh) / 2, lw, lh);
        const int titleEnd = l.title.left() + QFontMetrics(CaptionTitleFont()).horizontalAdvance(title);
        // If this fails the link stays null, which keeps it out of both painting and hit testing.
        // With lh = 16 the link fills rows 9 to 24, and its shifted bottom, 25, still lies above
        // the band's last row, 27.
        if (link.left() >= titleEnd + kLinkGap && link.top() >= 0 && link.bottom() + 1 < l.topBand.bottom())
            l.sponsor = link;
    }
    return l;
}

// A null rectangle contains no point, so a part the caption lacks is never hit.
CaptionCell HitTestCaption(const CaptionLayout& l, QPoint pt) {
    if (l.close.contains(pt)) return CaptionCell::Close;
    if (l.minimize.contains(pt)) return CaptionCell::Minimize;
    if (l.about.contains(pt)) return CaptionCell::About;
    if (l.sponsor.contains(pt)) return CaptionCell::Sponsor;
    return CaptionCell::None;
}

CaptionLayout PaintSkinFrame(QPainter& p, const SkinFrameState& s) {
    const CaptionLayout l = LayoutCaption(s.windowSize, s.title, s.parts);
    const int w = s.windowSize.width();
    const int h = s.windowSize.height();

    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // On a scaled display the caption pictures are enlarged smoothly; the
    // icon is drawn afresh at the screen's resolution.
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const QColor frame = FrameColour();
    // The bands overlap in the corners, which does no harm as they share one opaque colour.
    p.fillRect(QRect(0, 0, w, kCyCaption + kCyFrame), frame);
    p.fillRect(QRect(0, 0, kCxFrame + 1, h), frame);
    p.fillRect(QRect(0, h - kCyFrame - 1, w, kCyFrame + 1), frame);
    p.fillRect(QRect(w - kCxFrame - 1, 0, kCxFrame + 1, h), frame);

    // The icon gets enough device pixels, rounded up, and is then marked with the ratio so that it
    // still covers its 16 units: at 1.25 it is 20 pixels wide, and 20 / 1.25 = 16.
    QImage icon = AppIconImage(static_cast<int>(std::ceil(l.icon.width() * ratio)));
    icon.setDevicePixelRatio(ratio);
    p.drawImage(l.icon.topLeft(), icon);

    DrawCell(p, l.close, PictureFor(CaptionCell::Close, s.hovered == CaptionCell::Close));
    DrawCell(p, l.minimize, PictureFor(CaptionCell::Minimize, s.hovered == CaptionCell::Minimize));
    DrawCell(p, l.about, PictureFor(CaptionCell::About, s.hovered == CaptionCell::About));

    // Title: white on the band, top-left in its box and clipped to it.
    p.save();
    // The inner save and restore end this clip before the link is drawn.
    p.setClipRect(l.title);
    p.setFont(CaptionTitleFont());
    p.setPen(TitleTextColour());
    p.drawText(l.title, Qt::AlignLeft | Qt::AlignTop, s.title);
    p.restore();

    if (s.parts.sponsor && s.drawSponsor && !l.sponsor.isNull()) {
        QRect r = l.sponsor;
        // Only the drawing moves. The returned layout keeps the unshifted box, so the hit area
        // stays put under the pointer.
        if (s.hovered == CaptionCell::Sponsor) r.translate(1, 1);
        p.fillRect(r, frame);  // opaque text background in the frame colour
        p.setFont(SponsorLinkFont());
        p.setPen(SponsorLinkColour());
        p.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, SponsorText());
    }
    p.restore();
    return l;
}

QImage RenderSkinFrame(const SkinFrameState& state) {
    QImage image(state.windowSize, QImage::Format_RGB32);
    // A new QImage has undefined pixels and PaintSkinFrame leaves the client area alone, so the
    // fill must come first.
    image.fill(ClientColour());
    QPainter p(&image);
    PaintSkinFrame(p, state);
    p.end();
    return image;
}

QPalette ControlPalette(const QPalette& base) {
    // Roles not set below, such as the highlight, keep their values from the base palette.
    QPalette pal = base;
    const QColor back = ClientColour();
    const QColor text = ControlTextColour();
    const QColor grey(128, 128, 128);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(g, QPalette::Window, back);
        pal.setColor(g, QPalette::Base, back);
        pal.setColor(g, QPalette::AlternateBase, back);
        pal.setColor(g, QPalette::Button, back);
        pal.setColor(g, QPalette::Light, QColor(120, 120, 120));
        pal.setColor(g, QPalette::Midlight, QColor(100, 100, 100));
        pal.setColor(g, QPalette::Mid, QColor(70, 70, 70));
        pal.setColor(g, QPalette::Dark, QColor(50, 50, 50));
        pal.setColor(g, QPalette::Shadow, QColor(30, 30, 30));
        const QColor t = g == QPalette::Disabled ? grey : text;
        pal.setColor(g, QPalette::WindowText, t);
        pal.setColor(g, QPalette::Text, t);
        pal.setColor(g, QPalette::ButtonText, t);
        pal.setColor(g, QPalette::PlaceholderText, grey);
    }
    return pal;
}

void ApplyControlColours(QWidget* root) {
    if (!root) return;
    root->setPalette(ControlPalette(root->palette()));
    // Labels, radios and group boxes draw on the client colour (transparent
    // text background); edits, lists and spin boxes fill with the brush.
    for (QWidget* child : root->findChildren<QWidget*>()) {
        // A combo's drop-down list keeps the look its combo chose.
        bool inCombo = false;
        // The walk stops before the root, so a combo counts only if it lies between the two, at
        // whatever depth.
        for (QWidget* up = child->parentWidget(); up && up != root; up = up->parentWidget())
            inCombo |= qobject_cast<QComboBox*>(up) != nullptr;
        if (inCombo) continue;
        if (qobject_cast<QLabel*>(child) || qobject_cast<QRadioButton*>(child) || qobject_cast<QCheckBox*>(child) ||
            qobject_cast<QGroupBox*>(child)) {
            child->setAutoFillBackground(false);
            // Starting from the child's own palette keeps the roles ControlPalette does not set.
            // Widgets of other kinds fall through both branches unchanged.
            child->setPalette(ControlPalette(child->palette()));
        } else if (qobject_cast<QLineEdit*>(child) || qobject_cast<QAbstractItemView*>(child) ||
                   qobject_cast<QAbstractSpinBox*>(child)) {
            child->setPalette(ControlPalette(child->palette()));
        }
    }
}

}  // namespace skin
