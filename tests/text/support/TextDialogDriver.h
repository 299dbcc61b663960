// SPDX-License-Identifier: MIT
// The text dialog on its own, offscreen, with the scripted shell: a picture
// of one colour is both the framed area and the full picture (zoom 100, the
// crop is the whole picture), and keys go to whichever control has the
// focus, as a user's would.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <memory>

#include "platform/FakeShell.h"
#include "qt_support/QtTestApp.h"
#include "text/DlgText.h"
#include "text/support/TextFixtures.h"

class TextDialogTest : public ::testing::Test, public WithTestApp {
protected:
    void SetUp() override { shell.fontFamilies = {QStringLiteral("Beta"), QStringLiteral("Gamma")}; }

    // Opens the dialog over a width x height picture of `colour`, shown and
    // active.
    CDlgText& Open(int width, int height, PixelColor colour = PixelColor{40, 160, 40, 0}) {
        MakeSolidPicture(framed, width, height, colour);
        MakeSolidPicture(full, width, height, colour);
        dlg = std::make_unique<CDlgText>();
        dlg->m_pFramed = &framed;
        dlg->m_pPicture = &full;
        dlg->m_rcCrop = Rect(0, 0, width, height);
        EXPECT_TRUE(dlg->Create());
        dlg->show();
        dlg->activateWindow();
        QApplication::processEvents();
        return *dlg;
    }

    // One key press to the focused control; letters and digits carry their
    // character.
    void Press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QString text;
        if (key >= Qt::Key_0 && key <= Qt::Key_9) text = QChar(u'0' + (key - Qt::Key_0));
        if (key >= Qt::Key_A && key <= Qt::Key_Z && !(mods & Qt::ControlModifier))
            text = QChar(u'a' + (key - Qt::Key_A));
        if (key == Qt::Key_Minus) text = QStringLiteral("-");
        if (key == Qt::Key_Space) text = QStringLiteral(" ");
        QWidget* target = dlg->focusWidget();
        ASSERT_NE(target, nullptr);
        QKeyEvent press(QEvent::KeyPress, key, mods, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, mods, text);
        if (dlg->focusWidget()) QApplication::sendEvent(dlg->focusWidget(), &release);
    }

    // The id of the control with the focus (an editable combo's edit counts
    // as the combo).
    int FocusId() const {
        QWidget* w = dlg->focusWidget();
        int id = dlg->GetDlgCtrlID(w);
        if (id == IDC_STATIC && w && w->parentWidget()) id = dlg->GetDlgCtrlID(w->parentWidget());
        return id;
    }

    // The preview as the window shows it, in screen pixels (twice as many
    // each way on a display scaled to 200 %).
    QImage PreviewPixels() const {
        const QImage client = dlg->ClientWidget()->grab().toImage();
        const int r = static_cast<int>(client.devicePixelRatio());
        const Rect p = dlg->PreviewRect();
        return client.copy(p.left * r, p.top * r, p.Width() * r, p.Height() * r);
    }

    // How many pixels of `image` are not `colour`.
    static int PixelsOtherThan(const QImage& image, QColor colour) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += QColor(image.pixel(x, y)) != colour;
        return n;
    }

    FakeShell shell;
    ScopedShell useShell{&shell};
    CPicture framed, full;
    std::unique_ptr<CDlgText> dlg;
};
