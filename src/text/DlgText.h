// SPDX-License-Identifier: MIT
// CDlgText: the Add-Text dialog (template 130). It shows the framed area of
// the current picture with the text laid over it exactly as its controls say,
// lets the user drag the text with the left button, and on 确 定 writes the
// text into the full picture at the picture's own resolution.
//
// The dialog owns neither picture: the launcher makes them, keeps them alive
// while the dialog runs and decides their fate afterwards. Every text option
// lives only in the controls and is read afresh for each drawing.
//
// The keyboard works as in any dialog: Tab and Shift+Tab move between the
// controls, Enter confirms as 确 定 does and Escape cancels, from whichever
// control has the focus; the angle field and the size box take digits only.
#pragma once

#include <optional>

#include "image/Geometry.h"
#include "image/Picture.h"
#include "text/TextDialogSettings.h"
#include "text/TextOptions.h"
#include "ui/SkinnedDialog.h"

class CMyButton;
class CMyComboBox;
class QComboBox;

class CDlgText : public SkinnedDialog {
    Q_OBJECT

public:
    explicit CDlgText(QWidget* parent = nullptr);
    ~CDlgText() override;

    // Set by the launcher before the dialog opens.
    const CPicture* m_pFramed = nullptr;  // the framed area at the frame's size: the preview's background
    CPicture* m_pPicture = nullptr;       // full-size copy of the current picture; RenderText writes into it
    Rect m_rcCrop;                        // the framed area in picture pixels, rows from the top, unclamped
    // The settings to start from (the last confirmed ones); null: the defaults.
    const TextDialogSettings* m_pStartSettings = nullptr;

    // Where the preview is shown and where the text box starts (client pixels).
    Rect PreviewRect() const { return m_rcPreview; }
    Point TextPosition() const { return m_ptText; }
    bool IsDragging() const { return m_bDragging; }

    // The options as the controls say now.
    TextOptions CurrentOptions() const;
    // The controls' settings now, and those 确 定 wrote with (none unless
    // the dialog was confirmed).
    TextDialogSettings CurrentSettings() const;
    const std::optional<TextDialogSettings>& ConfirmedSettings() const { return m_confirmed; }
    // Writes the text into m_pPicture (the 确 定 button's work before it ends
    // the dialog).
    void RenderText();
    // Fills the face list from the system's font families.
    void FillFontList();

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnPaint(PaintDC& dc) override;
    void OnLButtonDown(unsigned flags, Point point) override;
    void OnMouseMove(unsigned flags, Point point) override;
    void OnLButtonUp(unsigned flags, Point point) override;

private:
    // Where the preview goes: centred on the group box's area below its
    // caption, never under the caption.
    Rect PlacePreview(int32_t width, int32_t height) const;
    void ApplySettings(const TextDialogSettings& settings);
    void RefreshPreview();
    void OnOutlineClicked();
    void OnConfirm();
    void OnCancelClicked();

    Rect m_rcPreview;
    Point m_ptText;
    Point m_ptDrag;
    bool m_bDragging = false;
    std::optional<TextDialogSettings> m_confirmed;

    CMyComboBox* m_cbFont = nullptr;   // 1033
    CMyComboBox* m_cbSize = nullptr;   // 1035
    QComboBox* m_cbSort = nullptr;     // 1054, hidden: the sorting buffer of the face list
    CMyComboBox* m_cbColor = nullptr;  // 1034
    CMyComboBox* m_cbFill = nullptr;   // 1037
    CMyButton* m_btnOK = nullptr;      // 1047
    CMyButton* m_btnCancel = nullptr;  // 1002
};
