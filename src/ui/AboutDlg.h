// SPDX-License-Identifier: MIT
// CAboutDlg: the About box (template 100), in the skin of the editor: the
// dark frame with a close cell, a dark client area, light text, a grey OK
// button. A click anywhere on its background opens the home page.
#pragma once

#include "ui/SkinnedDialog.h"

class CMyButton;

class CAboutDlg : public SkinnedDialog {
    Q_OBJECT

public:
    explicit CAboutDlg(QWidget* parent = nullptr);
    ~CAboutDlg() override;

protected:
    void OnMouseMove(unsigned flags, Point point) override;
    void OnLButtonUp(unsigned flags, Point point) override;

private:
    // Where the pointer becomes a hand; it lies below the client area, so
    // the pointer keeps its arrow everywhere.
    Rect m_rcHand;
    CMyButton* m_btnOK = nullptr;  // control 1
};
