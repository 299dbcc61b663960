// CAboutDlg: the About box (template 100), in the skin of the editor: the
// dark frame with a close cell, a dark client area, light text, a grey OK
// button. A click anywhere on its background opens the home page.
#pragma once

#include <QIcon>

#include "platform/TemplateDialog.h"
#include "ui/SkinPainter.h"

class CMyButton;

class CAboutDlg : public TemplateDialog {
    Q_OBJECT

public:
    explicit CAboutDlg(QWidget* parent = nullptr);
    ~CAboutDlg() override;

    const skin::CaptionLayout& CaptionLayout() const { return m_caption; }
    skin::CaptionCell HoveredCell() const { return m_hoverCell; }

    // Where the pointer becomes a hand; it lies below the client area, so
    // the pointer keeps its arrow everywhere.
    Rect m_rcHand;
    Rect m_rcClose;  // window coordinates
    Rect m_rcIcon;   // window coordinates
    QIcon m_hIcon;
    CMyButton* m_btnOK = nullptr;  // control 1

protected:
    bool OnInitDialog() override;
    void OnPaint(PaintDC& dc) override;
    bool OnEraseBkgnd(PaintDC& dc) override;
    bool OnCtlColor(CtlColors& colors, QWidget* control, CtlType type) override;
    void OnMouseMove(unsigned flags, Point point) override;
    void OnLButtonUp(unsigned flags, Point point) override;
    void OnNcPaint(QPainter& painter) override;
    void OnNcMouseMove(int hitTest, Point windowPoint) override;
    void OnNcLButtonDown(int hitTest, Point windowPoint) override;
    void OnActivate(bool active) override;
    QImage TemplateIcon(int resource, int size) override;

private:
    skin::CaptionLayout m_caption;
    skin::CaptionCell m_hoverCell = skin::CaptionCell::None;
};
