// SPDX-License-Identifier: MIT
#include "platform/Controls.h"

#include <QApplication>
#include <QClipboard>
#include <QCollator>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include "platform/Gbk.h"

// Controls that paint or filter input themselves where stock Qt widgets would behave differently,
// and helpers that fill combo and list boxes. On a label, a left click with notify on and Space on
// a link both end in clicked(). The edit asks AcceptsInsertion about typing, pasting and
// input-method commits before QLineEdit changes the text. The sorted style is a property on the
// widget that AddControlString reads at each insertion, so SetSortedControl has to come before the
// first entry: nothing re-sorts entries already there.
GroupFrame::GroupFrame(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void GroupFrame::setText(const QString& text) {
    m_text = text;
    update();
}

void GroupFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The frame starts half a text line down so that the caption, drawn from y = 0, straddles its
    // top edge; a font height of 16 puts the edge at y = 8.
    const int top = fontMetrics().height() / 2;
    const int w = width(), h = height();
    // Etched frame: a dark line with a light one just inside and below it.
    const QColor dark(128, 128, 128), light(160, 160, 160);
    p.setPen(Qt::NoPen);
    auto frame = [&](int l, int t, int r, int b, const QColor& c) {
        p.fillRect(QRect(l, t, r - l, 1), c);
        p.fillRect(QRect(l, b - 1, r - l, 1), c);
        p.fillRect(QRect(l, t, 1, b - t), c);
        p.fillRect(QRect(r - 1, t, 1, b - t), c);
    };
    // Right and bottom are exclusive: at w = 100 the light right edge is column 99, the dark one
    // column 98. Dark goes last so that it wins where the two frames cross.
    frame(1, top + 1, w, h, light);
    frame(0, top, w - 1, h - 1, dark);
    if (!m_text.isEmpty()) {
        const int tw = fontMetrics().horizontalAdvance(m_text);
        // Clears the frame behind the caption, from x = 8 to two pixels past the text that starts
        // at x = 10.
        p.fillRect(QRect(8, 0, tw + 4, fontMetrics().height()), palette().color(QPalette::Window));
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QPoint(10, fontMetrics().ascent()), m_text);
    }
}

TemplateLabel::TemplateLabel(QWidget* parent) : QLabel(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
}

void TemplateLabel::SetNotify(bool notify) {
    m_notify = notify;
    // Only mouse input is switched here; a link without notify still answers Space.
    setAttribute(Qt::WA_TransparentForMouseEvents, !notify);
}

void TemplateLabel::SetLink(bool link) {
    m_link = link;
    setFocusPolicy(link ? Qt::TabFocus : Qt::NoFocus);
    // The text starts two pixels in, clear of the focus frame's left edge.
    setContentsMargins(link ? 2 : 0, 0, 0, 0);
}

void TemplateLabel::keyPressEvent(QKeyEvent* event) {
    // Enter comes through the dialog's own keys (TemplateKeys.cpp).
    if (m_link && event->key() == Qt::Key_Space && !(event->modifiers() & ~Qt::KeypadModifier)) {
        event->accept();
        Click();
        return;
    }
    QLabel::keyPressEvent(event);
}

void TemplateLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!m_link || !hasFocus()) return;
    QPainter p(this);
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = rect().adjusted(1, 1, -1, -1);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
}

void TemplateLabel::mousePressEvent(QMouseEvent* event) {
    if (m_notify && event->button() == Qt::LeftButton) {
        // Accepting the press keeps it from the parent and brings the matching release here;
        // m_pressed ties the two together.
        m_pressed = true;
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}

void TemplateLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (m_notify && event->button() == Qt::LeftButton) {
        const bool inside = rect().contains(event->position().toPoint());
        const bool was = m_pressed;
        // Cleared before clicked() goes out, so a handler finds the label's state settled. A press
        // released outside the label ends here without a click.
        m_pressed = false;
        event->accept();
        if (was && inside) emit clicked();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

TemplateRadio::TemplateRadio(QWidget* parent) : QRadioButton(parent) {}

void TemplateRadio::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    // With the indicator's right() at 12 and a 20-pixel caption, 12 + 4 + 20 = 36, so a radio 30
    // pixels wide drops its text. Only the paint option is cleared; text() keeps the caption.
    const QRect indicator = style()->subElementRect(QStyle::SE_RadioButtonIndicator, &opt, this);
    // The caption is data here (the editor parses it); a radio too narrow to
    // show it shows only its indicator, as the platform clips it away.
    if (indicator.right() + 4 + fontMetrics().horizontalAdvance(text()) > width()) opt.text.clear();
    p.drawControl(QStyle::CE_RadioButton, opt);
}

TemplateEdit::TemplateEdit(QWidget* parent) : QLineEdit(parent) {}

void TemplateEdit::SetLimitBytes(int bytes) { m_limit = bytes < 0 ? 0 : bytes; }

void TemplateEdit::SetDigitsOnly(bool on) { m_digitsOnly = on; }

bool TemplateEdit::AcceptsInsertion(const QString& typed) const {
    if (typed.isEmpty()) return true;
    if (m_digitsOnly)
        for (QChar c : typed)
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    if (m_limit <= 0) return true;
    // The selection is taken out first because the insertion replaces it: with limit 4, text 1234
    // and 23 selected, inserting 56 counts 2 + 2 and passes.
    QString result = text();
    if (hasSelectedText()) result.remove(selectionStart(), selectedText().size());
    return GbkLength(result) + GbkLength(typed) <= m_limit;
}

void TemplateEdit::keyPressEvent(QKeyEvent* event) {
    if (event == QKeySequence::Paste) {
        QString pasted = QApplication::clipboard()->text();
        pasted.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        // Paste what fits, character by character.
        QString fits;
        for (const QChar c : pasted) {
            // Nothing is inserted until the loop ends, so each test covers the whole prefix. The
            // first refused character stops it: with digits only, 12a3 pastes 12.
            if (!AcceptsInsertion(fits + c)) break;
            fits += c;
        }
        if (!fits.isEmpty()) insert(fits);
        event->accept();
        return;
    }
    const QString typed = event->text();
    // Backspace, arrows and the like carry no printable text and skip the check, so a text the
    // program set beyond the limit can still be shortened.
    const bool printable = !typed.isEmpty() && typed.at(0).isPrint();
    if (printable && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && !AcceptsInsertion(typed)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TemplateEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty() && !AcceptsInsertion(event->commitString())) {
        // A refused commit is dropped whole, not trimmed to fit as a paste is; the preedit text
        // and attributes still go on so that the composition display stays current.
        QInputMethodEvent trimmed(event->preeditString(), event->attributes());
        QLineEdit::inputMethodEvent(&trimmed);
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

namespace {
const char* const kSortedProperty = "sortedEntries";

QCollator& EntryCollator() {
    static QCollator collator = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}
}  // namespace

void SetSortedControl(QWidget* control, bool sorted) {
    if (control) control->setProperty(kSortedProperty, sorted);
}

// A null control, or one never marked, reads as unsorted.
bool IsSortedControl(const QWidget* control) { return control && control->property(kSortedProperty).toBool(); }

int AddControlString(QWidget* control, const QString& text) {
    auto* combo = qobject_cast<QComboBox*>(control);
    auto* list = qobject_cast<QListWidget*>(control);
    if (!combo && !list) return -1;
    const int count = combo ? combo->count() : list->count();
    int at = count;
    if (IsSortedControl(control)) {
        // After equal entries, so that equal names end up side by side in the
        // order they came.
        at = 0;
        while (at < count) {
            const QString entry = combo ? combo->itemText(at) : list->item(at)->text();
            // Stops at the first entry that sorts after the new one, which relies on the existing
            // entries being in order. Adding Beta to Alpha, beta, gamma passes the equal beta and
            // returns 2.
            if (EntryCollator().compare(entry, text) > 0) break;
            ++at;
        }
    }
    if (combo)
        combo->insertItem(at, text);
    else
        list->insertItem(at, text);
    return at;
}
