#include "platform/TemplateDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <climits>

#include "platform/Controls.h"
#include "platform/QtGeometry.h"
#include "platform/Shell.h"

// ---- the client area ----------------------------------------------------------------

// The widget that holds the controls and hands paint and mouse input to the
// dialog's handlers in client coordinates.
class ClientArea : public QWidget {
public:
    explicit ClientArea(TemplateDialog* dialog) : QWidget(dialog), m_dialog(dialog) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAutoFillBackground(false);
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        PaintDC dc(painter, Rect(0, 0, width(), height()), event->region());
        m_dialog->OnEraseBkgnd(dc);
        m_dialog->OnPaint(dc);
    }

    // Without mouse capture the dialog sees only what happens over its own
    // client area and not over a control that takes mouse input. Qt grabs
    // the mouse implicitly while a button is held, so the events it delivers
    // from elsewhere are dropped here.
    bool Seen(const QMouseEvent* e) const {
        const QPoint p = e->position().toPoint();
        return rect().contains(p) && childAt(p) == nullptr;
    }

    void mousePressEvent(QMouseEvent* e) override {
        e->accept();
        if (!Seen(e)) return;
        Press(e);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        // The dialog class takes no double clicks: the second click is a press.
        e->accept();
        if (!Seen(e)) return;
        Press(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        e->accept();
        if (!Seen(e)) return;
        m_dialog->SetPointerShape(Qt::ArrowCursor);
        const unsigned flags = m_dialog->MouseFlags(e->buttons(), e->modifiers());
        const Point p = FromQPoint(e->position().toPoint());
        if (e->button() == Qt::LeftButton) m_dialog->OnLButtonUp(flags, p);
        else if (e->button() == Qt::RightButton) m_dialog->OnRButtonUp(flags, p);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        e->accept();
        if (!Seen(e)) return;
        m_dialog->SetPointerShape(Qt::ArrowCursor);
        m_dialog->OnMouseMove(m_dialog->MouseFlags(e->buttons(), e->modifiers()), FromQPoint(e->position().toPoint()));
    }
    void wheelEvent(QWheelEvent* e) override {
        e->accept();
        const int dy = e->angleDelta().y();
        if (dy == 0) return;
        // One step per event, whatever its size: the handler counts messages.
        const unsigned flags = m_dialog->MouseFlags(e->buttons(), e->modifiers());
        m_dialog->OnMouseWheel(flags, dy > 0 ? WHEEL_DELTA : -WHEEL_DELTA, FromQPoint(e->globalPosition().toPoint()));
    }

private:
    void Press(QMouseEvent* e) {
        m_dialog->SetPointerShape(Qt::ArrowCursor);
        const unsigned flags = m_dialog->MouseFlags(e->buttons(), e->modifiers());
        const Point p = FromQPoint(e->position().toPoint());
        if (e->button() == Qt::LeftButton) m_dialog->OnLButtonDown(flags, p);
        else if (e->button() == Qt::RightButton) m_dialog->OnRButtonDown(flags, p);
    }

    TemplateDialog* m_dialog;
};

// ---- statics ----------------------------------------------------------------------

namespace {

TemplateDialog::ModalHook& Hook() {
    static TemplateDialog::ModalHook hook;
    return hook;
}
std::vector<TemplateDialog*>& Running() {
    static std::vector<TemplateDialog*> running;
    return running;
}
bool g_quitPosted = false;
int g_quitCode = 0;
QString& AppTitle() {
    static QString title;
    return title;
}

// The closed height of a combo box: the template's height is that of the
// dropped list, the closed box is as high as its font makes it.
constexpr int kComboClosedHeight = 20;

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

Qt::Key QtKeyFromVirtual(int vk, QString* text) {
    if (vk >= 0x30 && vk <= 0x39) {
        *text = QString(QChar(vk));
        return Qt::Key(Qt::Key_0 + (vk - 0x30));
    }
    if (vk >= 0x41 && vk <= 0x5A) {
        *text = QString(QChar(vk)).toLower();
        return Qt::Key(Qt::Key_A + (vk - 0x41));
    }
    switch (vk) {
        case VK_BACK: *text = QString(QChar(8)); return Qt::Key_Backspace;
        case VK_TAB: *text = QStringLiteral("\t"); return Qt::Key_Tab;
        case VK_RETURN: *text = QStringLiteral("\r"); return Qt::Key_Return;
        case VK_ESCAPE: *text = QString(QChar(27)); return Qt::Key_Escape;
        case VK_SPACE: *text = QStringLiteral(" "); return Qt::Key_Space;
        case VK_DELETE: text->clear(); return Qt::Key_Delete;
        default: text->clear(); return Qt::Key_unknown;
    }
}

}  // namespace

const std::vector<TemplateDialog*>& RunningModalDialogs() { return Running(); }

int VirtualKeyFromQt(int key, Qt::KeyboardModifiers modifiers) {
    const bool keypad = modifiers & Qt::KeypadModifier;
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return (keypad ? 0x60 : 0x30) + (key - Qt::Key_0);
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 0x41 + (key - Qt::Key_A);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 0x70 + (key - Qt::Key_F1);
    switch (key) {
        case Qt::Key_Backspace: return VK_BACK;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return VK_TAB;
        case Qt::Key_Return:
        case Qt::Key_Enter: return VK_RETURN;
        case Qt::Key_Escape: return VK_ESCAPE;
        case Qt::Key_Space: return VK_SPACE;
        case Qt::Key_PageUp: return 0x21;
        case Qt::Key_PageDown: return 0x22;
        case Qt::Key_End: return 0x23;
        case Qt::Key_Home: return 0x24;
        case Qt::Key_Left: return VK_LEFT;
        case Qt::Key_Up: return VK_UP;
        case Qt::Key_Right: return VK_RIGHT;
        case Qt::Key_Down: return VK_DOWN;
        case Qt::Key_Insert: return 0x2D;
        case Qt::Key_Delete: return VK_DELETE;
        case Qt::Key_Shift: return 0x10;
        case Qt::Key_Control: return 0x11;
        case Qt::Key_Alt: return 0x12;
        case Qt::Key_Asterisk: return keypad ? 0x6A : 0x38;
        case Qt::Key_Plus: return keypad ? 0x6B : 0xBB;
        case Qt::Key_Minus: return keypad ? 0x6D : 0xBD;
        case Qt::Key_Period: return keypad ? 0x6E : 0xBE;
        case Qt::Key_Slash: return keypad ? 0x6F : 0xBF;
        case Qt::Key_Equal: return 0xBB;
        case Qt::Key_Comma: return 0xBC;
        default: return 0;
    }
}

void PaintDC::BitBlt(int x, int y, Surface& surface) {
    if (!surface.IsValid()) return;
    m_painter.drawImage(QPoint(x, y), surface.Image());
}

void SystemMenu::Enable(int id, bool enabled) {
    for (auto& item : m_items)
        if (item.id == id) item.enabled = enabled;
}

void DDX_Text(DataExchange& dx, int id, int& value) {
    if (dx.Failed()) return;
    TemplateDialog& dlg = dx.Dialog();
    if (!dx.Saving()) {
        dlg.SetDlgItemText(id, QString::number(value));
        return;
    }
    int parsed = 0;
    if (!ParseDecimal(dlg.GetDlgItemText(id), &parsed)) {
        CurrentShell().MessageBox(QStringLiteral("请输入一个整数。"), TemplateDialog::ApplicationTitle());
        if (QWidget* w = dlg.GetDlgItem(id)) w->setFocus();
        dx.Fail();
        return;
    }
    value = parsed;
}

void DDX_Text(DataExchange& dx, int id, QString& value) {
    if (dx.Failed()) return;
    if (dx.Saving()) value = dx.Dialog().GetDlgItemText(id);
    else dx.Dialog().SetDlgItemText(id, value);
}

// ---- construction -----------------------------------------------------------------

TemplateDialog::TemplateDialog(int templateId, QWidget* parent)
    : QDialog(parent, (parent ? Qt::Dialog : Qt::Window) | Qt::FramelessWindowHint),
      m_template(FindDialogTemplate(templateId)) {
    if (m_template) m_title = QString::fromUtf8(m_template->caption);
    setWindowTitle(m_title);
    setMouseTracking(true);
}

TemplateDialog::~TemplateDialog() {
    // A subclass frees what it owns in its own destructor; by now only the
    // base's share of the destroy handling is left.
    m_destroyed = true;
    if (qApp) qApp->removeEventFilter(this);
    auto& running = Running();
    running.erase(std::remove(running.begin(), running.end(), this), running.end());
}

void TemplateDialog::SetModalHook(ModalHook hook) { Hook() = std::move(hook); }

void TemplateDialog::PostQuitMessage(int exitCode) {
    g_quitPosted = true;
    g_quitCode = exitCode;
    for (TemplateDialog* d : std::vector<TemplateDialog*>(Running())) {
        d->m_result = -1;
        d->m_ended = true;
        d->QDialog::done(-1);
    }
}

bool TemplateDialog::QuitPosted() { return g_quitPosted; }
int TemplateDialog::QuitExitCode() { return g_quitCode; }
void TemplateDialog::ResetQuit() {
    g_quitPosted = false;
    g_quitCode = 0;
}

void TemplateDialog::SetApplicationTitle(const QString& title) { AppTitle() = title; }
QString TemplateDialog::ApplicationTitle() { return AppTitle(); }

QFont TemplateDialog::TemplateFont() const {
    LogFont lf;
    if (m_template) {
        lf.faceName = QString::fromUtf8(m_template->fontFace);
        // Points at 96 dpi, as an em height in pixels.
        lf.height = -((m_template->pointSize * 96 + 36) / 72);
    }
    return MakeFont(lf);
}

bool TemplateDialog::Create() {
    if (m_created) return true;
    if (!m_template) return false;

    const int cw = DialogClientWidth(*m_template);
    const int ch = DialogClientHeight(*m_template);
    setFixedSize(cw + 2 * (kCxFrame + 1), ch + kCyCaption + kCyFrame + kCyFrame + 1);
    setFont(TemplateFont());
    m_client = new ClientArea(this);
    m_client->setGeometry(kCxFrame + 1, kCyCaption + kCyFrame, cw, ch);

    m_systemMenu.Clear();
    m_systemMenu.Append(SC_RESTORE, QStringLiteral("还原(&R)"), false);
    m_systemMenu.Append(SC_MOVE, QStringLiteral("移动(&M)"));
    m_systemMenu.Append(SC_MINIMIZE, QStringLiteral("最小化(&N)"));
    m_systemMenu.Append(SC_CLOSE, QStringLiteral("关闭(&C)\tAlt+F4"));

    CtlColors dialogColors;
    if (OnCtlColor(dialogColors, this, CtlType::Dialog)) {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, dialogColors.background);
        pal.setColor(QPalette::WindowText, dialogColors.text);
        setPalette(pal);
    }

    QButtonGroup* group = nullptr;
    for (const ControlTemplate& t : m_template->controls) {
        if (t.flags & kGroup) group = nullptr;
        QWidget* w = MakeControl(t);
        Rect r = ControlRectPixels(t);
        if (qobject_cast<QComboBox*>(w)) r.bottom = r.top + kComboClosedHeight;
        w->setGeometry(ToQRect(r));
        if (t.flags & kDisabled) w->setEnabled(false);
        if (t.flags & kHidden) w->hide();
        if (auto* radio = qobject_cast<QRadioButton*>(w)) {
            radio->setAutoExclusive(false);
            if (!group) {
                group = new QButtonGroup(this);
                group->setExclusive(true);
                m_radioGroups.push_back(group);
            }
            group->addButton(radio);
        }
        if (t.id != IDC_STATIC) {
            w->setProperty("controlId", t.id);
            w->setObjectName(QStringLiteral("ctrl_%1").arg(t.id));
            m_controls[t.id] = w;
            ConnectControl(w, t.id);
            auto b = m_bindings.find(t.id);
            if (b != m_bindings.end()) b->second.assign(w);
        }
        ApplyControlColors(w, TypeOf(w));
    }

    qApp->installEventFilter(this);
    m_created = true;
    m_destroyed = false;
    if (OnInitDialog()) {
        // The first control that takes the keyboard gets the focus.
        for (const ControlTemplate& t : m_template->controls) {
            auto it = m_controls.find(t.id);
            if (it == m_controls.end()) continue;
            QWidget* w = it->second;
            if (!w->isHidden() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
                w->setFocus();
                break;
            }
        }
    }
    return true;
}

QWidget* TemplateDialog::MakeControl(const ControlTemplate& t) {
    QWidget* w = nullptr;
    auto binding = t.id != IDC_STATIC ? m_bindings.find(t.id) : m_bindings.end();
    const QString text = QString::fromUtf8(t.text);
    if (binding != m_bindings.end()) {
        w = binding->second.make(m_client);
    } else {
        switch (t.kind) {
            case ControlKind::GroupBox: w = new GroupFrame(m_client); break;
            case ControlKind::Static: {
                auto* label = new TemplateLabel(m_client);
                label->SetNotify(t.flags & kNotify);
                w = label;
                break;
            }
            case ControlKind::Icon: {
                auto* label = new QLabel(m_client);
                label->setAttribute(Qt::WA_TransparentForMouseEvents);
                const int size = 32;
                const QImage icon = TemplateIcon(t.resource, size);
                if (!icon.isNull()) label->setPixmap(QPixmap::fromImage(icon));
                label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                w = label;
                break;
            }
            case ControlKind::PushButton:
            case ControlKind::DefPushButton: {
                auto* button = new QPushButton(m_client);
                button->setAutoDefault(false);
                w = button;
                break;
            }
            case ControlKind::AutoRadio: w = new TemplateRadio(m_client); break;
            case ControlKind::AutoCheck: w = new QCheckBox(m_client); break;
            case ControlKind::Edit: w = new TemplateEdit(m_client); break;
            case ControlKind::DropDownList: w = new QComboBox(m_client); break;
            case ControlKind::DropDown: {
                auto* combo = new QComboBox(m_client);
                combo->setEditable(true);
                combo->setLineEdit(new TemplateEdit(combo));
                combo->setInsertPolicy(QComboBox::NoInsert);
                w = combo;
                break;
            }
            case ControlKind::ListBox: w = new QListWidget(m_client); break;
        }
    }
    if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(text);
    else if (auto* g = qobject_cast<GroupFrame*>(w)) g->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(w)) {
        if (t.kind != ControlKind::Icon) l->setText(text);
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(text);
        if (auto* te = qobject_cast<TemplateEdit*>(w)) te->SetDigitsOnly(t.flags & kDigitsOnly);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        // The template gives the dropped list's height.
        const int listHeight = DluToPixels(t.cy) - kComboClosedHeight;
        c->setMaxVisibleItems(std::max(1, listHeight / 16));
    }
    return w;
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
            connect(combo, &QComboBox::editTextChanged, this, [this, id](const QString&) { Dispatch(id, Notify::EditChange); });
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

// ---- lifecycle ------------------------------------------------------------------

int TemplateDialog::DoModal() {
    if (!m_created && !Create()) return -1;
    m_ended = false;
    m_result = 0;
    Running().push_back(this);
    m_inModal = true;
    if (Hook()) {
        Hook()(*this);
    } else if (!g_quitPosted) {
        exec();
    }
    m_inModal = false;
    auto& running = Running();
    running.erase(std::remove(running.begin(), running.end(), this), running.end());
    const int result = (m_ended && !g_quitPosted) ? m_result : -1;
    hide();
    DestroyWindow();
    return result;
}

void TemplateDialog::EndDialog(int result) { done(result); }

void TemplateDialog::done(int result) {
    m_result = result;
    m_ended = true;
    QDialog::done(result);
}

void TemplateDialog::reject() { Dispatch(IDCANCEL, Notify::Clicked); }

void TemplateDialog::accept() { Dispatch(IDOK, Notify::Clicked); }

void TemplateDialog::DestroyWindow() {
    if (!m_created || m_destroyed) return;
    m_destroyed = true;
    qApp->removeEventFilter(this);
    OnDestroy();
}

// ---- geometry -------------------------------------------------------------------

QWidget* TemplateDialog::ClientWidget() const { return m_client; }

Rect TemplateDialog::GetClientRect() const {
    if (!m_client) return Rect();
    return Rect(0, 0, m_client->width(), m_client->height());
}

Rect TemplateDialog::GetWindowRect() const {
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    return Rect::FromSize(origin.x(), origin.y(), width(), height());
}

Rect TemplateDialog::ClientRectInWindow() const {
    if (!m_client) return Rect();
    return FromQRect(m_client->geometry());
}

Point TemplateDialog::ScreenToClient(Point screen) const {
    if (!m_client) return screen;
    return FromQPoint(m_client->mapFromGlobal(ToQPoint(screen)));
}

Point TemplateDialog::ClientToScreen(Point client) const {
    if (!m_client) return client;
    return FromQPoint(m_client->mapToGlobal(ToQPoint(client)));
}

Point TemplateDialog::WindowToScreen(Point window) const { return FromQPoint(mapToGlobal(ToQPoint(window))); }

void TemplateDialog::InvalidateRect(const Rect& r, bool) {
    if (m_client && !r.IsEmpty()) m_client->update(ToQRect(r));
}

void TemplateDialog::Invalidate(bool) {
    if (m_client) m_client->update();
}

void TemplateDialog::UpdateWindow() {
    if (m_client) m_client->repaint();
}

void TemplateDialog::InvalidateFrame() { update(); }

void TemplateDialog::SetPointerShape(Qt::CursorShape shape) {
    if (m_client && m_client->cursor().shape() != shape) m_client->setCursor(shape);
    if (cursor().shape() != shape) setCursor(shape);
}

QString TemplateDialog::GetWindowText() const { return m_title; }

void TemplateDialog::SetWindowText(const QString& text) {
    m_title = text;
    setWindowTitle(text);
    InvalidateFrame();
}

// ---- controls -------------------------------------------------------------------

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
    if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(text);
    else if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(text);
    else if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (c->isEditable()) c->setEditText(text);
        else c->setCurrentIndex(c->findText(text));
    } else if (auto* g = qobject_cast<GroupFrame*>(w)) g->setText(text);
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

void TemplateDialog::ShowDlgItem(int id, bool shown) {
    if (QWidget* w = GetDlgItem(id)) w->setVisible(shown);
}

void TemplateDialog::LimitText(int id, int bytes) {
    QWidget* w = GetDlgItem(id);
    if (auto* c = qobject_cast<QComboBox*>(w)) w = c->lineEdit();
    if (auto* te = qobject_cast<TemplateEdit*>(w)) te->SetLimitBytes(bytes);
    else if (auto* e = qobject_cast<QLineEdit*>(w)) e->setMaxLength(bytes > 0 ? bytes : 32767);
}

Rect TemplateDialog::GetDlgItemRect(int id) const {
    QWidget* w = GetDlgItem(id);
    return w ? FromQRect(w->geometry()) : Rect();
}

// ---- messages -------------------------------------------------------------------

void TemplateDialog::SendNotify(int id, Notify code) { Dispatch(id, code); }

void TemplateDialog::Dispatch(int id, Notify code) {
    for (const CommandRow& row : m_commands) {
        if (row.code == code && id >= row.first && id <= row.last) {
            row.handler(id);
            return;
        }
    }
    OnUnhandledCommand(id, code);
}

void TemplateDialog::OnUnhandledCommand(int id, Notify code) {
    if (code != Notify::Clicked) return;
    if (id == IDOK) OnOK();
    else if (id == IDCANCEL) OnCancel();
}

void TemplateDialog::SendCloseMessage() { OnClose(); }

bool TemplateDialog::UpdateData(bool saveAndValidate) {
    DataExchange dx(*this, saveAndValidate);
    DoDataExchange(dx);
    return !dx.Failed();
}

void TemplateDialog::ShowSystemMenu(Point screen) {
    m_systemMenu.Enable(SC_RESTORE, isMinimized());
    QMenu menu(this);
    for (const SystemMenu::Item& item : m_systemMenu.Items()) {
        if (item.id == 0) {
            menu.addSeparator();
            continue;
        }
        QAction* a = menu.addAction(item.text);
        a->setData(item.id);
        a->setEnabled(item.enabled);
    }
    QAction* chosen = menu.exec(ToQPoint(screen));
    if (chosen) OnSysCommand(chosen->data().toInt());
}

unsigned TemplateDialog::MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) const {
    unsigned f = 0;
    if (buttons & Qt::LeftButton) f |= MK_LBUTTON;
    if (buttons & Qt::RightButton) f |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) f |= MK_MBUTTON;
    if (mods & Qt::ShiftModifier) f |= MK_SHIFT;
    if (mods & Qt::ControlModifier) f |= MK_CONTROL;
    return f;
}

// ---- default handlers ----------------------------------------------------------

bool TemplateDialog::OnInitDialog() {
    UpdateData(false);
    return true;
}

void TemplateDialog::DoDataExchange(DataExchange&) {}

void TemplateDialog::OnOK() {
    if (!UpdateData(true)) return;
    EndDialog(IDOK);
}

void TemplateDialog::OnCancel() { EndDialog(IDCANCEL); }

void TemplateDialog::OnPaint(PaintDC&) {}

bool TemplateDialog::OnEraseBkgnd(PaintDC& dc) {
    dc.Painter().fillRect(ToQRect(dc.ClientRect()), palette().color(QPalette::Window));
    return true;
}

void TemplateDialog::OnLButtonDown(unsigned, Point) {}
void TemplateDialog::OnLButtonUp(unsigned, Point) {}
void TemplateDialog::OnRButtonDown(unsigned, Point) {}
void TemplateDialog::OnRButtonUp(unsigned, Point) {}
void TemplateDialog::OnMouseMove(unsigned, Point) {}
bool TemplateDialog::OnMouseWheel(unsigned, int, Point) { return false; }
bool TemplateDialog::OnCtlColor(CtlColors&, QWidget*, CtlType) { return false; }
bool TemplateDialog::PreTranslateMessage(KeyMessage&) { return false; }

void TemplateDialog::OnClose() {
    // The platform turns the close message into the cancel command.
    Dispatch(IDCANCEL, Notify::Clicked);
}

void TemplateDialog::OnDestroy() {}

void TemplateDialog::OnSysCommand(int id) {
    switch (id & 0xFFF0) {
        case SC_CLOSE: SendCloseMessage(); break;
        case SC_MINIMIZE: showMinimized(); break;
        case SC_RESTORE: showNormal(); break;
        case SC_MOVE: BeginKeyboardMove(); break;
        default: break;
    }
}

int TemplateDialog::OnNcHitTest(Point p) {
    if (ClientRectInWindow().Contains(p)) return HTCLIENT;
    if (p.x < 0 || p.y < 0 || p.x >= width() || p.y >= height()) return HTNOWHERE;
    if (p.y < kCyCaption + kCyFrame) return HTCAPTION;
    return HTBORDER;
}

void TemplateDialog::OnNcPaint(QPainter& painter) {
    const QRegion frame = QRegion(rect()) - QRegion(ToQRect(ClientRectInWindow()));
    for (const QRect& r : frame) painter.fillRect(r, QColor(64, 64, 64));
    painter.setPen(Qt::white);
    painter.drawText(QRect(kCxFrame + 22, kCyFrame + 2, width() - 2 * kCxFrame - 22, 30),
                     Qt::AlignLeft | Qt::AlignTop, m_title);
}

void TemplateDialog::OnNcMouseMove(int, Point) {}
void TemplateDialog::OnNcLButtonDown(int, Point) {}

void TemplateDialog::OnNcRButtonUp(int hitTest, Point p) {
    if (hitTest == HTCAPTION) ShowSystemMenu(WindowToScreen(p));
}

void TemplateDialog::OnActivate(bool) { InvalidateFrame(); }

QImage TemplateDialog::TemplateIcon(int, int) { return QImage(); }

// ---- Qt events ------------------------------------------------------------------

void TemplateDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    OnNcPaint(painter);
}

void TemplateDialog::mousePressEvent(QMouseEvent* e) {
    e->accept();
    const QPoint p = e->position().toPoint();
    SetPointerShape(Qt::ArrowCursor);
    if (m_keyboardMove) {
        m_keyboardMove = false;
        releaseMouse();
        releaseKeyboard();
        return;
    }
    const int hit = OnNcHitTest(FromQPoint(p));
    if (e->button() != Qt::LeftButton) return;
    if (hit == HTCAPTION) {
        m_captionPressed = true;
        m_captionMoved = false;
        m_pressWindowPoint = p;
        m_pressGlobal = e->globalPosition().toPoint();
        m_pressWindowPos = pos();
        return;
    }
    OnNcLButtonDown(hit, FromQPoint(p));
}

void TemplateDialog::mouseDoubleClickEvent(QMouseEvent* e) { mousePressEvent(e); }

void TemplateDialog::mouseMoveEvent(QMouseEvent* e) {
    e->accept();
    const QPoint global = e->globalPosition().toPoint();
    if (m_keyboardMove) {
        move(m_pressWindowPos + (global - m_pressGlobal));
        return;
    }
    if (m_captionPressed && (e->buttons() & Qt::LeftButton)) {
        if (!m_captionMoved && (global - m_pressGlobal).manhattanLength() < QApplication::startDragDistance()) return;
        if (!m_captionMoved) {
            m_captionMoved = true;
            // Let the window manager move the window where it can; otherwise
            // follow the pointer ourselves.
            if (windowHandle() && windowHandle()->startSystemMove()) {
                m_captionPressed = false;
                return;
            }
        }
        move(m_pressWindowPos + (global - m_pressGlobal));
        return;
    }
    SetPointerShape(Qt::ArrowCursor);
    const Point p = FromQPoint(e->position().toPoint());
    OnNcMouseMove(OnNcHitTest(p), p);
}

void TemplateDialog::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
    const Point p = FromQPoint(e->position().toPoint());
    if (e->button() == Qt::LeftButton) {
        if (m_captionPressed) {
            m_captionPressed = false;
            if (!m_captionMoved) OnNcLButtonDown(HTCAPTION, FromQPoint(m_pressWindowPoint));
        }
        return;
    }
    if (e->button() == Qt::RightButton) {
        const int hit = OnNcHitTest(p);
        if (hit != HTCLIENT) OnNcRButtonUp(hit, p);
    }
}

void TemplateDialog::closeEvent(QCloseEvent* e) {
    // The window manager's close (Alt+F4, the task bar) is the close message;
    // whether the dialog ends is the handler's decision.
    e->ignore();
    if (m_created && !m_ended) OnClose();
}

void TemplateDialog::keyPressEvent(QKeyEvent* e) {
    // The dialog keys are handled on the way in (eventFilter); nothing is
    // left for QDialog's own Enter and Escape handling.
    QWidget::keyPressEvent(e);
}

void TemplateDialog::changeEvent(QEvent* e) {
    if (e->type() == QEvent::ActivationChange) OnActivate(isActiveWindow());
    QDialog::changeEvent(e);
}

void TemplateDialog::BeginKeyboardMove() {
    m_keyboardMove = true;
    m_pressGlobal = QCursor::pos();
    m_pressWindowPos = pos();
    setCursor(Qt::SizeAllCursor);
    grabMouse();
    grabKeyboard();
}

void TemplateDialog::MoveWindowBy(QPoint delta) { move(pos() + delta); }

bool TemplateDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !m_created || m_destroyed) return false;
    auto* target = qobject_cast<QWidget*>(watched);
    if (!target || target->window() != this) return false;
    // Qt hands a key the receiver did not use on to its parents, the same
    // event each time: the dialog sees it once, at the first receiver.
    auto* key = static_cast<QKeyEvent*>(event);
    if (key == m_lastKey && key->timestamp() == m_lastKeyTime && m_lastKeyTarget && target != m_lastKeyTarget &&
        target->isAncestorOf(m_lastKeyTarget))
        return false;
    m_lastKey = key;
    m_lastKeyTime = key->timestamp();
    m_lastKeyTarget = target;
    return HandleDialogKey(target, key);
}

bool TemplateDialog::HandleDialogKey(QWidget* target, QKeyEvent* key) {
    static bool delivering = false;
    if (delivering) return false;

    if (m_keyboardMove) {
        switch (key->key()) {
            case Qt::Key_Left: MoveWindowBy(QPoint(-8, 0)); break;
            case Qt::Key_Right: MoveWindowBy(QPoint(8, 0)); break;
            case Qt::Key_Up: MoveWindowBy(QPoint(0, -8)); break;
            case Qt::Key_Down: MoveWindowBy(QPoint(0, 8)); break;
            case Qt::Key_Escape: move(m_pressWindowPos); [[fallthrough]];
            case Qt::Key_Return:
            case Qt::Key_Enter:
                m_keyboardMove = false;
                unsetCursor();
                releaseMouse();
                releaseKeyboard();
                break;
            default: break;
        }
        return true;
    }

    // A control inside a combo box (its edit) counts as the combo.
    QWidget* control = target;
    int id = GetDlgCtrlID(control);
    if (id == IDC_STATIC && target->parentWidget()) {
        if (auto* combo = qobject_cast<QComboBox*>(target->parentWidget())) {
            control = combo;
            id = GetDlgCtrlID(combo);
        }
    }

    KeyMessage msg;
    msg.target = control;
    msg.targetId = id;
    msg.virtualKey = VirtualKeyFromQt(key->key(), key->modifiers());
    msg.modifiers = key->modifiers();
    msg.keypad = key->modifiers() & Qt::KeypadModifier;
    msg.autoRepeat = key->isAutoRepeat();
    const int original = msg.virtualKey;
    if (PreTranslateMessage(msg)) return true;
    if (msg.virtualKey != original) {
        // The handler turned the key into another one: deliver that instead.
        QString text;
        const Qt::Key replacement = QtKeyFromVirtual(msg.virtualKey, &text);
        if (replacement != Qt::Key_unknown) {
            QKeyEvent substitute(QEvent::KeyPress, replacement, Qt::NoModifier, text);
            delivering = true;
            QCoreApplication::sendEvent(target, &substitute);
            delivering = false;
        }
        return true;
    }

    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::AltModifier && key->key() == Qt::Key_Space) {
        ShowSystemMenu(WindowToScreen(Point(kCxFrame + 1, kCyCaption + kCyFrame)));
        return true;
    }
    if (mods == Qt::AltModifier && key->key() == Qt::Key_F4) {
        OnSysCommand(SC_CLOSE);
        return true;
    }
    if (mods != Qt::NoModifier) return false;
    if (key->key() == Qt::Key_Escape) {
        Dispatch(IDCANCEL, Notify::Clicked);
        return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        // A push button with the focus is the default button; otherwise Enter
        // is the template's default button, or IDOK.
        auto* button = qobject_cast<QAbstractButton*>(control);
        if (button && !qobject_cast<QRadioButton*>(button) && !qobject_cast<QCheckBox*>(button)) {
            if (button->isEnabled()) button->click();
            return true;
        }
        int defaultId = IDOK;
        for (const ControlTemplate& t : m_template->controls)
            if (t.kind == ControlKind::DefPushButton) defaultId = t.id;
        QWidget* def = GetDlgItem(defaultId);
        if (def && !def->isEnabled()) return true;
        Dispatch(defaultId, Notify::Clicked);
        return true;
    }
    return false;
}
