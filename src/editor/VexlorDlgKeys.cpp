// SPDX-License-Identifier: MIT
// The editor's keys and hints. A key makes exactly the call its button or
// mouse action makes, so undo, the changed state and the frame agree
// whichever way the user works; a hint names what a button does and its key.
#include <sys/stat.h>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>

#include "editor/EditorCommands.h"
#include "editor/EditorControls.h"
#include "editor/VexlorDlg.h"
#include "gallery/PictureDimensions.h"
#include "platform/Translated.h"
#include "ui/MyComboBox.h"

using namespace editor_ids;

namespace {

// Arrows move the picture by one pixel, ten with Shift.
constexpr int kNudge = 1;
constexpr int kShiftNudge = 10;

// Units step by 1024: below 1024 the exact byte count is shown, above that one decimal. 1536 gives
// "1.5 KB" and 2621440 gives "2.5 MB". MB is the largest unit, so 3 GiB reads "3072.0 MB".
QString FileSizeText(long long bytes) {
    if (bytes < 1024) return QCoreApplication::translate("Vexlor", "%1 字节").arg(bytes);
    if (bytes < 1024 * 1024) return QStringLiteral("%1 KB").arg(bytes / 1024.0, 0, 'f', 1);
    return QStringLiteral("%1 MB").arg(bytes / (1024.0 * 1024.0), 0, 'f', 1);
}

}  // namespace

// On a disabled button the key does nothing, yet HandleEditorKey still reports it as used, so it
// doesn't go on to the focused control.
void CVexlorDlg::ClickIfEnabled(int id) {
    if (IsDlgItemEnabled(id)) ClickDlgButton(id);
}

// A null list is accepted. When the list did not just close, the focus stays where it is, so
// choosing with the arrows in a closed list can go on.
void CVexlorDlg::FocusFrameAfterChoice(const CMyComboBox* list) {
    if (list && list->ListJustClosed()) ClientWidget()->setFocus(Qt::OtherFocusReason);
}

void CVexlorDlg::FocusFrameAt(Point point) {
    if (m_session.Frame().Contains(point)) ClientWidget()->setFocus(Qt::MouseFocusReason);
}

// The order of the tests decides who gets a key: paging keys first, then Ctrl combinations, then
// the edit under the focus, then zoom keys, then a focused list, and last Home and the arrows for
// the picture. Moving a test changes which control loses its keys.
bool CVexlorDlg::HandleEditorKey(const KeyMessage& msg) {
    const Qt::KeyboardModifiers mods = msg.modifiers & ~Qt::KeypadModifier;
    // Alt combinations such as Alt+F4 are left to others; Ctrl+Alt is also turned away here,
    // before the Ctrl branch can take it.
    if (mods & (Qt::AltModifier | Qt::MetaModifier)) return false;
    const bool ctrl = mods & Qt::ControlModifier;
    const bool shift = mods & Qt::ShiftModifier;
    // The paging keys turn the strip wherever the focus is: neither an edit
    // nor a closed list has a page to turn.
    const int vk = msg.virtualKey;
    // Shift makes no difference here, while Ctrl+Page Up falls through to the Ctrl switch and is
    // returned unused.
    if (!ctrl && (vk == VK_PRIOR || vk == VK_NEXT)) {
        ClickIfEnabled(vk == VK_PRIOR ? kPrevPage : kNextPage);
        return true;
    }
    // Typed into the zoom or search box, keys keep the edit's meaning; in a
    // list with the focus (outlined), the arrows choose an entry.
    const bool inEdit = qobject_cast<QLineEdit*>(msg.target) != nullptr;
    const bool inList = qobject_cast<QComboBox*>(msg.target) != nullptr;
    if (ctrl) {
        switch (vk) {
            case 'Z':
                // False leaves Ctrl+Z to the edit, which undoes its own typing instead of a
                // picture step. The cases below that don't test inEdit work from an edit too.
                if (inEdit) return false;
                ClickIfEnabled(shift ? kRedoCommandId : kUndoCommandId);
                return true;
            case 'Y':
                if (inEdit || shift) return false;
                ClickIfEnabled(kRedoCommandId);
                return true;
            case 'O':
                if (shift) return false;
                ClickIfEnabled(kOpenFolder);
                return true;
            case 'S':
                if (shift) return false;
                ClickIfEnabled(kExport);
                return true;
            case 'L':
                if (shift) return false;
                OpenTodaysSizeList();
                return true;
            case '0':
            case VK_NUMPAD0:
                if (shift) return false;
                m_session.FitPictureToFrame();
                return true;
            default: return false;
        }
    }
    // From here on keys come without Ctrl, so digits, minus, Home and arrows typed in an edit must
    // be left to it.
    if (inEdit) return false;
    switch (vk) {
        case VK_ADD:
        // The key is matched by its code and not by its character, so plus works with or without
        // Shift. Zoom keys are tested before inList and so also work from a focused list.
        case VK_OEM_PLUS: ClickIfEnabled(kZoomIn); return true;
        case VK_SUBTRACT:
        case VK_OEM_MINUS: ClickIfEnabled(kZoomOut); return true;
        default: break;
    }
    if (inList) return false;
    const int step = shift ? kShiftNudge : kNudge;
    switch (vk) {
        case VK_HOME: m_session.CenterPicture(); return true;
        // Offsets are in pixels, x to the right and y downwards: Shift+Left calls
        // DragPictureBy(-10, 0).
        case VK_LEFT: m_session.DragPictureBy(-step, 0); return true;
        case VK_RIGHT: m_session.DragPictureBy(step, 0); return true;
        case VK_UP: m_session.DragPictureBy(0, -step); return true;
        case VK_DOWN: m_session.DragPictureBy(0, step); return true;
        default: return false;
    }
}

void CVexlorDlg::SetButtonHints() {
    for (const EffectButton& button : EffectButtons())
        if (const EffectEntry* effect = FindEffectByName(button.name))
            SetDlgItemToolTip(button.id, Translated(effect->hint));
    struct Hint {
        int id;
        const char* text;
    };
    // The static table is built once and keeps the source texts, only marked for translation;
    // translating them here would freeze the language of the first call.
    static const Hint kHints[] = {
        {kOpenFolder, QT_TRANSLATE_NOOP("Vexlor", "打开一个图片文件夹 (Ctrl+O)")},
        {kPrevPage, QT_TRANSLATE_NOOP("Vexlor", "上一页缩略图 (Page Up)")},
        {kNextPage, QT_TRANSLATE_NOOP("Vexlor", "下一页缩略图 (Page Down)")},
        {kZoomOut, QT_TRANSLATE_NOOP("Vexlor", "缩小一级 (-)")},
        {kZoomIn, QT_TRANSLATE_NOOP("Vexlor", "放大一级 (+)；Ctrl+0 刚好盖满相框，Home 居中")},
        {kAddTextCommandId, QT_TRANSLATE_NOOP("Vexlor", "在相框里的画面上写字")},
        {kUndoCommandId, QT_TRANSLATE_NOOP("Vexlor", "撤销上一步 (Ctrl+Z)")},
        {kRedoCommandId, QT_TRANSLATE_NOOP("Vexlor", "重做撤销的一步 (Ctrl+Y)")},
        {kExport, QT_TRANSLATE_NOOP("Vexlor", "把相框里的画面导出为壁纸文件 (Ctrl+S)")},
        {kExit, QT_TRANSLATE_NOOP("Vexlor", "退出程序 (Alt+F4)")},
        {kSearch, QT_TRANSLATE_NOOP("Vexlor", "在网上搜索壁纸")},
        {kTodaysSizeList,
         QT_TRANSLATE_NOOP("Vexlor", "近年手机和平板的常见屏幕尺寸；选“其他尺寸…”可输入任意宽和高 (Ctrl+L)")},
        {kCustomSizeRadio, QT_TRANSLATE_NOOP("Vexlor", "用下面列表里选的尺寸")},
        {kCustomSizeLabel, QT_TRANSLATE_NOOP("Vexlor", "用下面列表里选的尺寸")},
    };
    for (const Hint& hint : kHints) SetDlgItemToolTip(hint.id, Translated(hint.text));
}

// `area` is written only when a slot with a picture is under the point; otherwise the null string
// is returned and `area` stays untouched.
QString CVexlorDlg::ClientToolTip(Point point, Rect* area) {
    for (int i = 0; i < EditingSession::kThumbCount; ++i) {
        const Rect slot = m_session.ThumbRect(i);
        if (!slot.Contains(point)) continue;
        const std::string path = m_session.SlotPath(i);
        if (path.empty()) return QString();
        *area = slot;
        const QString name = QFileInfo(QFile::decodeName(QByteArray::fromStdString(path))).fileName();
        uint32_t width = 0, height = 0;
        struct stat st;
        // The tests run left to right and stop at the first failure, so a slot already known as
        // unreadable isn't opened again. Past this point width, height and st are all filled in.
        if (m_session.SlotUnreadable(i) || !ReadPictureDimensions(path, width, height) ||
            ::stat(path.c_str(), &st) != 0)
            return name + QLatin1Char('\n') + QCoreApplication::translate("Vexlor", "无法读取这个文件");
        // The name is joined on rather than passed through arg(), so a file name containing "%1"
        // stays as it is.
        return name + QLatin1Char('\n') +
               QCoreApplication::translate("Vexlor", "%1 × %2 像素，%3")
                   .arg(QString::number(width), QString::number(height), FileSizeText(st.st_size));
    }
    return QString();
}
