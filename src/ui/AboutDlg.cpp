// SPDX-License-Identifier: MIT
#include "ui/AboutDlg.h"

#include "ui/AboutDlgTemplate.h"
#include "ui/MyButton.h"
#include "ui/SkinColours.h"
#include "ui/WebLinks.h"

// Builds the About box from its template and binds the OK button; a left-button release opens the
// home page whatever the point, since m_rcHand affects only the pointer's shape.
CAboutDlg::CAboutDlg(QWidget* parent) : SkinnedDialog(AboutDialogTemplate(), skin::CaptionParts::CloseOnly(), parent) {
    m_rcHand = Rect(290, 185, 350, 400);
    BindControl(IDOK, m_btnOK);
}

CAboutDlg::~CAboutDlg() = default;


void CAboutDlg::OnMouseMove(unsigned, Point point) {
    if (m_rcHand.Contains(point)) SetPointerShape(Qt::PointingHandCursor);
}

void CAboutDlg::OnLButtonUp(unsigned, Point) { OpenHomePage(); }
