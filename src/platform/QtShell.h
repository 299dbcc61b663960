// SPDX-License-Identifier: MIT
// The shell services of the desktop: Qt's file dialogs and message box, the
// system's default browser, an INI settings file under the XDG config folder,
// a private temporary folder, and resources compiled into the program.
#pragma once

#include <QMap>
#include <QPair>

#include "platform/Shell.h"

class QWidget;

class QtShell : public Shell {
public:
    QtShell();

    QString PickFolder(const QString& title, const QString& startFolder) override;
    QString OpenFileName(const QString& title, const QString& filter, const QString& defaultSuffix) override;
    QString SaveFileName(const QString& title, const QString& filter, const QString& defaultSuffix,
                         QString* chosenFilter = nullptr, const QString& startPath = QString()) override;
    void MessageBox(const QString& text, const QString& title) override;
    bool AskYesNo(const QString& text, const QString& title) override;
    void OpenBrowser(const QString& address) override;
    QString ReadText(const QString& section, const QString& key, const QString& fallback) override;
    int ReadInt(const QString& section, const QString& key, int fallback) override;
    void WriteText(const QString& section, const QString& key, const QString& value) override;
    void WriteInt(const QString& section, const QString& key, int value) override;
    QString TempFolder() override;
    QByteArray Resource(int number, const QString& type) override;
    QStringList FontFamilies() override;

    // The settings file; by default <XDG config folder>/vexlor/vexlor.ini.
    void SetSettingsFile(const QString& path) { m_settingsFile = path; }
    QString SettingsFile() const { return m_settingsFile; }

    // Resources are the ones compiled into the program.

private:
    QString m_settingsFile;
};

// The window that owns the modal shell dialogs, over which the window
// system places them: the active modal dialog or top-level window, else (no
// window has the keyboard, as on a Wayland desktop that has not activated
// the window yet) the innermost dialog of the program that is shown.
QWidget* ShellDialogOwner();

// EnsurePrivateFolder of the editing session for a Qt path.
bool EnsurePrivateFolder(const QString& path);
