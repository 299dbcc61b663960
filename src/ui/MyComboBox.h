// SPDX-License-Identifier: MIT
// CMyComboBox: the combo box of the dark skin. It keeps one CMBITEM record per
// entry (text, data string, optional swatch colour), answers questions about
// the selected entry from those records, paints its closed box itself, and,
// when made owner-drawn, draws the entries of its drop-down list.
//
// The closed box is repainted on every change of selection, focus and enabled
// state (no timer), so an idle combo costs nothing. A box with the focus is
// outlined, so that the user sees where the arrow keys go.
#pragma once

#include <QComboBox>
#include <QImage>
#include <QString>
#include <list>
#include <memory>

#include "platform/Controls.h"
#include "platform/DialogTemplate.h"
#include "ui/SkinColours.h"

// Colour value meaning "no swatch" for an entry.
constexpr skin::ColorRef NoSwatch = 0xFFFFFFFFu;

struct CMBITEM {
    int nIndex = -1;                    // position the combo gave the entry when added
    QString strData;                    // caller's data string
    skin::ColorRef crColor = NoSwatch;  // 0x00BBGGRR; a swatch is drawn when < 0x00FFFFFF
    QString strText;                    // entry text
};

class CMyComboBox : public QComboBox, public TemplateStyled {
    Q_OBJECT
public:
    explicit CMyComboBox(QWidget* parent = nullptr);
    ~CMyComboBox() override;

    // Appends an entry to the combo and its record to the list.
    void AddItem(const QString& text, const QString& data, skin::ColorRef color);
    // Deletes every record and empties the combo.
    void ClearItems();

    // Text / data of the selected entry's record; empty when nothing is
    // selected or the position has no record.
    QString GetSelText() const;
    QString GetSelData() const;
    // Enabled: the selected entry's colour as last painted or looked up
    // (red, 0x000000FF, before that). Disabled: the record's colour at the
    // selected position, also remembered; with no selection the remembered
    // value is returned unchanged.
    skin::ColorRef GetSelColor();

    // Owner-drawn drop-down entries (the two colour lists of the Add-Text
    // dialog): dark entries, optional swatch, light text, no highlight, each
    // m_cySwatch + 5 pixels high. Off (the default), the list is the
    // platform's own.
    void SetOwnerDrawnList(bool on);
    bool IsOwnerDrawnList() const { return m_bOwnerDrawn; }
    // A template control with the owner-drawn style gets the drawn list.
    void ApplyTemplateStyle(uint32_t flags) override;

    // The record at position n, or nullptr outside the records.
    const CMBITEM* ItemAt(int n) const;
    int ItemCount() const { return int(m_listItems.size()); }
    int SwatchWidth() const { return m_cxSwatch; }
    int SwatchHeight() const { return m_cySwatch; }

    // The closed box as the next paint would draw it (updates m_crSelected
    // like a paint does).
    QImage RenderClosedBox();
    // One drop-down entry, position n, drawn into an image of `size`; a null
    // image when n has no record.
    QImage RenderEntry(int n, QSize size) const;

    // Painters used by paintEvent and the list's item delegate.
    void PaintClosedBox(QPainter& painter);
    void DrawItem(QPainter& painter, int n, const QRect& entryRect) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Opens the drop-down list on the selected entry; an editable box opens
    // on the entry that matches what is typed in it, or on none.
    void showPopup() override;
    // Closes the drop-down list, whether an entry was clicked or taken
    // with Enter in it, or Escape or a click elsewhere closed it.
    void hidePopup() override;
    // The list has closed and no key or wheel has reached the closed box
    // since: an entry chosen now was chosen in the list, not stepped to.
    bool ListJustClosed() const { return m_bListJustClosed; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void OnSelectionChanged(int index);
    // An editable combo's text field covers exactly the painted text area.
    void FitLineEdit();

    std::list<std::unique_ptr<CMBITEM>> m_listItems;
    int m_cxSwatch = 16;
    int m_cySwatch = 16;
    skin::ColorRef m_crSelected = 0x000000FFu;
    bool m_bOwnerDrawn = false;
    bool m_bListJustClosed = false;
};
