// SPDX-License-Identifier: MIT
// Driving the real editor dialog offscreen: a fixture with the scripted
// shell, mouse and wheel messages on the client area, a scratch folder with
// small picture files, and pixel access counted from the top row.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWheelEvent>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "editor/VexlorDlg.h"
#include "image/support/ScratchFolder.h"
#include "image/support/TestPictures.h"
#include "platform/FakeShell.h"
#include "ui/MyComboBox.h"

namespace editortest {

// ---- mouse -------------------------------------------------------------------

inline void SendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Press at `from`, one move to `to` with the button held, release at `to`;
// all in client coordinates.
inline void Drag(CVexlorDlg& dlg, QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton) {
    QWidget* client = dlg.ClientWidget();
    SendMouse(client, QEvent::MouseButtonPress, from, button, button);
    SendMouse(client, QEvent::MouseMove, to, Qt::NoButton, button);
    SendMouse(client, QEvent::MouseButtonRelease, to, button, Qt::NoButton);
}

// A left click (press and release) at a client point.
inline void Click(CVexlorDlg& dlg, QPoint at) { Drag(dlg, at, at); }

// One wheel notch (+1 away from the user, -1 towards) over a client point.
inline void WheelNotch(CVexlorDlg& dlg, QPoint at, int direction) {
    QWidget* client = dlg.ClientWidget();
    QWheelEvent e(QPointF(at), QPointF(client->mapToGlobal(at)), QPoint(), QPoint(0, direction * 120), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(client, &e);
}

// As a file manager drops: the drag enters the window, then drops `urls`.
inline void Drop(CVexlorDlg& dlg, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&dlg, &enter);
    QDropEvent drop(QPointF(300, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&dlg, &drop);
}

// The centre of a slot of the strip.
inline QPoint SlotCentre(int slot) { return QPoint(68 + 105 * slot, 68); }

// ---- pictures and files ---------------------------------------------------------

// Pixel (x, y) with y counted from the top row.
inline PixelColor TopDown(const CPicture& p, int x, int y) {
    return p.GetPixelColor(x, static_cast<int64_t>(p.GetHeight()) - 1 - y, false);
}

inline bool FileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using ::ScratchFolder;

// ---- the fixture ---------------------------------------------------------------

class EditorDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        TemplateDialog::ResetQuit();
        // A nested modal dialog would block: record it and cancel it.
        TemplateDialog::SetModalHook([this](TemplateDialog& d) {
            modalRuns.push_back(d.Template().id);
            d.EndDialog(IDCANCEL);
        });
    }
    void TearDown() override {
        TemplateDialog::SetModalHook(nullptr);
        TemplateDialog::ResetQuit();
    }

    std::unique_ptr<CVexlorDlg> Start() {
        auto dlg = std::make_unique<CVexlorDlg>();
        EXPECT_TRUE(dlg->Create());
        return dlg;
    }

    // Opens `folder` through the "打开图片" button and the picker, and waits
    // for the first page's thumbnails.
    void OpenFolder(CVexlorDlg& dlg, const std::string& folder) {
        shell.QueueFolder(QString::fromStdString(folder));
        dlg.ClickDlgButton(1008);
        dlg.m_session.WaitForThumbnails();
    }

    // Turns the strip's page with 1005 or 1009 and waits for its thumbnails.
    void TurnPage(CVexlorDlg& dlg, int id) {
        dlg.ClickDlgButton(id);
        dlg.m_session.WaitForThumbnails();
    }

    // Loads the picture of strip slot `slot` by a click on it.
    void ClickSlot(CVexlorDlg& dlg, int slot) { Click(dlg, SlotCentre(slot)); }

    bool Enabled(CVexlorDlg& dlg, int id) { return dlg.GetDlgItem(id)->isEnabled(); }

    FakeShell shell;
    ScopedShell useShell{&shell};
    std::vector<int> modalRuns;
};

}  // namespace editortest
