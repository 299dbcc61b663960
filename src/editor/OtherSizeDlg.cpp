// SPDX-License-Identifier: MIT
#include "editor/OtherSizeDlg.h"

#include <QCoreApplication>
#include <QLineEdit>

#include "editor/EditorControls.h"
#include "editor/OtherSizeDlgTemplate.h"
#include "platform/Shell.h"
#include "platform/Translated.h"
#include "ui/MyButton.h"
#include "ui/ProductName.h"
#include "ui/SkinColours.h"

using namespace editor_ids;

namespace {

// Five digits already pass the bound: a sixth could only be refused later.
constexpr int kSideDigits = 5;

}  // namespace

COtherSizeDlg::COtherSizeDlg(QWidget* parent)
    : SkinnedDialog(OtherSizeDialogTemplate(), skin::CaptionParts::CloseOnly(), parent) {
    BindControl(IDOK, m_btnOK);
    BindControl(IDCANCEL, m_btnCancel);
}

COtherSizeDlg::~COtherSizeDlg() = default;

// The limit is put in after the translation, so the translated pattern does not depend on its
// value.
QString COtherSizeDlg::RangeMessage() {
    return QCoreApplication::translate("Vexlor", "宽和高都须是 1 到 %1 之间的整数（像素），请重新输入。")
        .arg(kMaxScreenSide);
}

bool COtherSizeDlg::OnInitDialog() {
    SkinnedDialog::OnInitDialog();
    LimitText(kOtherSizeWidth, kSideDigits);
    LimitText(kOtherSizeHeight, kSideDigits);
    SetDlgItemInt(kOtherSizeWidth, m_size.width);
    SetDlgItemInt(kOtherSizeHeight, m_size.height);
    SetDlgItemToolTip(kOtherSizeWidth,
                      QCoreApplication::translate("Vexlor", "壁纸的宽度，1 到 %1 像素").arg(kMaxScreenSide));
    SetDlgItemToolTip(kOtherSizeHeight,
                      QCoreApplication::translate("Vexlor", "壁纸的高度，1 到 %1 像素").arg(kMaxScreenSide));
    SetDlgItemToolTip(IDOK, QCoreApplication::translate("Vexlor", "用这个尺寸 (Enter)"));
    SetDlgItemToolTip(IDCANCEL, QCoreApplication::translate("Vexlor", "尺寸不变 (Esc)"));
    // Typing replaces the width shown, as Tab into an edit would.
    if (auto* width = DlgItem<QLineEdit>(kOtherSizeWidth)) {
        width->setFocus();
        width->selectAll();
    }
    // False because the focus has been placed above.
    return false;
}

// Checks both sides before storing either, so a refused entry leaves m_size untouched. Only the
// first wrong side is reported: with 0 and 99999 typed, the width is selected, and the height
// comes up on the next try.
void COtherSizeDlg::OnOK() {
    bool widthRead = false, heightRead = false;
    const int width = GetDlgItemInt(kOtherSizeWidth, &widthRead);
    const int height = GetDlgItemInt(kOtherSizeHeight, &heightRead);
    // Holds the id of the edit to mend; 0 means none, as both ids are nonzero.
    int wrong = 0;
    // Each side is tested beside a 1, which is always within bounds, so a failure can only come
    // from the side under test: 20000 × 2400 fails here as (20000, 1) and blames the width.
    if (!widthRead || !IsScreenSize(width, 1))
        wrong = kOtherSizeWidth;
    else if (!heightRead || !IsScreenSize(1, height))
        wrong = kOtherSizeHeight;
    if (wrong) {
        CurrentShell().MessageBox(RangeMessage(), Translated(kProductName));
        if (auto* edit = DlgItem<QLineEdit>(wrong)) {
            edit->setFocus();
            edit->selectAll();
        }
        // Leaving without EndDialog keeps the dialog open.
        return;
    }
    // Stored before the dialog ends, so the size is in place once IDOK is returned.
    m_size = ScreenDimensions{width, height};
    EndDialog(IDOK);
}
