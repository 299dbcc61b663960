// SPDX-License-Identifier: MIT
// COtherSizeDlg: the 其他尺寸… entry of the editor's list of today's screens,
// a small dialog in the editor's skin that takes any width and height of 1
// to 16384 pixels. 确 定 (or Enter) with anything else says so and keeps the
// dialog open on the side to mend; 取 消, Escape and the close cell leave
// the size as it was.
#pragma once

#include <QString>

#include "session/ScreenSizes.h"
#include "ui/SkinnedDialog.h"

class CMyButton;

class COtherSizeDlg : public SkinnedDialog {
    Q_OBJECT

public:
    explicit COtherSizeDlg(QWidget* parent = nullptr);
    ~COtherSizeDlg() override;

    // What the edits start with; after 确 定, the size typed.
    ScreenDimensions m_size = kDefaultTodaysScreen;

    // What a width or height outside the bounds is told.
    static QString RangeMessage();

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    CMyButton* m_btnOK = nullptr;
    CMyButton* m_btnCancel = nullptr;
};
