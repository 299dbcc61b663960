// SPDX-License-Identifier: MIT
// The small types that a template dialog and its subclasses exchange:
// hit-test and system-command codes, mouse flags, notifications, control
// colours, key messages, the paint context, data exchange and the system menu.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRegion>
#include <QString>
#include <Qt>
#include <vector>

#include "image/Geometry.h"
#include "platform/DialogTemplate.h"
#include "platform/Surface.h"

class QWidget;
class TemplateDialog;

// ---- codes --------------------------------------------------------------------

// Non-client hit-test results.
enum HitTestCode : int {
    HTNOWHERE = 0,
    HTCLIENT = 1,
    HTCAPTION = 2,
    HTSYSMENU = 3,
    HTBORDER = 18,
    HTCLOSE = 20,
};

// System commands (the system menu's items and the caption's cells).
constexpr int SC_MOVE = 0xF010;
constexpr int SC_MINIMIZE = 0xF020;
constexpr int SC_CLOSE = 0xF060;
constexpr int SC_RESTORE = 0xF120;

// Mouse message flags: buttons and keys held during the message.
enum MouseKeyFlag : unsigned {
    MK_LBUTTON = 0x0001,
    MK_RBUTTON = 0x0002,
    MK_SHIFT = 0x0004,
    MK_CONTROL = 0x0008,
    MK_MBUTTON = 0x0010,
};

// One notch of the mouse wheel.
constexpr int WHEEL_DELTA = 120;

// Notifications a control sends to its dialog.
enum class Notify {
    Clicked,     // button or radio clicked (mouse or keyboard), notify label clicked
    SelEndOk,    // combo box: the user closed the list on an entry (even the selected one)
    SelChange,   // combo box / list box: the selection changed
    EditChange,  // edit (or editable combo): the text changed, also when set by the program
};

// Kinds of control a colour is asked for.
enum class CtlType { Dialog, Static, Button, Edit, ListBox, ComboBox };

// Frame metrics of the skinned window (sizing frame and caption-button height).
constexpr int kCxFrame = 4;
constexpr int kCyFrame = 4;
constexpr int kCyCaption = 24;

// Virtual-key codes of the platform, for PreTranslateMessage.
enum VirtualKey : int {
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_PRIOR = 0x21,  // Page Up
    VK_NEXT = 0x22,   // Page Down
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_DELETE = 0x2E,
    VK_NUMPAD0 = 0x60,
    VK_ADD = 0x6B,       // keypad +
    VK_SUBTRACT = 0x6D,  // keypad -
    VK_F4 = 0x73,
    VK_OEM_PLUS = 0xBB,   // the = and + key
    VK_OEM_MINUS = 0xBD,  // the - and _ key
};

// ---- messages and helpers -------------------------------------------------------

// Colours a control paints with: text colour, whether its text background is
// transparent, and the background brush.
struct CtlColors {
    QColor text;
    QColor background;
    bool transparent = false;
};

// A key-down message on its way to a control of the dialog. A handler may
// replace the key by setting `virtualKey` (the platform then delivers that
// key instead) or swallow it by returning true from PreTranslateMessage.
struct KeyMessage {
    QWidget* target = nullptr;  // the control (or the dialog) the key goes to
    int targetId = IDC_STATIC;  // its control id
    int virtualKey = 0;         // the platform's virtual-key code
    Qt::KeyboardModifiers modifiers;
    bool keypad = false;
    bool autoRepeat = false;
};

// The platform's virtual-key code of a Qt key (digits and letters as their
// ASCII upper-case codes, keypad digits 0x60-0x69); 0 when it has none.
int VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers);

// What a paint handler draws on: the client area. Draw into a Surface of the
// client size and copy it with BitBlt in one go.
class PaintDC {
public:
    PaintDC(QPainter& painter, const Rect& client, const QRegion& update)
        : m_painter(painter), m_client(client), m_update(update) {}
    Rect ClientRect() const { return m_client; }
    // The part that needs repainting; drawing elsewhere is discarded.
    QRegion UpdateRegion() const { return m_update; }
    void BitBlt(int x, int y, Surface& surface);
    QPainter& Painter() { return m_painter; }
    // Screen pixels per pixel of the window (2 at 200 % display scaling):
    // the ratio to give the Surface painted into it.
    qreal DevicePixelRatio() const { return m_painter.device() ? m_painter.device()->devicePixelRatioF() : 1.0; }

private:
    QPainter& m_painter;
    Rect m_client;
    QRegion m_update;
};

// Data exchange between controls and fields (DoDataExchange).
class DataExchange {
public:
    DataExchange(TemplateDialog& dialog, bool saveAndValidate) : m_dialog(dialog), m_save(saveAndValidate) {}
    bool Saving() const { return m_save; }
    bool Failed() const { return m_failed; }
    void Fail() { m_failed = true; }
    TemplateDialog& Dialog() { return m_dialog; }

private:
    TemplateDialog& m_dialog;
    bool m_save;
    bool m_failed = false;
};

// An edit as a decimal integer ("%d"): writing shows the value; reading
// parses the text (blanks around it allowed, an optional sign, digits, no
// other characters); a text that is not such a number is reported in a
// message box, the field keeps its value and the exchange fails.
void DDX_Text(DataExchange& dx, int id, int& value);
void DDX_Text(DataExchange& dx, int id, QString& value);

// The system menu of a window: items with command ids, separators.
class SystemMenu {
public:
    struct Item {
        int id = 0;  // 0 for a separator
        QString text;
        bool enabled = true;
    };
    void Append(int id, const QString& text, bool enabled = true) { m_items.push_back({id, text, enabled}); }
    void AppendSeparator() { m_items.push_back({0, QString(), true}); }
    void Enable(int id, bool enabled);
    const std::vector<Item>& Items() const { return m_items; }
    // The entry's text; empty when there is no entry `id`.
    QString Text(int id) const {
        for (const Item& item : m_items)
            if (item.id == id) return item.text;
        return QString();
    }
    void Clear() { m_items.clear(); }

private:
    std::vector<Item> m_items;
};
