// SPDX-License-Identifier: MIT
// SkinnedDialog: a template dialog in the dark skin. It paints the frame and
// caption (icon, white title, the caption's cells with their hover pictures,
// the sponsor link), answers the caption's mouse input, and gives the
// client area and its controls the skin's colours: light text on the dark
// grey client. Every dialog of the program is one, configured by the parts
// of its caption; a dialog with the About cell or the sponsor link says what
// they do by overriding OnAboutCell and OnSponsorLink.
//
// The cells are pictures, not controls: an invisible AccessibleCell lies over
// each, so that a screen reader finds the close, minimise and About cells as
// buttons and the sponsor link as a link, each pressing as a click does.
#pragma once

#include <QIcon>
#include <array>

#include "platform/TemplateDialog.h"
#include "ui/SkinPainter.h"

class AccessibleCell;

class SkinnedDialog : public TemplateDialog {
    Q_OBJECT

public:
    SkinnedDialog(const DialogTemplate& dialogTemplate, skin::CaptionParts parts, QWidget* parent = nullptr);

    // Where the caption's parts lie (window coordinates), as last painted.
    const skin::CaptionLayout& CaptionLayout() const { return m_caption; }
    skin::CaptionCell HoveredCell() const { return m_hoverCell; }
    // The caption's cells and link in window coordinates; empty when the
    // caption has no such part.
    Rect CloseCell() const { return m_rcClose; }
    Rect MinimizeCell() const { return m_rcMinimize; }
    Rect AboutCell() const { return m_rcAbout; }
    Rect SponsorLink() const { return m_rcSponsor; }
    Rect CaptionIcon() const { return m_rcIcon; }
    // Does what a click on `cell` does; nothing for None.
    void PressCaptionCell(skin::CaptionCell cell);

protected:
    // What the About cell and the sponsor link do; nothing by default.
    virtual void OnAboutCell() {}
    virtual void OnSponsorLink() {}
    // What a screen reader calls a cell: the close and minimise cells are
    // named by their system-menu entries, the link by its text; the About
    // cell by whatever the dialog says (nothing by default).
    virtual QString CaptionCellName(skin::CaptionCell cell);

    bool OnInitDialog() override;
    // The client area is painted whole by the paint handler: no erase.
    bool OnEraseBkgnd(PaintDC& dc) override;
    // The client area in the skin's colour, drawn off-screen first; dialogs
    // with pictures of their own draw over it.
    void OnPaint(PaintDC& dc) override;
    bool OnCtlColor(CtlColors& colors, QWidget* control, CtlType type) override;
    void OnNcPaint(QPainter& painter) override;
    void OnNcMouseMove(int hitTest, Point windowPoint) override;
    void OnNcLButtonDown(int hitTest, Point windowPoint) override;
    void OnActivate(bool active) override;
    // Icon resource 128 is the program's icon.
    QImage TemplateIcon(int resource, int size) override;

    QIcon m_hIcon;

private:
    void UpdateCaptionCells(const skin::CaptionLayout& layout);
    void MakeAccessibleCells();

    // Over the close, minimise and About cells and the link, in that order;
    // null for a part the caption does not have.
    std::array<AccessibleCell*, 4> m_accessibleCells{};

    skin::CaptionParts m_parts;
    skin::CaptionLayout m_caption;
    skin::CaptionCell m_hoverCell = skin::CaptionCell::None;
    Rect m_rcClose;
    Rect m_rcMinimize;
    Rect m_rcAbout;
    Rect m_rcSponsor;
    Rect m_rcIcon;
};
