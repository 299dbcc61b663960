// SPDX-License-Identifier: MIT
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QRadioButton>

#include "platform/Controls.h"
#include "platform/TemplateDialog.h"

// The dialog's keyboard: virtual-key codes, the pre-translation hook and the
// dialog keys (Enter, Escape, Alt+Space, Alt+F4), plus the keyboard window
// move that the system menu's 移动 starts.

namespace {

// Gives the Qt key for a virtual key and, in `text`, the characters a real press would carry,
// since Qt's edits insert an event's text and not its key. Digits, letters and the six named keys
// are covered; the rest come back as Key_unknown, for which HandleDialogKey sends nothing. 0x35
// gives Key_5 with "5".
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

// The keypad flag picks between two codes for the same Qt key: Key_5 gives 0x65 from the keypad
// and 0x35 otherwise. Keys without an entry give 0.
int VirtualKeyFromQt(int key, Qt::KeyboardModifiers modifiers) {
    const bool keypad = modifiers & Qt::KeypadModifier;
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return (keypad ? 0x60 : 0x30) + (key - Qt::Key_0);
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 0x41 + (key - Qt::Key_A);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 0x70 + (key - Qt::Key_F1);
    switch (key) {
        case Qt::Key_Backspace: return VK_BACK;
        // Qt reports Shift+Tab as a key of its own, Backtab; here both are Tab and the modifiers
        // tell them apart.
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
        // Off the keypad this is the character typed with Shift on the 8 key, so it maps to the
        // digit's code. Plus and Equal share 0xBB in the same way.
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

void TemplateDialog::keyPressEvent(QKeyEvent* e) {
    // The dialog keys are handled on the way in (eventFilter); nothing is
    // left for QDialog's own Enter and Escape handling.
    QWidget::keyPressEvent(e);
}

bool TemplateDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !m_created || m_destroyed) return false;
    auto* target = qobject_cast<QWidget*>(watched);
    if (!target || target->window() != this) return false;
    // Qt hands a key the receiver did not use on to its parents, the same
    // event each time: the dialog sees it once, at the first receiver.
    auto* key = static_cast<QKeyEvent*>(event);
    // The pointer alone can't identify an event, as a later one may lie at the same address, so
    // the timestamp must match too. Hand-on only goes upwards, hence the ancestor test. m_lastKey
    // is only compared, never dereferenced: its event may be gone.
    if (key == m_lastKey && key->timestamp() == m_lastKeyTime && m_lastKeyTarget && target != m_lastKeyTarget &&
        target->isAncestorOf(m_lastKeyTarget))
        return false;
    m_lastKey = key;
    m_lastKeyTime = key->timestamp();
    m_lastKeyTarget = target;
    return HandleDialogKey(target, key);
}

// Returns true to swallow the key. The order matters: a keyboard move takes every key, then
// PreTranslateMessage may swallow or replace it, and only then do the dialog keys apply.
bool TemplateDialog::HandleDialogKey(QWidget* target, QKeyEvent* key) {
    static bool delivering = false;
    // The substitute sent below comes through the event filter again. Letting it pass keeps
    // PreTranslateMessage from translating it a second time; it also means a substituted Return
    // reaches the control without running the default button.
    if (delivering) return false;

    if (m_keyboardMove) {
        switch (key->key()) {
            case Qt::Key_Left: MoveWindowBy(QPoint(-8, 0)); break;
            case Qt::Key_Right: MoveWindowBy(QPoint(8, 0)); break;
            case Qt::Key_Up: MoveWindowBy(QPoint(0, -8)); break;
            case Qt::Key_Down: MoveWindowBy(QPoint(0, 8)); break;
            // Escape puts the window back at m_pressWindowPos, then ends the move as Enter does.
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
    // Only a changed virtualKey counts; changes to the other fields have no effect here. The
    // original key is swallowed even without a replacement: setting virtualKey to 0 for a typed
    // letter drops the letter.
    if (msg.virtualKey != original) {
        // The handler turned the key into another one: deliver that instead.
        QString text;
        const Qt::Key replacement = QtKeyFromVirtual(msg.virtualKey, &text);
        if (replacement != Qt::Key_unknown) {
            QKeyEvent substitute(QEvent::KeyPress, replacement, Qt::NoModifier, text);
            delivering = true;
            // Sent to `target`, not `control`: in an editable combo the inner edit takes the text,
            // though the message named the combo.
            QCoreApplication::sendEvent(target, &substitute);
            delivering = false;
        }
        return true;
    }

    // Enter on the keypad carries the keypad flag; without masking it, it would count as modified
    // and miss the handling below.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::AltModifier && key->key() == Qt::Key_Space) {
        // The client area's top-left corner, just inside the side band and below the caption band.
        ShowSystemMenu(WindowToScreen(Point(kCxFrame + 1, kCyCaption + kCyFrame)));
        return true;
    }
    if (mods == Qt::AltModifier && key->key() == Qt::Key_F4) {
        OnSysCommand(SC_CLOSE);
        return true;
    }
    // With a modifier held, Enter and Escape are left to the control.
    if (mods != Qt::NoModifier) return false;
    if (key->key() == Qt::Key_Escape) {
        // Goes straight to the command, without the close message that Alt+F4 sends through
        // OnSysCommand.
        Dispatch(IDCANCEL, Notify::Clicked);
        return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        // A push button with the focus is the default button; otherwise Enter
        // is the template's default button, or IDOK.
        auto* button = qobject_cast<QAbstractButton*>(control);
        // Enter doesn't toggle radio buttons and check boxes; on them it falls through to the
        // default button. A disabled push button still swallows the key.
        if (button && !qobject_cast<QRadioButton*>(button) && !qobject_cast<QCheckBox*>(button)) {
            if (button->isEnabled()) button->click();
            return true;
        }
        if (auto* link = qobject_cast<TemplateLabel*>(control); link && link->IsLink()) {
            if (link->isEnabled()) link->Click();
            return true;
        }
        int defaultId = IDOK;
        // If the template has several default buttons, the last one wins.
        for (const ControlTemplate& t : m_template->controls)
            if (t.kind == ControlKind::DefPushButton) defaultId = t.id;
        QWidget* def = GetDlgItem(defaultId);
        // A disabled default button blocks Enter, but a missing one doesn't: a dialog without an
        // IDOK control still gets the IDOK command.
        if (def && !def->isEnabled()) return true;
        Dispatch(defaultId, Notify::Clicked);
        return true;
    }
    return false;
}
