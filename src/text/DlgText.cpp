// SPDX-License-Identifier: MIT
#include "text/DlgText.h"

#include <QComboBox>

#include "platform/Controls.h"
#include "platform/Shell.h"
#include "platform/Surface.h"
#include "platform/Translated.h"
#include "text/DlgTextTemplate.h"
#include "text/FontList.h"
#include "text/LeadingInt.h"
#include "text/TextColours.h"
#include "text/TextPreview.h"
#include "text/TextRendering.h"
#include "ui/MyButton.h"
#include "ui/MyComboBox.h"
#include "ui/ProductName.h"
#include "ui/SkinColours.h"

namespace {

constexpr int kTextEdit = 1032;
constexpr int kFaceList = 1033;
constexpr int kColourList = 1034;
constexpr int kSizeBox = 1035;
constexpr int kFillList = 1037;
constexpr int kOutline = 1038;
constexpr int kItalic = 1039;
constexpr int kUnderline = 1040;
constexpr int kStrikeOut = 1041;
constexpr int kPreviewGroup = 1046;
constexpr int kConfirm = 1047;
constexpr int kHorizontal = 1048;
constexpr int kVertical = 1049;
constexpr int kSortBuffer = 1054;
constexpr int kAngleEdit = 1073;
constexpr int kCancel = 1002;

// The colour of the selected entry's record. The closed box remembers the
// colour it last painted, which lags a selection until the next paint; the
// record is what that paint will show.
uint32_t SelectedColour(const CMyComboBox* combo) {
    const CMBITEM* item = combo ? combo->ItemAt(combo->currentIndex()) : nullptr;
    return item ? item->crColor : NoSwatch;
}

}  // namespace

CDlgText::CDlgText(QWidget* parent) : SkinnedDialog(TextDialogTemplate(), skin::CaptionParts::CloseOnly(), parent) {
    BindControl(kColourList, m_cbColor);
    BindControl(kFillList, m_cbFill);
    BindControl(kFaceList, m_cbFont);
    BindControl(kSizeBox, m_cbSize);
    BindControl(kSortBuffer, m_cbSort);
    BindControl(kConfirm, m_btnOK);
    BindControl(kCancel, m_btnCancel);

    OnNotifyCode(kTextEdit, Notify::EditChange, &CDlgText::RefreshPreview);
    OnNotifyCode(kAngleEdit, Notify::EditChange, &CDlgText::RefreshPreview);
    // A size typed into the box shows at once, as a pick from its list does:
    // 确 定 writes what the preview shows.
    OnNotifyCode(kSizeBox, Notify::EditChange, &CDlgText::RefreshPreview);
    for (int id : {kFaceList, kColourList, kSizeBox, kFillList}) {
        OnNotifyCode(id, Notify::SelEndOk, &CDlgText::RefreshPreview);
        OnNotifyCode(id, Notify::SelChange, &CDlgText::RefreshPreview);
    }
    OnCommandId(kHorizontal, &CDlgText::RefreshPreview);
    OnCommandId(kVertical, &CDlgText::RefreshPreview);
    OnCommandId(kItalic, &CDlgText::RefreshPreview);
    OnCommandId(kUnderline, &CDlgText::RefreshPreview);
    OnCommandId(kStrikeOut, &CDlgText::RefreshPreview);
    OnCommandId(kOutline, &CDlgText::OnOutlineClicked);
    OnCommandId(kConfirm, &CDlgText::OnConfirm);
    OnCommandId(kCancel, &CDlgText::OnCancelClicked);
}

CDlgText::~CDlgText() = default;

bool CDlgText::OnInitDialog() {
    SkinnedDialog::OnInitDialog();

    const int32_t w = m_pFramed ? static_cast<int32_t>(m_pFramed->GetWidth()) : 0;
    const int32_t h = m_pFramed ? static_cast<int32_t>(m_pFramed->GetHeight()) : 0;
    m_rcPreview = PlacePreview(w, h);
    m_ptText = m_rcPreview.TopLeft();
    m_bDragging = false;

    FillFontList();

    // The preset is longer than what may be typed (in Chinese, 18 bytes
    // against 10); the limit never shortens it.
    SetDlgItemText(kTextEdit, Translated(kProductName));
    LimitText(kTextEdit, 10);

    const QStringList faces = [this] {
        QStringList list;
        for (int i = 0; i < m_cbFont->count(); ++i) list << m_cbFont->itemText(i);
        return list;
    }();
    m_cbFont->setCurrentIndex(PreferredFontIndex(faces, SystemChineseSerifFace()));

    LimitText(kSizeBox, 2);
    CheckRadioButton(kHorizontal, kVertical, kHorizontal);
    LimitText(kAngleEdit, 3);
    SetDlgItemText(kAngleEdit, QStringLiteral("0"));

    for (const TextColourEntry& e : kTextColourList) m_cbColor->AddItem(Translated(e.caption), QString(), e.colorRef);
    m_cbColor->setCurrentIndex(0);

    for (const TextColourEntry& e : kFillColourList) m_cbFill->AddItem(Translated(e.caption), QString(), e.colorRef);
    m_cbFill->setCurrentIndex(0);

    for (int size = 1; size <= 30; ++size) m_cbSize->AddItem(QString::number(size), QString(), NoSwatch);
    m_cbSize->setCurrentIndex(4);

    if (m_pStartSettings) ApplySettings(*m_pStartSettings);
    return true;
}

Rect CDlgText::PlacePreview(int32_t width, int32_t height) const {
    // The area is the group box from the bottom of the caption laid over its
    // top edge. Centred in it by halving the sums toward zero and the sizes
    // by dropping a bit; a preview taller than the area starts right under
    // the caption.
    const Rect g = GetDlgItemRect(kPreviewGroup);
    int32_t top = g.top;
    for (const ControlTemplate& c : Template().controls) {
        if (c.kind != ControlKind::Static) continue;
        const Rect r = ControlRectPixels(c);
        if (!r.Intersected(g).IsEmpty() && r.bottom > top) top = r.bottom;
    }
    const int32_t left = (g.left + g.right) / 2 - (width >> 1);
    const int32_t centredTop = (top + g.bottom) / 2 - (height >> 1);
    const int32_t previewTop = centredTop > top ? centredTop : top;
    return Rect::FromSize(left, previewTop, width, height);
}

TextDialogSettings CDlgText::CurrentSettings() const {
    TextDialogSettings s;
    s.text = GetDlgItemText(kTextEdit);
    s.vertical = IsDlgButtonChecked(kVertical);
    s.face = GetDlgItemText(kFaceList);
    s.size = GetDlgItemText(kSizeBox);
    s.angle = GetDlgItemText(kAngleEdit);
    s.colour = m_cbColor ? m_cbColor->currentIndex() : 0;
    s.outline = IsDlgButtonChecked(kOutline);
    s.fill = m_cbFill ? m_cbFill->currentIndex() : 0;
    s.italic = IsDlgButtonChecked(kItalic);
    s.underline = IsDlgButtonChecked(kUnderline);
    s.strikeOut = IsDlgButtonChecked(kStrikeOut);
    s.offset = Point(m_ptText.x - m_rcPreview.left, m_ptText.y - m_rcPreview.top);
    return s;
}

void CDlgText::ApplySettings(const TextDialogSettings& s) {
    // Over the defaults: what no longer exists (a face since removed, a
    // position beyond a list) keeps its default.
    SetDlgItemText(kTextEdit, s.text);
    CheckRadioButton(kHorizontal, kVertical, s.vertical ? kVertical : kHorizontal);
    if (const int face = m_cbFont->findText(s.face); face >= 0) m_cbFont->setCurrentIndex(face);
    if (const int size = m_cbSize->findText(s.size); size >= 0)
        m_cbSize->setCurrentIndex(size);
    else
        m_cbSize->setEditText(s.size);
    SetDlgItemText(kAngleEdit, s.angle);
    if (s.colour >= 0 && s.colour < m_cbColor->count()) m_cbColor->setCurrentIndex(s.colour);
    CheckDlgButton(kOutline, s.outline);
    EnableDlgItem(kFillList, s.outline);
    if (s.fill >= 0 && s.fill < m_cbFill->count()) m_cbFill->setCurrentIndex(s.fill);
    CheckDlgButton(kItalic, s.italic);
    CheckDlgButton(kUnderline, s.underline);
    CheckDlgButton(kStrikeOut, s.strikeOut);
    m_ptText = Point(m_rcPreview.left + s.offset.x, m_rcPreview.top + s.offset.y);
}

void CDlgText::FillFontList() {
    m_cbFont->ClearItems();
    m_cbSort->clear();
    // The sorted buffer puts equal names side by side; walking it from the
    // end keeps each name once, the one that sorts last first.
    for (const QString& family : CurrentShell().FontFamilies()) AddControlString(m_cbSort, family);
    QString kept;
    for (int i = m_cbSort->count() - 1; i >= 0; --i) {
        const QString name = m_cbSort->itemText(i);
        if (name == kept || name.startsWith(QLatin1Char('@'))) {
            m_cbSort->removeItem(i);
            continue;
        }
        kept = name;
        m_cbFont->AddItem(name, QString(), NoSwatch);
    }
}

TextOptions CDlgText::CurrentOptions() const {
    TextOptions o;
    o.text = GetDlgItemText(kTextEdit).toStdString();
    o.vertical = IsDlgButtonChecked(kVertical);
    o.face = GetDlgItemText(kFaceList).toStdString();
    o.size = ReadLeadingInt(GetDlgItemText(kSizeBox));
    o.angle = ReadLeadingInt(GetDlgItemText(kAngleEdit));
    o.textColor = SelectedColour(m_cbColor);
    o.outline = IsDlgButtonChecked(kOutline);
    o.fillPosition = m_cbFill ? m_cbFill->currentIndex() : 0;
    o.fillColor = SelectedColour(m_cbFill);
    o.italic = IsDlgButtonChecked(kItalic);
    o.underline = IsDlgButtonChecked(kUnderline);
    o.strikeOut = IsDlgButtonChecked(kStrikeOut);
    return o;
}

void CDlgText::RefreshPreview() { InvalidateRect(m_rcPreview); }

void CDlgText::OnOutlineClicked() {
    EnableDlgItem(kFillList, IsDlgButtonChecked(kOutline));
    RefreshPreview();
}

void CDlgText::RenderText() {
    if (!m_pPicture) return;
    const Point offset(m_ptText.x - m_rcPreview.left, m_ptText.y - m_rcPreview.top);
    ::RenderText(*m_pPicture, m_rcCrop, offset, m_rcPreview.Height(), CurrentOptions());
}

void CDlgText::OnConfirm() {
    RenderText();
    m_confirmed = CurrentSettings();
    EndDialog(IDOK);
}

// Enter confirms as 确 定 does, from whichever control has the focus:
// ending without drawing would push an unchanged copy as a new undo step.
void CDlgText::OnOK() { OnConfirm(); }

void CDlgText::OnCancelClicked() { EndDialog(IDCANCEL); }

void CDlgText::OnPaint(PaintDC& dc) {
    const Rect client = dc.ClientRect();
    Surface mem(client.Width(), client.Height(), dc.DevicePixelRatio());
    if (!mem.IsValid()) return;
    PaintTextPreview(mem, m_pFramed, m_rcPreview, m_ptText, CurrentOptions());
    dc.BitBlt(0, 0, mem);
}

void CDlgText::OnLButtonDown(unsigned, Point point) {
    // The whole preview is the handle, not only the text.
    if (m_rcPreview.Contains(point)) {
        m_ptDrag = point;
        m_bDragging = true;
    }
}

void CDlgText::OnMouseMove(unsigned, Point point) {
    if (!m_bDragging) return;
    m_ptText.x += point.x - m_ptDrag.x;
    m_ptText.y += point.y - m_ptDrag.y;
    m_ptDrag = point;
    RefreshPreview();
}

void CDlgText::OnLButtonUp(unsigned, Point) { m_bDragging = false; }
