// SPDX-License-Identifier: MIT
#include "ui/SkinnedDialog.h"

#include "platform/AccessibleCell.h"
#include "platform/PrefixText.h"
#include "platform/QtGeometry.h"
#include "platform/Surface.h"
#include "ui/CaptionPictures.h"
#include "ui/FocusRing.h"
#include "ui/SkinColours.h"

// Ties the skin's caption to the dialog's window events: it paints the frame, remembers the layout
// that was painted, and uses it to follow the pointer and answer presses. UpdateCaptionCells
// stores each new layout and moves the accessible cells with it, so what is seen, clicked and read
// aloud stays in step. Mouse presses and accessible cells both end in PressCaptionCell.
// OnInitDialog has to run before the accessible cells exist.
SkinnedDialog::SkinnedDialog(const DialogTemplate& dialogTemplate, skin::CaptionParts parts, QWidget* parent)
    : TemplateDialog(dialogTemplate, parent), m_parts(parts) {
    m_hIcon = skin::AppIcon();
    setWindowIcon(m_hIcon);
}

bool SkinnedDialog::OnInitDialog() {
    const bool focus = TemplateDialog::OnInitDialog();
    skin::UseFocusRing(ClientWidget());
    // The cells must exist before the layout is applied, since UpdateCaptionCells places only
    // those it finds. Computing a layout here gives the caption its rectangles before the first
    // frame paint.
    MakeAccessibleCells();
    UpdateCaptionCells(skin::LayoutCaption(size(), GetWindowText(), m_parts));
    return focus;
}

bool SkinnedDialog::OnEraseBkgnd(PaintDC&) { return true; }

void SkinnedDialog::OnPaint(PaintDC& dc) {
    const Rect client = dc.ClientRect();
    Surface mem(client.Width(), client.Height(), dc.DevicePixelRatio());
    // Without an off-screen surface nothing is drawn in this pass.
    if (!mem.IsValid()) return;
    mem.FillSolidRect(client, skin::ClientColour());
    dc.BitBlt(0, 0, mem);
}

bool SkinnedDialog::OnCtlColor(CtlColors& colors, QWidget*, CtlType) {
    // The control and its type are ignored: every control that asks gets the same colours.
    colors.transparent = true;
    colors.text = skin::ControlTextColour();
    colors.background = skin::ClientColour();
    return true;
}

QImage SkinnedDialog::TemplateIcon(int resource, int size) {
    // Other resource numbers give a null image.
    if (resource != 128) return QImage();
    return skin::AppIconImage(size);
}

void SkinnedDialog::OnNcPaint(QPainter& painter) {
    skin::SkinFrameState state;
    state.windowSize = size();
    state.title = GetWindowText();
    state.parts = m_parts;
    state.hovered = m_hoverCell;
    // Keeping the layout the painter returns makes later hit tests use the positions on the
    // screen, also after a change of size or title.
    UpdateCaptionCells(skin::PaintSkinFrame(painter, state));
}

void SkinnedDialog::UpdateCaptionCells(const skin::CaptionLayout& layout) {
    m_caption = layout;
    m_rcClose = FromQRectOrEmpty(layout.close);
    m_rcMinimize = FromQRectOrEmpty(layout.minimize);
    m_rcAbout = FromQRectOrEmpty(layout.about);
    m_rcSponsor = FromQRectOrEmpty(layout.sponsor);
    m_rcIcon = FromQRectOrEmpty(layout.icon);
    // The order must match kCells in MakeAccessibleCells, as the index alone links a cell to its
    // area. The link's area is null when the title leaves it no room.
    const QRect areas[] = {layout.close, layout.minimize, layout.about, layout.sponsor};
    for (size_t i = 0; i < m_accessibleCells.size(); ++i)
        if (m_accessibleCells[i]) m_accessibleCells[i]->Place(areas[i]);
}

void SkinnedDialog::MakeAccessibleCells() {
    using skin::CaptionCell;
    const struct {
        CaptionCell cell;
        bool shown;
        QAccessible::Role role;
    } kCells[] = {
        {CaptionCell::Close, true, QAccessible::Button},
        {CaptionCell::Minimize, m_parts.minimize, QAccessible::Button},
        {CaptionCell::About, m_parts.about, QAccessible::Button},
        {CaptionCell::Sponsor, m_parts.sponsor, QAccessible::Link},
    };
    for (size_t i = 0; i < m_accessibleCells.size(); ++i) {
        // Skipping a slot already filled means a second call makes no duplicates.
        if (!kCells[i].shown || m_accessibleCells[i]) continue;
        // The callbacks run after kCells is gone, so they capture this copy rather than the table.
        const CaptionCell cell = kCells[i].cell;
        m_accessibleCells[i] = new AccessibleCell(
            this, kCells[i].role, [this, cell] { return CaptionCellName(cell); },
            [this, cell] { PressCaptionCell(cell); });
    }
}

QString SkinnedDialog::CaptionCellName(skin::CaptionCell cell) {
    // About ends in the default and has no name until a dialog overrides this.
    switch (cell) {
        case skin::CaptionCell::Close: return MenuEntryName(GetSystemMenu().Text(SC_CLOSE));
        case skin::CaptionCell::Minimize: return MenuEntryName(GetSystemMenu().Text(SC_MINIMIZE));
        case skin::CaptionCell::Sponsor: return skin::SponsorText();
        default: return QString();
    }
}

void SkinnedDialog::PressCaptionCell(skin::CaptionCell cell) {
    switch (cell) {
        case skin::CaptionCell::Close: SendCloseMessage(); break;
        case skin::CaptionCell::Minimize: SendSysCommand(SC_MINIMIZE); break;
        case skin::CaptionCell::About: OnAboutCell(); break;
        case skin::CaptionCell::Sponsor: OnSponsorLink(); break;
        case skin::CaptionCell::None: break;
    }
}

void SkinnedDialog::OnNcMouseMove(int, Point windowPoint) {
    const skin::CaptionCell cell = skin::HitTestCaption(m_caption, ToQPoint(windowPoint));
    if (cell == skin::CaptionCell::Sponsor) SetPointerShape(Qt::PointingHandCursor);
    // Repaints only when the pointer enters another cell or leaves one, not on every move.
    if (cell != m_hoverCell) {
        m_hoverCell = cell;
        InvalidateFrame();
    }
}

void SkinnedDialog::OnNcLButtonDown(int hitTest, Point windowPoint) {
    TemplateDialog::OnNcLButtonDown(hitTest, windowPoint);
    // Acts on the press, not the release. The areas do not overlap and an empty one should match
    // nothing, so one press triggers at most one cell.
    if (m_rcClose.Contains(windowPoint)) PressCaptionCell(skin::CaptionCell::Close);
    if (m_rcMinimize.Contains(windowPoint)) PressCaptionCell(skin::CaptionCell::Minimize);
    if (m_rcAbout.Contains(windowPoint)) PressCaptionCell(skin::CaptionCell::About);
    if (m_rcSponsor.Contains(windowPoint)) PressCaptionCell(skin::CaptionCell::Sponsor);
}

void SkinnedDialog::OnActivate(bool active) {
    // A frame repaint shows every cell in its normal picture again.
    m_hoverCell = skin::CaptionCell::None;
    // The hover is cleared first, so that a repaint caused by the base class already finds None.
    TemplateDialog::OnActivate(active);
}
