// SPDX-License-Identifier: MIT
// Takes the documentation's picture of the text dialog: PHOTO framed at
// 240*320 in the editor, the dialog opened on it with rotated outline text,
// and the dialog window (frame and caption included) saved as a PNG.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <cstdio>
#include <cstdlib>

#include "editor/VexlorDlg.h"
#include "platform/FakeShell.h"
#include "platform/QtShell.h"
#include "text/DlgText.h"

// Drives the real editor without a display or user and saves one dialog as a PNG. A scripted shell
// stands in for the desktop, and a modal hook, set before any button is clicked, fills in the text
// dialog, drags the text and grabs the window. The main flow then picks the frame, opens the
// photo's folder, loads the photo and clicks the button that brings up the dialog. The hook
// reports back through `saved`, which decides between exit code 0 and 1; wrong arguments give 2.
int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: vexlor-screenshots PHOTO OUT_FOLDER [ZOOM]\n");
        return 2;
    }
    // Qt reads this while QApplication is constructed, so it has to be set first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    FakeShell shell;
    // Font queries need the application object, hence after `app`.
    shell.fontFamilies = QtShell().FontFamilies();
    ScopedShell use(&shell);

    const QFileInfo photo(QString::fromLocal8Bit(argv[1]));
    const QString out = QDir(QString::fromLocal8Bit(argv[2])).filePath(QStringLiteral("screenshot-text.png"));
    bool saved = false;
    TemplateDialog::SetModalHook([&](TemplateDialog& d) {
        auto* t = dynamic_cast<CDlgText*>(&d);
        // Any other dialog that reaches the hook is cancelled.
        if (!t) return d.EndDialog(IDCANCEL);
        t->SetDlgItemText(1032, QStringLiteral("霓影壁纸"));
        t->SetDlgItemText(1073, QStringLiteral("20"));
        t->DlgItem<QComboBox>(1035)->setCurrentIndex(11);  // size 12
        t->ClickDlgButton(1038);                           // 镂 空
        t->DlgItem<QComboBox>(1037)->setCurrentIndex(3);   // filled green
        t->DlgItem<QComboBox>(1034)->setCurrentIndex(0);   // red outline
        const Rect p = t->PreviewRect();
        t->show();
        t->move(0, 0);
        // The text dragged into the sky of the photo.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(p.left + 2, p.top + 2), QPointF(), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        // Press, move and release form one drag: from 2,2 inside the preview to 30,150, so 28 to
        // the right and 148 down.
        QApplication::sendEvent(t->ClientWidget(), &press);
        QMouseEvent move(QEvent::MouseMove, QPointF(p.left + 30, p.top + 150), QPointF(), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(t->ClientWidget(), &move);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(p.left + 30, p.top + 150), QPointF(), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(t->ClientWidget(), &release);
        QApplication::processEvents();
        // save() returns false if the file can't be written, for instance when OUT_FOLDER doesn't
        // exist.
        saved = t->grab().save(out);
        t->EndDialog(IDCANCEL);
    });

    CVexlorDlg editor;
    editor.Create();
    editor.ClickDlgButton(1113);  // 240*320
    // Queued before the click, so the folder is there when the button asks for one.
    shell.QueueFolder(photo.absolutePath());
    editor.ClickDlgButton(1008);
    // A count, used as the loop's bound.
    const int index = static_cast<int>(editor.m_session.PathList().size());
    for (int i = 0; i < index; ++i)
        if (QString::fromStdString(editor.m_session.PathList()[i]) == photo.absoluteFilePath()) {
            editor.m_session.LoadPicture(editor.m_session.PathList()[i]);
            break;
        }
    if (argc > 3) editor.m_session.SetZoom(std::atoi(argv[3]));
    // The hook runs during this click, so `saved` is settled by the next line.
    editor.ClickDlgButton(1221);
    if (!saved) {
        std::fprintf(stderr, "vexlor-screenshots: could not take the picture\n");
        return 1;
    }
    std::printf("%s\n", qPrintable(out));
    return 0;
}
