// SPDX-License-Identifier: MIT
#include "ui/SkinnedDialog.h"

#include "platform/QtGeometry.h"
#include "platform/Surface.h"
#include "ui/CaptionPictures.h"
#include "ui/FocusRing.h"
#include "ui/SkinColours.h"

SkinnedDialog::SkinnedDialog(const DialogTemplate& dialogTemplate, skin::CaptionParts parts, QWidget* parent)
    : TemplateDialog(dialogTemplate, parent), m_parts(parts) {
    m_hIcon = skin::AppIcon();
    setWindowIcon(m_hIcon);
}

bool SkinnedDialog::OnInitDialog() {
    const bool focus = TemplateDialog::OnInitDialog();
    skin::UseFocusRing(ClientWidget());
    UpdateCaptionCells(skin::LayoutCaption(size(), GetWindowText(), m_parts));
    return focus;
}

bool SkinnedDialog::OnEraseBkgnd(PaintDC&) { return true; }

void SkinnedDialog::OnPaint(PaintDC& dc) {
    const Rect client = dc.ClientRect();
    Surface mem(client.Width(), client.Height(), dc.DevicePixelRatio());
    if (!mem.IsValid()) return;
    mem.FillSolidRect(client, skin::ClientColour());
    dc.BitBlt(0, 0, mem);
}

bool SkinnedDialog::OnCtlColor(CtlColors& colors, QWidget*, CtlType) {
    colors.transparent = true;
    colors.text = skin::ControlTextColour();
    colors.background = skin::ClientColour();
    return true;
}

QImage SkinnedDialog::TemplateIcon(int resource, int size) {
    if (resource != 128) return QImage();
    return skin::AppIconImage(size);
}

void SkinnedDialog::OnNcPaint(QPainter& painter) {
    skin::SkinFrameState state;
    state.windowSize = size();
    state.title = GetWindowText();
    state.parts = m_parts;
    state.hovered = m_hoverCell;
    UpdateCaptionCells(skin::PaintSkinFrame(painter, state));
}

void SkinnedDialog::UpdateCaptionCells(const skin::CaptionLayout& layout) {
    m_caption = layout;
    m_rcClose = FromQRectOrEmpty(layout.close);
    m_rcMinimize = FromQRectOrEmpty(layout.minimize);
    m_rcAbout = FromQRectOrEmpty(layout.about);
    m_rcSponsor = FromQRectOrEmpty(layout.sponsor);
    m_rcIcon = FromQRectOrEmpty(layout.icon);
}

void SkinnedDialog::OnNcMouseMove(int, Point windowPoint) {
    const skin::CaptionCell cell = skin::HitTestCaption(m_caption, ToQPoint(windowPoint));
    if (cell == skin::CaptionCell::Sponsor) SetPointerShape(Qt::PointingHandCursor);
    if (cell != m_hoverCell) {
        m_hoverCell = cell;
        InvalidateFrame();
    }
}

void SkinnedDialog::OnNcLButtonDown(int hitTest, Point windowPoint) {
    TemplateDialog::OnNcLButtonDown(hitTest, windowPoint);
    if (m_rcClose.Contains(windowPoint)) SendCloseMessage();
    if (m_rcMinimize.Contains(windowPoint)) SendSysCommand(SC_MINIMIZE);
    if (m_rcAbout.Contains(windowPoint)) OnAboutCell();
    if (m_rcSponsor.Contains(windowPoint)) OnSponsorLink();
}

void SkinnedDialog::OnActivate(bool active) {
    // A frame repaint shows every cell in its normal picture again.
    m_hoverCell = skin::CaptionCell::None;
    TemplateDialog::OnActivate(active);
}
