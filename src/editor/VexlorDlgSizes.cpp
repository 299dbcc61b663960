// SPDX-License-Identifier: MIT
// The editor's screen sizes: the seventeen preset radios, and the custom
// radio standing for the size the list of today's screens shows (a listed
// one, or any width x height typed into 其他尺寸…). Every change ends in the
// one ApplyScreenSize that hands the size to the session.
#include <QCoreApplication>

#include "editor/EditorControls.h"
#include "editor/OtherSizeDlg.h"
#include "editor/VexlorDlg.h"
#include "platform/Translated.h"
#include "session/ScreenSizes.h"
#include "ui/MyComboBox.h"

using namespace editor_ids;

namespace {

const char kOtherSizeEntry[] = QT_TRANSLATE_NOOP("Vexlor", "其他尺寸…");

}  // namespace

void CVexlorDlg::ApplyScreenSize(int id) {
    if (id == kCustomSizeRadio) {
        ApplyScreenSize(id, m_customSize.width, m_customSize.height);
    } else if (const ScreenSizePreset* preset = FindScreenSize(id)) {
        ApplyScreenSize(id, preset->width, preset->height);
    }
}

void CVexlorDlg::ApplyScreenSize(int id, int32_t width, int32_t height) {
    m_session.SetSizeId(id);
    // A size chosen from the list checks its radio as a click on it would.
    CheckRadioButton(kFirstSizeRadio, kCustomSizeRadio, id);
    m_session.ApplyScreenSize(width, height);
    RefillBorderList();
    SetDlgItemText(kChosenSize, QCoreApplication::translate("Vexlor", "当前尺寸  %1 × %2").arg(width).arg(height));
    if (m_bSettingsShown) SaveSettings();
}

void CVexlorDlg::OnSizeLabelClicked(int id) { ClickDlgButton(id + kLabelToRadio); }

void CVexlorDlg::OnCustomSizeLabelClicked() { ClickDlgButton(kCustomSizeRadio); }

void CVexlorDlg::ShowCustomSizeInList() {
    if (!m_cbTodaysSize) return;
    m_cbTodaysSize->ClearItems();
    int chosen = -1;
    auto add = [&](ScreenDimensions size) {
        if (size == m_customSize) chosen = m_cbTodaysSize->count();
        m_cbTodaysSize->AddItem(QString::fromStdString(ScreenListText(size.width, size.height)),
                                QString::fromStdString(ScreenSizeSetting(size)), NoSwatch);
    };
    for (const ScreenDimensions& size : kTodaysScreens) add(size);
    // A typed size stays in the list until another replaces it, so that the
    // closed list always shows what the custom radio stands for.
    if (chosen < 0) add(m_customSize);
    m_cbTodaysSize->AddItem(Translated(kOtherSizeEntry), QString(), NoSwatch);
    // Set without the selection notification, which would choose it again.
    m_cbTodaysSize->setCurrentIndex(chosen);
}

void CVexlorDlg::OnTodaysSizeSelect() {
    if (!m_cbTodaysSize) return;
    ScreenDimensions size{};
    if (ParseScreenSizeSetting(m_cbTodaysSize->GetSelData().toStdString(), &size))
        ChooseCustomSize(size);
    else
        ChooseOtherSize();
    FocusFrameAfterChoice(m_cbTodaysSize);
}

void CVexlorDlg::ChooseOtherSize() {
    COtherSizeDlg dlg(this);
    dlg.m_size = m_customSize;
    if (dlg.DoModal() == IDOK) {
        ChooseCustomSize(dlg.m_size);
    } else {
        // The list goes back from 其他尺寸… to the size it stood for.
        ShowCustomSizeInList();
    }
}

void CVexlorDlg::ChooseCustomSize(ScreenDimensions size) {
    m_customSize = size;
    ShowCustomSizeInList();
    ApplyScreenSize(kCustomSizeRadio, size.width, size.height);
}

void CVexlorDlg::OpenTodaysSizeList() {
    if (!m_cbTodaysSize) return;
    m_cbTodaysSize->setFocus();
    m_cbTodaysSize->showPopup();
}
