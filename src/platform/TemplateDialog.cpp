// SPDX-License-Identifier: MIT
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

#include "platform/ClientArea.h"
#include "platform/ControlAccessibility.h"
#include "platform/Controls.h"
#include "platform/QtGeometry.h"
#include "platform/Shell.h"
#include "platform/WindowPlacement.h"
#include "platform/Translated.h"

// ---- statics ----------------------------------------------------------------------

namespace {

// A function-local static is built on first use, so the hook may be set at any point of start-up.
// While it is empty, DoModal runs Qt's own event loop.
TemplateDialog::ModalHook& Hook() {
    static TemplateDialog::ModalHook hook;
    return hook;
}
// The dialogs now inside DoModal, innermost last. DoModal adds and removes its own entry, and the
// destructor removes it as well, so that PostQuitMessage never reaches a deleted dialog.
std::vector<TemplateDialog*>& Running() {
    static std::vector<TemplateDialog*> running;
    return running;
}
// Stays set until ResetQuit. Meanwhile DoModal does not enter exec() and its result is -1, so
// dialogs opened while the program is quitting return at once.
bool g_quitPosted = false;
int g_quitCode = 0;
QString& AppTitle() {
    static QString title;
    return title;
}

}  // namespace

const std::vector<TemplateDialog*>& RunningModalDialogs() { return Running(); }

// Image() ends any drawing still open on the surface and carries the device pixel ratio, so (x, y)
// is in window pixels and the picture keeps its logical size on a scaled display.
void PaintDC::BitBlt(int x, int y, Surface& surface) {
    if (!surface.IsValid()) return;
    m_painter.drawImage(QPoint(x, y), surface.Image());
}

// ---- construction -----------------------------------------------------------------

TemplateDialog::TemplateDialog(const DialogTemplate& dialogTemplate, QWidget* parent)
    : QDialog(parent, (parent ? Qt::Dialog : Qt::Window) | Qt::FramelessWindowHint), m_template(&dialogTemplate) {
    if (m_template) m_title = Translated(m_template->caption);
    setWindowTitle(m_title);
    // Without tracking, Qt reports mouse moves only while a button is held.
    setMouseTracking(true);
}

TemplateDialog::~TemplateDialog() {
    // A subclass frees what it owns in its own destructor; by now only the
    // base's share of the destroy handling is left.
    m_destroyed = true;
    // qApp is null when the dialog outlives the application object.
    if (qApp) qApp->removeEventFilter(this);
    // Hiding a window that is still shown moves the focus, and an editable
    // combo that loses it may change its selection: no notification may
    // reach the command table, which is gone once this body has run.
    for (const auto& [id, control] : m_controls) QObject::disconnect(control, nullptr, this, nullptr);
    auto& running = Running();
    running.erase(std::remove(running.begin(), running.end(), this), running.end());
}

void TemplateDialog::SetModalHook(ModalHook hook) { Hook() = std::move(hook); }

void TemplateDialog::PostQuitMessage(int exitCode) {
    g_quitPosted = true;
    g_quitCode = exitCode;
    // Walks a copy, since what done() sets off may change the list. The qualified call below goes
    // straight to Qt's version, past any override.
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
        // Adding 36, half of the divisor 72, rounds to the nearest pixel: 8 points give (768 + 36)
        // / 72 = 11, where plain division would give 10. The minus sign marks an em height rather
        // than a cell height.
        lf.faceName = QString::fromUtf8(m_template->fontFace);
        // Points at 96 dpi, as an em height in pixels.
        lf.height = -((m_template->pointSize * 96 + 36) / 72);
    }
    return MakeDialogFont(lf, devicePixelRatioF());
}

// Builds the client area and the controls once; a repeated call returns true and changes nothing.
// DoModal calls it when the caller has not.
bool TemplateDialog::Create() {
    if (m_created) return true;
    if (!m_template) return false;

    const int cw = DialogClientWidth(*m_template);
    const int ch = DialogClientHeight(*m_template);
    // These margins must agree with the client area's origin set below: frame plus one pixel at
    // the left and right, caption and frame above, frame plus one pixel below.
    setFixedSize(cw + 2 * (kCxFrame + 1), ch + kCyCaption + kCyFrame + kCyFrame + 1);
    setFont(TemplateFont());
    m_client = new ClientArea(this);
    m_client->setGeometry(kCxFrame + 1, kCyCaption + kCyFrame, cw, ch);

    m_systemMenu.Clear();
    m_systemMenu.Append(SC_RESTORE, QCoreApplication::translate("Vexlor", "还原(&R)"), false);
    // A move with the arrow keys needs the window to place itself, which
    // Wayland leaves to the compositor (GNOME's own keyboard move is Alt+F7).
    m_systemMenu.Append(SC_MOVE, QCoreApplication::translate("Vexlor", "移动(&M)"), ClientPlacesWindows());
    m_systemMenu.Append(SC_MINIMIZE, QCoreApplication::translate("Vexlor", "最小化(&N)"));
    m_systemMenu.Append(SC_CLOSE, QCoreApplication::translate("Vexlor", "关闭(&C)") + QStringLiteral("\tAlt+F4"));

    CtlColors dialogColors;
    if (OnCtlColor(dialogColors, this, CtlType::Dialog)) {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, dialogColors.background);
        pal.setColor(QPalette::WindowText, dialogColors.text);
        setPalette(pal);
    }

    // Before the first control is made: Qt keeps the interface it first
    // makes for a widget.
    InstallControlAccessibility();
    // One widget per template entry, in template order, including the IDC_STATIC ones that
    // m_controls leaves out, so that LinkControlLabels can match the two lists by position.
    std::vector<QWidget*> made;
    made.reserve(m_template->controls.size());
    QButtonGroup* group = nullptr;
    for (const ControlTemplate& t : m_template->controls) {
        // Any control with kGroup, not just a radio, closes the current radio group. With radios A
        // (kGroup), B, C (kGroup), D, the groups become A, B and C, D.
        if (t.flags & kGroup) group = nullptr;
        QWidget* w = MakeControl(t);
        made.push_back(w);
        ConfigureControl(w, t);
        if (auto* radio = qobject_cast<QRadioButton*>(w)) {
            // All template radios may share the client area as parent, and Qt's auto-exclusion
            // works per parent, so it would join separate groups into one. The QButtonGroup takes
            // over that job.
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
            // If an id occurs twice in the template, the later control replaces the earlier one
            // here, and lookups by id find the later.
            m_controls[t.id] = w;
            // Connected only after ConfigureControl, so that setting the initial text does not
            // send change notifications to the command table.
            ConnectControl(w, t.id);
            auto b = m_bindings.find(t.id);
            // Hands the finished widget to the binding's owner before OnInitDialog runs, which may
            // already use it.
            if (b != m_bindings.end()) b->second.assign(w);
        }
        // The control is registered by now, so a colour handler can ask GetDlgCtrlID for its id.
        ApplyControlColors(w, TypeOf(w));
    }
    LinkControlLabels(*m_template, made);

    // An application-wide filter sees the events of every object, so DestroyWindow and the
    // destructor both take it off again.
    qApp->installEventFilter(this);
    // Set before OnInitDialog, because RefreshControlColors does nothing until the dialog counts
    // as created.
    m_created = true;
    m_destroyed = false;
    // A handler that returns false keeps the focus where it put it.
    if (OnInitDialog()) {
        // The first control that takes the keyboard gets the focus.
        for (const ControlTemplate& t : m_template->controls) {
            auto it = m_controls.find(t.id);
            if (it == m_controls.end()) continue;
            QWidget* w = it->second;
            // isHidden() rather than !isVisible(): the dialog itself is usually not shown yet, so
            // no child would count as visible, while isHidden() reports only controls hidden
            // explicitly.
            if (!w->isHidden() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
                w->setFocus();
                break;
            }
        }
    }
    return true;
}

// ---- lifecycle ------------------------------------------------------------------

int TemplateDialog::DoModal() {
    if (!m_created && !Create()) return -1;
    m_ended = false;
    m_result = 0;
    Running().push_back(this);
    m_inModal = true;
    // An installed hook stands in for the event loop and is called even when a quit is pending. It
    // ends the dialog through EndDialog like any handler.
    if (Hook()) {
        Hook()(*this);
    } else if (!g_quitPosted) {
        exec();
    }
    m_inModal = false;
    auto& running = Running();
    running.erase(std::remove(running.begin(), running.end(), this), running.end());
    // The result counts only if the dialog was ended and no quit is pending; otherwise it is -1.
    // It is read before OnDestroy runs, so nothing done there can change it.
    const int result = (m_ended && !g_quitPosted) ? m_result : -1;
    hide();
    DestroyWindow();
    return result;
}

void TemplateDialog::EndDialog(int result) { done(result); }

// Records the result before Qt closes the dialog; m_ended tells DoModal that the loop stopped
// because of a real ending.
void TemplateDialog::done(int result) {
    m_result = result;
    m_ended = true;
    QDialog::done(result);
}

// Qt calls this for Escape. It only sends the cancel command, so the dialog stays open unless a
// handler ends it; by default OnCancel does.
void TemplateDialog::reject() { Dispatch(IDCANCEL, Notify::Clicked); }

// By default this reaches OnOK, which keeps the dialog open when validation fails.
void TemplateDialog::accept() { Dispatch(IDOK, Notify::Clicked); }

// Runs OnDestroy at most once per creation: the flag is set first, so a nested call returns at
// once.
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

// Before Create there is no client area, and the point comes back unchanged.
Point TemplateDialog::ScreenToClient(Point screen) const {
    if (!m_client) return screen;
    return FromQPoint(m_client->mapFromGlobal(ToQPoint(screen)));
}

Point TemplateDialog::ClientToScreen(Point client) const {
    if (!m_client) return client;
    return FromQPoint(m_client->mapToGlobal(ToQPoint(client)));
}

Point TemplateDialog::WindowToScreen(Point window) const { return FromQPoint(mapToGlobal(ToQPoint(window))); }

// An empty rectangle requests nothing. The repaint is queued; UpdateWindow paints at once.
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

// Sets the client area and the surrounding frame alike, and skips a widget that already has the
// shape, since mouse moves may ask for it repeatedly.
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

// ---- messages -------------------------------------------------------------------

void TemplateDialog::SendNotify(int id, Notify code) { Dispatch(id, code); }

// The first matching row wins and ends the search. With a row for 100 to 110 ahead of one for 105,
// id 105 goes to the wider row, so special cases must be listed first.
void TemplateDialog::Dispatch(int id, Notify code) {
    for (const CommandRow& row : m_commands) {
        if (row.code == code && id >= row.first && id <= row.last) {
            row.handler(id);
            return;
        }
    }
    OnUnhandledCommand(id, code);
}

// Only clicks on IDOK and IDCANCEL have a default action; other notifications without a row are
// dropped.
void TemplateDialog::OnUnhandledCommand(int id, Notify code) {
    if (code != Notify::Clicked) return;
    if (id == IDOK)
        OnOK();
    else if (id == IDCANCEL)
        OnCancel();
}

void TemplateDialog::SendCloseMessage() { OnClose(); }

// True reads the controls into the variables, false writes them out. After one field fails, later
// DDX_Text calls do nothing, but values already stored stay changed.
bool TemplateDialog::UpdateData(bool saveAndValidate) {
    DataExchange dx(*this, saveAndValidate);
    DoDataExchange(dx);
    return !dx.Failed();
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
    // Fills the controls from the variables; returning true then lets Create choose the focus.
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

// Qt sends a double click in place of the second press, so without this fast clicking would lose
// presses.
void TemplateDialog::OnLButtonDblClk(unsigned flags, Point point) { OnLButtonDown(flags, point); }

QString TemplateDialog::ClientToolTip(Point, Rect*) { return QString(); }
void TemplateDialog::OnLButtonUp(unsigned, Point) {}
void TemplateDialog::OnRButtonDown(unsigned, Point) {}
void TemplateDialog::OnRButtonUp(unsigned, Point) {}
void TemplateDialog::OnMouseMove(unsigned, Point) {}
bool TemplateDialog::OnMouseWheel(unsigned, int, Point) { return false; }
bool TemplateDialog::OnCtlColor(CtlColors&, QWidget*, CtlType) { return false; }
bool TemplateDialog::PreTranslateMessage(KeyMessage&) { return false; }

// Dispatching, rather than calling OnCancel, lets a command row for IDCANCEL treat closing like
// the Cancel button.
void TemplateDialog::OnClose() {
    // The platform turns the close message into the cancel command.
    Dispatch(IDCANCEL, Notify::Clicked);
}

void TemplateDialog::OnDestroy() {}

// With this null image ConfigureControl sets no pixmap and the icon control stays blank.
QImage TemplateDialog::TemplateIcon(int, int) { return QImage(); }

// ---- Qt events ------------------------------------------------------------------

void TemplateDialog::closeEvent(QCloseEvent* e) {
    // The window manager's close (Alt+F4, the task bar) is the close message;
    // whether the dialog ends is the handler's decision.
    e->ignore();
    // A close arriving after EndDialog must not send a second cancel command.
    if (m_created && !m_ended) OnClose();
}

void TemplateDialog::changeEvent(QEvent* e) {
    // Qt has already updated the active state when this event arrives, so isActiveWindow() gives
    // the new one.
    if (e->type() == QEvent::ActivationChange) OnActivate(isActiveWindow());
    QDialog::changeEvent(e);
}
