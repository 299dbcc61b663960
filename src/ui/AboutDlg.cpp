#include "ui/AboutDlg.h"
#include "ui/AboutDlgTemplate.h"

#include <QPainter>

#include "platform/QtGeometry.h"
#include "platform/Surface.h"
#include "ui/CaptionPictures.h"
#include "ui/MyButton.h"
#include "ui/SkinColours.h"
#include "ui/WebLinks.h"

CAboutDlg::CAboutDlg(QWidget* parent) : TemplateDialog(AboutDialogTemplate(), parent) {
    m_rcHand = Rect(290, 185, 350, 400);
    m_hIcon = skin::AppIcon();
    BindControl(IDOK, m_btnOK);
    setWindowIcon(m_hIcon);
}

CAboutDlg::~CAboutDlg() = default;

QImage CAboutDlg::TemplateIcon(int resource, int size) {
    if (resource != 128) return QImage();
    return skin::AppIconImage(size);
}

bool CAboutDlg::OnInitDialog() {
    TemplateDialog::OnInitDialog();
    m_caption = skin::LayoutCaption(size(), GetWindowText(), skin::CaptionParts::CloseOnly());
    m_rcClose = FromQRect(m_caption.close);
    m_rcIcon = FromQRect(m_caption.icon);
    return true;
}

void CAboutDlg::OnPaint(PaintDC& dc) {
    const Rect client = dc.ClientRect();
    Surface mem(client.Width(), client.Height());
    if (!mem.IsValid()) return;
    mem.FillSolidRect(client, skin::ClientColour());
    dc.BitBlt(0, 0, mem);
}

bool CAboutDlg::OnEraseBkgnd(PaintDC&) { return true; }

bool CAboutDlg::OnCtlColor(CtlColors& colors, QWidget*, CtlType) {
    colors.transparent = true;
    colors.text = skin::ControlTextColour();
    colors.background = skin::ClientColour();
    return true;
}

void CAboutDlg::OnMouseMove(unsigned, Point point) {
    if (m_rcHand.Contains(point)) SetPointerShape(Qt::PointingHandCursor);
}

void CAboutDlg::OnLButtonUp(unsigned, Point) { OpenHomePage(); }

void CAboutDlg::OnNcPaint(QPainter& painter) {
    skin::SkinFrameState state;
    state.windowSize = size();
    state.title = GetWindowText();
    state.parts = skin::CaptionParts::CloseOnly();
    state.hovered = m_hoverCell;
    m_caption = skin::PaintSkinFrame(painter, state);
    m_rcClose = m_caption.close.isNull() ? Rect() : FromQRect(m_caption.close);
    m_rcIcon = FromQRect(m_caption.icon);
}

void CAboutDlg::OnNcMouseMove(int, Point windowPoint) {
    const skin::CaptionCell cell = skin::HitTestCaption(m_caption, ToQPoint(windowPoint)) == skin::CaptionCell::Close
                                       ? skin::CaptionCell::Close
                                       : skin::CaptionCell::None;
    if (cell != m_hoverCell) {
        m_hoverCell = cell;
        InvalidateFrame();
    }
}

void CAboutDlg::OnNcLButtonDown(int hitTest, Point windowPoint) {
    TemplateDialog::OnNcLButtonDown(hitTest, windowPoint);
    if (m_rcClose.Contains(windowPoint)) SendCloseMessage();
}

void CAboutDlg::OnActivate(bool active) {
    m_hoverCell = skin::CaptionCell::None;
    TemplateDialog::OnActivate(active);
}
