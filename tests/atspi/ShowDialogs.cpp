// SPDX-License-Identifier: MIT
// vexlor-show-dialogs: the editor window and every dialog of the program,
// shown side by side on the desktop with the scripted shell, for a reader of
// the accessibility bus (atspi_tree.py) to walk. Nothing is read from or
// written to the user's settings. Prints "ready" once every window is shown;
// ends when its standard input closes or after `seconds` (first argument,
// 60 by default), whichever comes first.
#include <unistd.h>
#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "editor/OtherSizeDlg.h"
#include "editor/VexlorDlg.h"
#include "image/Picture.h"
#include "platform/FakeShell.h"
#include "text/DlgText.h"
#include "ui/AboutDlg.h"

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
    QApplication app(argc, argv);
    FakeShell shell;
    shell.fontFamilies = {QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Serif")};
    ScopedShell useShell(&shell);
    // A dialog the editor would open over itself is refused, not run.
    TemplateDialog::SetModalHook([](TemplateDialog& d) { d.EndDialog(IDCANCEL); });

    CVexlorDlg editor;
    if (!editor.Create()) return 1;
    editor.move(0, 0);
    editor.show();

    CPicture framed, full;
    for (CPicture* p : {&framed, &full}) {
        p->Create(120, 200, 24, 0);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 120; ++x) p->SetPixelColor(x, y, PixelColor{40, 160, 40, 0});
    }
    CDlgText text;
    text.m_pFramed = &framed;
    text.m_pPicture = &full;
    text.m_rcCrop = Rect(0, 0, 120, 200);
    if (!text.Create()) return 1;
    text.move(40, 40);
    text.show();

    COtherSizeDlg otherSize;
    if (!otherSize.Create()) return 1;
    otherSize.move(80, 500);
    otherSize.show();

    CAboutDlg about;
    if (!about.Create()) return 1;
    about.move(420, 500);
    about.show();

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[256];
        if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0) app.quit();
    });
    QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
    QTimer::singleShot(0, &app, [] {
        std::printf("ready\n");
        std::fflush(stdout);
    });
    const int code = app.exec();
    TemplateDialog::SetModalHook(nullptr);
    return code;
}
