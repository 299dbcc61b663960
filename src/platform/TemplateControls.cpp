// SPDX-License-Identifier: MIT
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/ClientArea.h"
#include "platform/Controls.h"
#include "platform/QtGeometry.h"
#include "platform/Shell.h"
#include "platform/TemplateDialog.h"
#include "platform/Translated.h"

// The dialog's controls: made from the template (or by a binding), set up
// from the template's style flags, connected to the command table, coloured,
// and reached by id.

namespace {

// The closed height of a combo box: the template's height is that of the
// dropped list, the closed box is as high as its font makes it.
constexpr int kComboClosedHeight = 20;

// Fusion opens a combo box's list as a menu laid over the box, as high as
// its entries need up to the whole screen, and ignores the visible-item
// count; the templates' lists open below their box at the template's height.
class ListBelowBoxStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_ComboBox_Popup) return 0;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

// Parses the platform's "%d" of a dialog field: blanks, an optional sign,
// digits, blanks, and nothing else.
bool ParseDecimal(const QString& text, int* value) {
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) negative = t[i++] == QLatin1Char('-');
    if (i >= t.size()) return false;
    long long v = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < QLatin1Char('0') || t[i] > QLatin1Char('9')) return false;
        v = v * 10 + (t[i].unicode() - '0');
        if (v > INT_MAX + 1LL) return false;
    }
    if (negative) v = -v;
    if (v > INT_MAX || v < INT_MIN) return false;
    *value = static_cast<int>(v);
    return true;
}

}  // namespace

void DDX_Text(DataExchange& dx, int id, int& value) {
    if (dx.Failed()) return;
    TemplateDialog& dlg = dx.Dialog();
    if (!dx.Saving()) {
        dlg.SetDlgItemText(id, QString::number(value));
        return;
    }
    int parsed = 0;
    if (!ParseDecimal(dlg.GetDlgItemText(id), &parsed)) {
        CurrentShell().MessageBox(QCoreApplication::translate("Vexlor", "请输入一个整数。"),
                                  TemplateDialog::ApplicationTitle());
        if (QWidget* w = dlg.GetDlgItem(id)) w->setFocus();
        dx.Fail();
        return;
    }
    value = parsed;
}

void DDX_Text(DataExchange& dx, int id, QString& value) {
    if (dx.Failed()) return;
    if (dx.Saving())
        value = dx.Dialog().GetDlgItemText(id);
    else
        dx.Dialog().SetDlgItemText(id, value);
}

QWidget* TemplateDialog::MakeControl(const ControlTemplate& t) {
    auto binding = t.id != IDC_STATIC ? m_bindings.find(t.id) : m_bindings.end();
    if (binding != m_bindings.end()) return binding->second.make(m_client);
    switch (t.kind) {
        case ControlKind::GroupBox: return new GroupFrame(m_client);
        case ControlKind::Static: return new TemplateLabel(m_client);
        case ControlKind::Icon: return new QLabel(m_client);
        case ControlKind::PushButton:
        case ControlKind::DefPushButton: return new QPushButton(m_client);
        case ControlKind::AutoRadio: return new TemplateRadio(m_client);
        case ControlKind::AutoCheck: return new QCheckBox(m_client);
        case ControlKind::Edit: return new TemplateEdit(m_client);
        case ControlKind::DropDownList:
        case ControlKind::DropDown: return new QComboBox(m_client);
        case ControlKind::ListBox: return new QListWidget(m_client);
    }
    return new QWidget(m_client);
}

// Everything the template says about a control, applied alike to a widget of
// the default class and to one a binding made: a bound control is still the
// template's control, only painted by a class of the program's own.
void TemplateDialog::ConfigureControl(QWidget* w, const ControlTemplate& t) {
    // The template holds the program's own Chinese; the user reads it translated.
    const QString text = Translated(t.text);
    Rect r = ControlRectPixels(t);

    if (auto* label = qobject_cast<TemplateLabel*>(w)) {
        label->SetNotify(t.flags & kNotify);
        label->SetLink(t.flags & kLink);
    }
    if (auto* button = qobject_cast<QPushButton*>(w)) button->setAutoDefault(false);

    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (t.kind == ControlKind::DropDown && !qobject_cast<TemplateEdit*>(combo->lineEdit())) {
            combo->setEditable(true);
            combo->setLineEdit(new TemplateEdit(combo));
            combo->setInsertPolicy(QComboBox::NoInsert);
        }
        if (auto* edit = qobject_cast<TemplateEdit*>(combo->lineEdit())) edit->SetDigitsOnly(t.flags & kDigitsOnly);
        // The template gives the dropped list's height; the closed box is as
        // high as its font makes it.
        const int listHeight = DluToPixels(t.cy) - kComboClosedHeight;
        combo->setMaxVisibleItems(std::max(1, listHeight / 16));
        if (!dynamic_cast<ListBelowBoxStyle*>(combo->style())) {
            auto* style = new ListBelowBoxStyle;
            style->setParent(combo);
            combo->setStyle(style);
        }
        combo->view()->setVerticalScrollBarPolicy((t.flags & kVScroll) ? Qt::ScrollBarAsNeeded
                                                                       : Qt::ScrollBarAlwaysOff);
        r.bottom = r.top + kComboClosedHeight;
    }
    if (auto* list = qobject_cast<QListWidget*>(w))
        list->setVerticalScrollBarPolicy((t.flags & kVScroll) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    SetSortedControl(w, t.flags & kSorted);

    if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(text);
    else if (auto* g = qobject_cast<GroupFrame*>(w))
        g->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(w)) {
        if (t.kind == ControlKind::Icon) {
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
            // Drawn at the screen's resolution on a scaled display.
            const qreal ratio = devicePixelRatioF();
            QImage icon = TemplateIcon(t.resource, static_cast<int>(std::ceil(32 * ratio)));
            icon.setDevicePixelRatio(ratio);
            if (!icon.isNull()) l->setPixmap(QPixmap::fromImage(icon));
            l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        } else {
            l->setText(text);
        }
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(text);
        if (auto* te = qobject_cast<TemplateEdit*>(w)) te->SetDigitsOnly(t.flags & kDigitsOnly);
    }

    // A class of the program's own takes the styles only it can honour (an
    // owner-drawn list, say).
    if (auto* styled = dynamic_cast<TemplateStyled*>(w)) styled->ApplyTemplateStyle(t.flags);

    w->setGeometry(ToQRect(r));
    if (t.flags & kDisabled) w->setEnabled(false);
    if (t.flags & kHidden) w->hide();
}

void TemplateDialog::ConnectControl(QWidget* w, int id) {
    if (auto* label = qobject_cast<TemplateLabel*>(w)) {
        connect(label, &TemplateLabel::clicked, this, [this, id] { Dispatch(id, Notify::Clicked); });
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        connect(button, &QAbstractButton::clicked, this, [this, id] { Dispatch(id, Notify::Clicked); });
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        connect(combo, &QComboBox::activated, this, [this, id](int) { Dispatch(id, Notify::SelEndOk); });
        connect(combo, &QComboBox::currentIndexChanged, this, [this, id](int) { Dispatch(id, Notify::SelChange); });
        if (combo->isEditable())
            connect(combo, &QComboBox::editTextChanged, this,
                    [this, id](const QString&) { Dispatch(id, Notify::EditChange); });
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        connect(edit, &QLineEdit::textChanged, this, [this, id](const QString&) { Dispatch(id, Notify::EditChange); });
    } else if (auto* list = qobject_cast<QListWidget*>(w)) {
        connect(list, &QListWidget::currentRowChanged, this, [this, id](int) { Dispatch(id, Notify::SelChange); });
    }
}

CtlType TemplateDialog::TypeOf(QWidget* w) const {
    if (qobject_cast<QComboBox*>(w)) return CtlType::ComboBox;
    if (qobject_cast<QLineEdit*>(w)) return CtlType::Edit;
    if (qobject_cast<QListWidget*>(w)) return CtlType::ListBox;
    if (qobject_cast<QPushButton*>(w)) return CtlType::Button;
    if (qobject_cast<QAbstractButton*>(w)) {
        // Radios and check boxes draw their text like labels.
        if (qobject_cast<QRadioButton*>(w) || qobject_cast<QCheckBox*>(w)) return CtlType::Static;
        return CtlType::Button;
    }
    return CtlType::Static;
}

void TemplateDialog::ApplyControlColors(QWidget* w, CtlType type) {
    CtlColors c;
    if (!OnCtlColor(c, w, type)) return;
    QPalette pal = w->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(g, QPalette::WindowText, c.text);
        pal.setColor(g, QPalette::Text, c.text);
        pal.setColor(g, QPalette::ButtonText, c.text);
    }
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(g, QPalette::Window, c.background);
        pal.setColor(g, QPalette::Base, c.background);
        pal.setColor(g, QPalette::Button, c.background);
    }
    w->setPalette(pal);
    // A label, radio or check box fills its rectangle with the brush first,
    // then draws its text over it; a group box draws only its frame.
    if (type == CtlType::Static && !qobject_cast<GroupFrame*>(w)) w->setAutoFillBackground(true);
}

void TemplateDialog::RefreshControlColors() {
    if (!m_created) return;
    for (auto& [id, w] : m_controls) ApplyControlColors(w, TypeOf(w));
    for (QObject* o : m_client->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && GetDlgCtrlID(w) == IDC_STATIC) ApplyControlColors(w, TypeOf(w));
}

QWidget* TemplateDialog::GetDlgItem(int id) const {
    auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second;
}

int TemplateDialog::GetDlgCtrlID(const QWidget* control) const {
    for (const auto& [id, w] : m_controls)
        if (w == control) return id;
    return IDC_STATIC;
}

QString TemplateDialog::GetDlgItemText(int id) const {
    QWidget* w = GetDlgItem(id);
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (auto* g = qobject_cast<GroupFrame*>(w)) return g->text();
    if (auto* l = qobject_cast<QListWidget*>(w)) return l->currentItem() ? l->currentItem()->text() : QString();
    return QString();
}

void TemplateDialog::SetDlgItemText(int id, const QString& text) {
    QWidget* w = GetDlgItem(id);
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(text);
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text);
    else if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (c->isEditable())
            c->setEditText(text);
        else
            c->setCurrentIndex(c->findText(text));
    } else if (auto* g = qobject_cast<GroupFrame*>(w))
        g->setText(text);
}

int TemplateDialog::GetDlgItemInt(int id, bool* ok) const {
    int v = 0;
    const bool parsed = ParseDecimal(GetDlgItemText(id), &v);
    if (ok) *ok = parsed;
    return parsed ? v : 0;
}

void TemplateDialog::SetDlgItemInt(int id, int value) { SetDlgItemText(id, QString::number(value)); }

bool TemplateDialog::IsDlgButtonChecked(int id) const {
    auto* b = qobject_cast<QAbstractButton*>(GetDlgItem(id));
    return b && b->isChecked();
}

void TemplateDialog::CheckDlgButton(int id, bool checked) {
    auto* b = qobject_cast<QAbstractButton*>(GetDlgItem(id));
    if (!b) return;
    QButtonGroup* g = b->group();
    const bool exclusive = g && g->exclusive();
    if (exclusive) g->setExclusive(false);  // an exclusive group refuses to clear its checked button
    b->setChecked(checked);
    if (exclusive) g->setExclusive(true);
}

void TemplateDialog::CheckRadioButton(int first, int last, int id) {
    for (int i = first; i <= last; ++i)
        if (i != id) CheckDlgButton(i, false);
    CheckDlgButton(id, true);
}

void TemplateDialog::ClickDlgButton(int id) {
    if (auto* b = qobject_cast<QAbstractButton*>(GetDlgItem(id))) b->click();
}

void TemplateDialog::EnableDlgItem(int id, bool enabled) {
    if (QWidget* w = GetDlgItem(id)) w->setEnabled(enabled);
}

bool TemplateDialog::IsDlgItemEnabled(int id) const {
    const QWidget* w = GetDlgItem(id);
    return w && w->isEnabled();
}

void TemplateDialog::SetDlgItemToolTip(int id, const QString& text) {
    if (QWidget* w = GetDlgItem(id)) w->setToolTip(text);
}

void TemplateDialog::ShowDlgItem(int id, bool shown) {
    if (QWidget* w = GetDlgItem(id)) w->setVisible(shown);
}

void TemplateDialog::LimitText(int id, int bytes) {
    QWidget* w = GetDlgItem(id);
    if (auto* c = qobject_cast<QComboBox*>(w)) w = c->lineEdit();
    if (auto* te = qobject_cast<TemplateEdit*>(w))
        te->SetLimitBytes(bytes);
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setMaxLength(bytes > 0 ? bytes : 32767);
}

Rect TemplateDialog::GetDlgItemRect(int id) const {
    QWidget* w = GetDlgItem(id);
    return w ? FromQRect(w->geometry()) : Rect();
}
