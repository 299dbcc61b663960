// SPDX-License-Identifier: MIT
#include "app/VexlorApp.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>
#include <QTimer>

#include "editor/VexlorDlg.h"
#include "platform/QtTranslations.h"
#include "platform/SingleWindow.h"
#include "platform/Surface.h"
#include "platform/Translated.h"
#include "ui/ProductName.h"
#include "ui/SkinColours.h"

QString CVexlorApp::PathArgument(const QStringList& arguments) {
    // Qt has taken its own options out; "--" lets a name start with "-".
    int first = 1;
    if (arguments.size() > first && arguments[first] == QStringLiteral("--")) ++first;
    return arguments.size() > first ? arguments[first] : QString();
}

int CVexlorApp::InitInstance() {
    const QString path = PathArgument(QCoreApplication::arguments());
#ifdef VEXLOR_APP_ID
    // One window per user: a later start (a file manager's "open with")
    // hands its file or folder to the window already running, which comes
    // forward and opens it as a drop, and ends.
    const WindowAddress address = UserWindowAddress(QStringLiteral(VEXLOR_APP_ID));
    if (HandToRunningWindow(address, path)) return 0;
    WindowChannel channel(address);
    channel.Listen();
#endif

    // The controls that are not drawn by the program come from one style on
    // every desktop, in the skin's colours.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(fusion);
    QPalette pal = QApplication::palette();
    pal.setColor(QPalette::Window, skin::ClientColour());
    pal.setColor(QPalette::Base, skin::ClientColour());
    pal.setColor(QPalette::Button, skin::FrameColour());
    pal.setColor(QPalette::WindowText, skin::ControlTextColour());
    pal.setColor(QPalette::Text, skin::ControlTextColour());
    pal.setColor(QPalette::ButtonText, skin::ControlTextColour());
    pal.setColor(QPalette::Highlight, QColor(51, 92, 74));
    pal.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    // Greyed entries (the system menu's 还原, a greyed edit) dimmer than the
    // others, without the light etching under them that would make them
    // look brighter on the dark skin.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(QPalette::Disabled, role, QColor(135, 135, 135));
    pal.setColor(QPalette::Disabled, QPalette::Light, skin::ClientColour());
    QApplication::setPalette(pal);
    LogFont lf;
    lf.height = -12;  // 9 points at 96 dpi
    lf.faceName = QStringLiteral("宋体");
    QApplication::setFont(MakeFont(lf));

    InstallTranslations(*QCoreApplication::instance(), ChooseUiLanguage(CurrentLocaleEnvironment()));

    QCoreApplication::setApplicationName(QStringLiteral("vexlor"));
#ifdef VEXLOR_APP_ID
    QGuiApplication::setDesktopFileName(QStringLiteral(VEXLOR_APP_ID));
#endif
    TemplateDialog::SetApplicationTitle(Translated(kProductName));
    // The desktop shell keeps the settings in <XDG config folder>/vexlor/vexlor.ini.

    CVexlorDlg dlg;
#ifdef VEXLOR_APP_ID
    QObject::connect(&channel, &WindowChannel::Handed, &dlg, &CVexlorDlg::OpenHanded);
#endif
    if (!path.isEmpty() && dlg.Create()) {
        // Opened once the window is up, so that a message about it has a
        // window to stand on.
        QTimer::singleShot(0, &dlg, [&dlg, path] { dlg.OpenPath(path); });
    }
    dlg.DoModal();
    // The program ends with its dialog.
    return TemplateDialog::QuitPosted() ? TemplateDialog::QuitExitCode() : 0;
}
