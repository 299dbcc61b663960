// SPDX-License-Identifier: MIT
// A shell that records browser launches and answers everything else with
// nothing, so that no test opens a browser or touches the user's settings.
#pragma once

#include <QStringList>

#include "platform/Shell.h"

class RecordingShell : public Shell {
public:
    QStringList opened;  // every address handed to the browser, in order

    QString PickFolder(const QString&, const QString&) override { return {}; }
    QString OpenFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString SaveFileName(const QString&, const QString&, const QString&, QString*, const QString&) override {
        return {};
    }
    void MessageBox(const QString&, const QString&) override {}
    bool AskYesNo(const QString&, const QString&) override { return false; }
    void OpenBrowser(const QString& address) override { opened.append(address); }
    QString ReadText(const QString&, const QString&, const QString& fallback) override { return fallback; }
    int ReadInt(const QString&, const QString&, int fallback) override { return fallback; }
    void WriteText(const QString&, const QString&, const QString&) override {}
    void WriteInt(const QString&, const QString&, int) override {}
    QString TempFolder() override { return {}; }
    QByteArray Resource(int, const QString&) override { return {}; }
    QStringList FontFamilies() override { return {}; }
};

// Installs a shell for the lifetime of the object and puts the previous one back.
class InstalledShell {
public:
    explicit InstalledShell(Shell* shell) : m_previous(&CurrentShell()) { SetShell(shell); }
    ~InstalledShell() { SetShell(m_previous); }

private:
    Shell* m_previous;
};
