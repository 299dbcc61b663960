// SPDX-License-Identifier: MIT
#include "ui/MyComboBox.h"

#include "platform/RaisedEdge.h"
#include "ui/FocusRing.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QWheelEvent>
#include <cmath>

namespace {

const QColor kFrame(127, 157, 185);
const QColor kTextArea(60, 60, 60);  // closed box text area and list entries
const QColor kEntryText(210, 210, 210);
const QColor kArrowBack(51, 92, 74);
const QColor kArrowBackDisabled(47, 96, 75);
const QColor kArrow(108, 204, 106);
const QColor kArrowDisabled(157, 157, 157);

// Single line, vertically centred, not clipped, cut with an ellipsis at the end.
void DrawEntryText(QPainter& p, const QRect& box, const QString& text, const QFont& font) {
    QFontMetrics fm(font);
    const QString shown = fm.elidedText(text, Qt::ElideRight, qMax(0, box.width()));
    p.setFont(font);
    p.setPen(kEntryText);
    p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, shown);
}

// Swatch at x 5 of the control, centred in [top, bottom) by signed integer
// division, with a raised inner edge; returns the text box that follows it.
QRect DrawSwatch(QPainter& p, skin::ColorRef color, int cx, int cy, const QRect& area) {
    const int top = area.top() + (area.top() + area.height() - cy - area.top()) / 2;
    const QRect swatch(5, top, cx, cy);
    p.fillRect(swatch, ColorRefToQColor(color));
    PaintRaisedInnerEdge(p, swatch);
    QRect box = area;
    box.setLeft(cx + 10);
    box.setTop(top);
    return box;
}

bool HasSwatch(skin::ColorRef c) { return c < 0x00FFFFFFu; }

class OwnerDrawDelegate : public QStyledItemDelegate {
public:
    explicit OwnerDrawDelegate(CMyComboBox* combo) : QStyledItemDelegate(combo), m_combo(combo) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        m_combo->DrawItem(*painter, index.row(), option.rect);
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), m_combo->SwatchHeight() + 5);
    }

private:
    CMyComboBox* m_combo;
};

}  // namespace

CMyComboBox::CMyComboBox(QWidget* parent) : QComboBox(parent) {
    // Small-icon metrics of the platform.
    m_cxSwatch = 16;
    m_cySwatch = 16;
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(this, qOverload<int>(&QComboBox::currentIndexChanged), this, &CMyComboBox::OnSelectionChanged);
}

CMyComboBox::~CMyComboBox() = default;

void CMyComboBox::AddItem(const QString& text, const QString& data, skin::ColorRef color) {
    auto item = std::make_unique<CMBITEM>();
    {
        // Adding an entry never selects it: the platform's list keeps "no
        // selection" until the program or the user picks an entry.
        const int before = currentIndex();
        const QSignalBlocker block(this);
        addItem(text);
        if (before < 0 && currentIndex() >= 0) setCurrentIndex(-1);
    }
    item->nIndex = count() - 1;
    item->strData = data;
    item->crColor = color;
    item->strText = text;
    m_listItems.push_back(std::move(item));
    update();
}

void CMyComboBox::ApplyTemplateStyle(uint32_t flags) {
    if (flags & kOwnerDrawVariable) SetOwnerDrawnList(true);
}

void CMyComboBox::ClearItems() {
    m_listItems.clear();
    clear();
    update();
}

const CMBITEM* CMyComboBox::ItemAt(int n) const {
    if (n < 0 || n >= int(m_listItems.size())) return nullptr;
    auto it = m_listItems.begin();
    std::advance(it, n);
    return it->get();
}

QString CMyComboBox::GetSelText() const {
    const CMBITEM* item = ItemAt(currentIndex());
    return item ? item->strText : QString();
}

QString CMyComboBox::GetSelData() const {
    const CMBITEM* item = ItemAt(currentIndex());
    return item ? item->strData : QString();
}

skin::ColorRef CMyComboBox::GetSelColor() {
    if (isEnabled()) return m_crSelected;
    if (const CMBITEM* item = ItemAt(currentIndex())) m_crSelected = item->crColor;
    return m_crSelected;
}

void CMyComboBox::SetOwnerDrawnList(bool on) {
    if (on == m_bOwnerDrawn) return;
    m_bOwnerDrawn = on;
    if (on) {
        view()->setItemDelegate(new OwnerDrawDelegate(this));
        QPalette pal = view()->palette();
        pal.setColor(QPalette::Base, kTextArea);
        pal.setColor(QPalette::Text, kEntryText);
        view()->setPalette(pal);
    } else {
        view()->setItemDelegate(new QStyledItemDelegate(this));
        view()->setPalette(QPalette());
    }
}

void CMyComboBox::OnSelectionChanged(int) {
    // The closed box shows the new entry at once; a visible combo is painted
    // for it, so what a paint remembers is remembered now, and a caller that
    // asks for the colour in its selection handler gets the new one.
    if (isVisible()) {
        if (const CMBITEM* item = ItemAt(currentIndex())) m_crSelected = item->crColor;
    }
    update();
}

void CMyComboBox::PaintClosedBox(QPainter& painter) {
    const int w = width();
    const int h = height();
    if (w <= 0 || h <= 0) return;
    // At the screen's resolution, so that the text stays sharp on a scaled
    // display.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    QImage surface(static_cast<int>(std::ceil(w * ratio)), static_cast<int>(std::ceil(h * ratio)),
                   QImage::Format_RGB32);
    surface.setDevicePixelRatio(ratio);
    surface.fill(Qt::black);
    QPainter p(&surface);
    p.setRenderHint(QPainter::Antialiasing, false);

    p.fillRect(QRect(0, 0, w, 1), kFrame);
    p.fillRect(QRect(0, h - 1, w, 1), kFrame);
    p.fillRect(QRect(0, 0, 1, h), kFrame);
    p.fillRect(QRect(w - 1, 0, 1, h), kFrame);

    // Inner rectangle and the square arrow button at its right end, in the
    // platform's (left, top, right, bottom) form with exclusive right/bottom.
    const int il = 1, it = 1, ir = w - 1, ib = h - 1;
    const int bl = ir - (ib - it), bt = it, br = ir, bb = ib;
    const bool enabled = isEnabled();
    p.fillRect(QRect(bl, bt, br - bl, bb - bt), enabled ? kArrowBack : kArrowBackDisabled);
    const int q = (bb - bt) / 4;
    const QPoint tri[3] = {QPoint(bl + q, bt + q), QPoint(br - q, bt + q), QPoint((bl + br) / 2, bb - q)};
    p.setPen(Qt::NoPen);
    p.setBrush(enabled ? kArrow : kArrowDisabled);
    p.drawPolygon(tri, 3);
    p.setBrush(Qt::NoBrush);

    const QRect textArea(il, it, bl - il, ib - it);
    p.fillRect(textArea, kTextArea);
    // The arrow keys choose an entry of a list with the focus: it shows.
    // An editable box shows its caret instead.
    if (hasFocus() && !isEditable()) skin::PaintFocusRing(p, textArea.adjusted(1, 1, -1, -1));

    if (const CMBITEM* item = ItemAt(currentIndex())) {
        m_crSelected = item->crColor;
        QRect box = textArea;
        if (HasSwatch(item->crColor)) box = DrawSwatch(p, item->crColor, m_cxSwatch, m_cySwatch, textArea);
        DrawEntryText(p, box, item->strText, font());
    }
    p.end();
    painter.drawImage(0, 0, surface);
}

void CMyComboBox::DrawItem(QPainter& p, int n, const QRect& entryRect) const {
    const CMBITEM* item = ItemAt(n);
    if (!item) return;
    p.fillRect(entryRect, kTextArea);
    QRect box = entryRect;
    if (HasSwatch(item->crColor)) box = DrawSwatch(p, item->crColor, m_cxSwatch, m_cySwatch, entryRect);
    DrawEntryText(p, box, item->strText, font());
}

QImage CMyComboBox::RenderClosedBox() {
    QImage image(size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    PaintClosedBox(p);
    p.end();
    return image;
}

QImage CMyComboBox::RenderEntry(int n, QSize size) const {
    if (!ItemAt(n)) return QImage();
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    DrawItem(p, n, QRect(QPoint(0, 0), size));
    p.end();
    return image;
}

QSize CMyComboBox::sizeHint() const {
    QFontMetrics fm(font());
    const int h = qMax(fm.height(), m_cySwatch) + 6;
    return QSize(120, h);
}

QSize CMyComboBox::minimumSizeHint() const { return QSize(40, sizeHint().height()); }

void CMyComboBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PaintClosedBox(p);
}

void CMyComboBox::showPopup() {
    QComboBox::showPopup();
    // The selected entry is the one last chosen, which a typed value may
    // have left behind.
    if (!isEditable() || !view() || !view()->selectionModel()) return;
    const int typed = findText(currentText());
    const QModelIndex entry = typed >= 0 ? model()->index(typed, modelColumn(), rootModelIndex()) : QModelIndex();
    view()->selectionModel()->setCurrentIndex(entry, QItemSelectionModel::ClearAndSelect);
    if (entry.isValid()) view()->scrollTo(entry, QAbstractItemView::EnsureVisible);
}

void CMyComboBox::hidePopup() {
    m_bListJustClosed = true;
    QComboBox::hidePopup();
}

void CMyComboBox::keyPressEvent(QKeyEvent* event) {
    m_bListJustClosed = false;
    QComboBox::keyPressEvent(event);
}

void CMyComboBox::wheelEvent(QWheelEvent* event) {
    m_bListJustClosed = false;
    QComboBox::wheelEvent(event);
}

void CMyComboBox::focusInEvent(QFocusEvent* event) {
    QComboBox::focusInEvent(event);
    update();
}

void CMyComboBox::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    update();
}

void CMyComboBox::changeEvent(QEvent* event) {
    QComboBox::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) update();
}

void CMyComboBox::resizeEvent(QResizeEvent* event) {
    QComboBox::resizeEvent(event);
    FitLineEdit();
}

void CMyComboBox::showEvent(QShowEvent* event) {
    QComboBox::showEvent(event);
    FitLineEdit();
}

void CMyComboBox::FitLineEdit() {
    QLineEdit* edit = lineEdit();
    if (!edit) return;
    const int h = height();
    const int buttonLeft = width() - 1 - (h - 2);
    edit->setGeometry(QRect(1, 1, qMax(0, buttonLeft - 1), qMax(0, h - 2)));
}
