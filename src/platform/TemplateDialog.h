// SPDX-License-Identifier: MIT
// TemplateDialog: a dialog built from a template (DialogTemplate.h) in a
// frameless window that paints its own frame and caption.
//
// The window is the client area surrounded by a non-client frame: a top band
// of kCyCaption + kCyFrame rows (the caption), side bands of kCxFrame + 1
// columns and a bottom band of kCyFrame + 1 rows. The controls live in the
// client area, and every client coordinate handed to a handler is relative
// to the client area's top-left corner; non-client handlers get window
// coordinates.
//
// Subclasses
//   - bind controls to widget classes of their own in the constructor
//     (BindControl), before the controls are made;
//   - declare their command table in the constructor (OnCommandId,
//     OnCommandRange, OnNotifyCode), in the order the framework routes: the
//     first matching row wins;
//   - override the message handlers they need.
// Create() builds the window and the controls and runs OnInitDialog;
// DoModal() does that and runs the dialog modally.
//
// Mouse input follows the platform the program was designed on: the dialog
// sees presses, moves and releases only over its own client area (not over
// a control that takes mouse input), and nothing grabs the mouse during a
// drag, so a release outside the client area is never seen.
#pragma once

#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

#include "image/Geometry.h"
#include "platform/DialogTemplate.h"
#include "platform/DialogTypes.h"
#include "platform/Surface.h"

class QButtonGroup;
class QKeyEvent;
class QPainter;
class TemplateDialog;

// ---- the dialog -------------------------------------------------------------------

class ClientArea;

class TemplateDialog : public QDialog {
    Q_OBJECT
    friend class ClientArea;

public:
    // The dialog of template `dialogTemplate`, which must outlive it. With no
    // parent it is a top-level window of its own (shown on the task bar).
    explicit TemplateDialog(const DialogTemplate& dialogTemplate, QWidget* parent = nullptr);
    ~TemplateDialog() override;

    // ---- lifecycle ------------------------------------------------------------
    // Builds the window and the controls, binds them, then runs OnInitDialog.
    // Nothing is shown. False if the template does not exist.
    bool Create();
    // Create (if not yet) and run modally. Returns the EndDialog result: 1
    // confirmed, 2 cancelled; -1 if the dialog could not be made or the
    // program was told to quit (PostQuitMessage) while it ran. The window is
    // destroyed (OnDestroy) before it returns.
    int DoModal();
    // Ends the dialog with `result` (hides it, ends a modal run).
    void EndDialog(int result);
    // Runs OnDestroy once; later calls do nothing.
    void DestroyWindow();
    bool IsCreated() const { return m_created; }
    bool IsDestroyed() const { return m_destroyed; }
    bool IsEnded() const { return m_ended; }
    int Result() const { return m_result; }
    const DialogTemplate& Template() const { return *m_template; }

    // Tests run modal dialogs through a hook instead of an event loop: while a
    // hook is set, DoModal creates the dialog, calls the hook (which may click,
    // type, call EndDialog) and returns the dialog's result. Null removes it.
    using ModalHook = std::function<void(TemplateDialog&)>;
    static void SetModalHook(ModalHook hook);

    // Ends every running modal dialog with -1 and remembers that the program
    // is to end with `exitCode`.
    static void PostQuitMessage(int exitCode = 0);
    static bool QuitPosted();
    static int QuitExitCode();
    static void ResetQuit();

    // Title of the framework's own message boxes (a field that is not a number).
    static void SetApplicationTitle(const QString& title);
    static QString ApplicationTitle();

    // ---- geometry ---------------------------------------------------------------
    QWidget* ClientWidget() const;
    Rect GetClientRect() const;       // (0, 0, width, height)
    Rect GetWindowRect() const;       // the whole window in screen coordinates
    Rect ClientRectInWindow() const;  // the client area in window coordinates
    Point ScreenToClient(Point screen) const;
    Point ClientToScreen(Point client) const;
    Point WindowToScreen(Point window) const;

    // Marks part of the client area for repainting. Painting always happens
    // later, from the event loop; UpdateWindow paints at once.
    void InvalidateRect(const Rect& r, bool erase = true);
    void Invalidate(bool erase = true);
    void UpdateWindow();
    // Repaints the non-client frame.
    void InvalidateFrame();
    // The pointer shape over the client area until the next mouse message
    // (each mouse message starts again from the arrow).
    void SetPointerShape(Qt::CursorShape shape);

    QString GetWindowText() const;
    void SetWindowText(const QString& text);

    // ---- controls ---------------------------------------------------------------
    QWidget* GetDlgItem(int id) const;
    template <class W>
    W* DlgItem(int id) const {
        return qobject_cast<W*>(GetDlgItem(id));
    }
    int GetDlgCtrlID(const QWidget* control) const;
    QString GetDlgItemText(int id) const;
    void SetDlgItemText(int id, const QString& text);
    // The control's text as a decimal number (leading digits); `ok` false
    // when there are none.
    int GetDlgItemInt(int id, bool* ok = nullptr) const;
    void SetDlgItemInt(int id, int value);
    bool IsDlgButtonChecked(int id) const;
    void CheckDlgButton(int id, bool checked);
    // Checks `id` and clears the other radios first..last.
    void CheckRadioButton(int first, int last, int id);
    // A click on a button as the user would make it (checks a radio, then
    // the dialog gets the click notification).
    void ClickDlgButton(int id);
    void EnableDlgItem(int id, bool enabled);
    bool IsDlgItemEnabled(int id) const;
    void ShowDlgItem(int id, bool shown);
    // The hint shown while the pointer rests on the control.
    void SetDlgItemToolTip(int id, const QString& text);
    // Typing limit of an edit (or an editable combo's edit), in GBK bytes.
    void LimitText(int id, int bytes);
    // The control's rectangle in client coordinates.
    Rect GetDlgItemRect(int id) const;

    // ---- messages -------------------------------------------------------------
    // Delivers a notification of control `id` as if the control had sent it.
    void SendNotify(int id, Notify code = Notify::Clicked);
    void SendCommand(int id) { SendNotify(id, Notify::Clicked); }
    // The close message (caption close cell, system menu, Alt+F4).
    void SendCloseMessage();
    void SendSysCommand(int id) { OnSysCommand(id); }

    bool UpdateData(bool saveAndValidate = true);

    SystemMenu& GetSystemMenu() { return m_systemMenu; }

    // Whether files dragged from a file manager may be dropped on the window;
    // they arrive at OnDropFiles.
    void DragAcceptFiles(bool accept);
    // Files or folders handed to the window from outside it (a later start
    // of the program); none: it was only asked to come forward. The window
    // comes to the front and they arrive at OnDropFiles as a drop would,
    // once no other dialog is open over the window: what such a dialog is
    // working on must not change under it. `activationToken`, the token of
    // the start that handed them, lets the window come forward on Wayland.
    void OpenHanded(const QStringList& paths, const QString& activationToken = QString());
    // Shows the system menu at a screen point and runs the chosen command.
    void ShowSystemMenu(Point screen);

protected:
    // ---- binding and command table (call from the constructor) ----------------
    template <class W>
    void BindControl(int id, W*& member) {
        m_bindings[id] = Binding{[](QWidget* parent) -> QWidget* { return new W(parent); },
                                 [&member](QWidget* w) { member = static_cast<W*>(w); }};
    }
    template <class D>
    void OnCommandId(int id, void (D::*fn)()) {
        D* self = static_cast<D*>(this);
        m_commands.push_back({id, id, Notify::Clicked, [self, fn](int) { (self->*fn)(); }});
    }
    template <class D>
    void OnCommandRange(int first, int last, void (D::*fn)(int)) {
        D* self = static_cast<D*>(this);
        m_commands.push_back({first, last, Notify::Clicked, [self, fn](int id) { (self->*fn)(id); }});
    }
    template <class D>
    void OnNotifyCode(int id, Notify code, void (D::*fn)()) {
        D* self = static_cast<D*>(this);
        m_commands.push_back({id, id, code, [self, fn](int) { (self->*fn)(); }});
    }

    // ---- handlers ------------------------------------------------------------------
    // After the controls exist. The base writes the fields into the controls
    // (UpdateData(false)). Return value: true lets the platform set the focus.
    virtual bool OnInitDialog();
    virtual void DoDataExchange(DataExchange& dx);
    // Enter (command IDOK): the base reads the fields (UpdateData(true)) and
    // ends with 1. Escape (command IDCANCEL): the base ends with 2.
    virtual void OnOK();
    virtual void OnCancel();
    // A command no row of the table matched. The base sends IDOK to OnOK and
    // IDCANCEL to OnCancel.
    virtual void OnUnhandledCommand(int id, Notify code);

    virtual void OnPaint(PaintDC& dc);
    // Before each paint. Return true when the background counts as erased;
    // the base fills the client area with the dialog's background colour.
    virtual bool OnEraseBkgnd(PaintDC& dc);

    // Client coordinates; flags are MouseKeyFlag bits.
    virtual void OnLButtonDown(unsigned flags, Point point);
    // The second press of a double click; the base takes it as a press.
    virtual void OnLButtonDblClk(unsigned flags, Point point);
    virtual void OnLButtonUp(unsigned flags, Point point);
    virtual void OnRButtonDown(unsigned flags, Point point);
    virtual void OnRButtonUp(unsigned flags, Point point);
    virtual void OnMouseMove(unsigned flags, Point point);
    // One call per wheel event, whatever its size; delta is +120 or -120,
    // the point in screen coordinates. Return true if handled.
    virtual bool OnMouseWheel(unsigned flags, int delta, Point screenPoint);
    // The hint for a painted part of the client area under `point`, and in
    // `area` that part (the hint goes when the pointer leaves it); empty for
    // none.
    virtual QString ClientToolTip(Point point, Rect* area);

    // Colours of a control (or of the dialog itself, type Dialog), asked when
    // the control is made and when RefreshControlColors runs. Return false to
    // keep the platform's colours.
    virtual bool OnCtlColor(CtlColors& colors, QWidget* control, CtlType type);
    void RefreshControlColors();

    // Every key-down for the dialog or one of its controls passes here first.
    // Return true to swallow it.
    virtual bool PreTranslateMessage(KeyMessage& msg);

    // The close message. The base sends IDCANCEL (OnCancel ends the dialog).
    virtual void OnClose();
    // The window is going away: free what the dialog owns.
    virtual void OnDestroy();
    // System menu commands and the caption's system commands. The base
    // handles SC_CLOSE (close message), SC_MINIMIZE, SC_RESTORE, SC_MOVE (the
    // move with the arrow keys; greyed and ignored on Wayland, where a
    // window cannot move itself).
    virtual void OnSysCommand(int id);

    // ---- non-client area (window coordinates) ---------------------------------
    // The base answers HTCLIENT inside the client area, HTCAPTION in the top
    // band and HTBORDER in the other bands.
    virtual int OnNcHitTest(Point windowPoint);
    // Paints the frame and caption (everything outside the client area).
    virtual void OnNcPaint(QPainter& painter);
    // The pointer moved over the non-client area.
    virtual void OnNcMouseMove(int hitTest, Point windowPoint);
    // A left-button press in the non-client area. A press on the caption
    // (HTCAPTION) first runs the window-move loop, as the platform's default
    // handling does: the handler is called when the button is released, with
    // the point of the press, unless the press became a drag that moved the
    // window. Presses elsewhere call it at once.
    virtual void OnNcLButtonDown(int hitTest, Point windowPoint);
    // Hands the window to the window manager to follow the pointer while
    // the left button that pressed the caption is held. False where none
    // takes the move (Qt's offscreen platform; Wayland without the seat the
    // press came from).
    virtual bool StartSystemMove();
    // A right-button release in the non-client area. The base opens the
    // system menu on the caption.
    virtual void OnNcRButtonUp(int hitTest, Point windowPoint);
    // The window became active or inactive.
    virtual void OnActivate(bool active);

    // Local files or folders dropped on the window (DragAcceptFiles), in the
    // order the file manager gave them. The base does nothing.
    virtual void OnDropFiles(const QStringList& paths);

    // The picture of an Icon control (resource number), for the given size.
    virtual QImage TemplateIcon(int resource, int size);

    // The font the template asks for (face and point size at 96 dpi).
    QFont TemplateFont() const;

    // ---- Qt plumbing --------------------------------------------------------------
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void reject() override;
    void accept() override;
    void done(int result) override;

private:
    struct Binding {
        std::function<QWidget*(QWidget*)> make;
        std::function<void(QWidget*)> assign;
    };
    struct CommandRow {
        int first;
        int last;
        Notify code;
        std::function<void(int)> handler;
    };

    // A control is made in two steps: the widget (of its binding's class, or
    // the default class of its kind), then everything the template says.
    QWidget* MakeControl(const ControlTemplate& t);
    void ConfigureControl(QWidget* w, const ControlTemplate& t);
    void ConnectControl(QWidget* w, int id);
    void ApplyControlColors(QWidget* w, CtlType type);
    CtlType TypeOf(QWidget* w) const;
    void Dispatch(int id, Notify code);
    bool HandleDialogKey(QWidget* target, QKeyEvent* key);
    unsigned MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) const;
    void BeginKeyboardMove();
    void MoveWindowBy(QPoint delta);

    const DialogTemplate* m_template = nullptr;
    ClientArea* m_client = nullptr;
    std::map<int, QWidget*> m_controls;
    std::map<int, Binding> m_bindings;
    std::vector<CommandRow> m_commands;
    std::vector<QButtonGroup*> m_radioGroups;
    SystemMenu m_systemMenu;
    QString m_title;
    bool m_created = false;
    bool m_destroyed = false;
    bool m_ended = false;
    int m_result = 0;
    bool m_inModal = false;
    // Handed over while a dialog was open over the window, and the watch
    // for that dialog's closing.
    QStringList m_handedPaths;
    QPointer<QObject> m_handedWatch;

    // Caption press and window move.
    bool m_captionPressed = false;
    bool m_captionMoved = false;
    bool m_keyboardMove = false;
    QPoint m_pressWindowPoint;
    QPoint m_pressGlobal;
    QPoint m_pressWindowPos;

    // The key event last seen, to tell its hand-on to a parent from a new key.
    const QKeyEvent* m_lastKey = nullptr;
    quint64 m_lastKeyTime = 0;
    QPointer<QWidget> m_lastKeyTarget;
};

// A dialog whose modal run is under way, innermost last.
const std::vector<TemplateDialog*>& RunningModalDialogs();
