// SPDX-License-Identifier: MIT
// The desktop's shell services behind one interface, so that tests replace
// them with a scripted fake and nothing in a test blocks on a dialog, opens a
// browser or touches the real user's settings.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class Shell {
public:
    virtual ~Shell() = default;

    // Folder picker; an empty result means the user cancelled.
    virtual QString PickFolder(const QString& title, const QString& startFolder) = 0;

    // Open-file and save-file dialogs. `filter` is in Qt's form,
    // "label (*.ext);;label (*.ext)". The save dialog asks before
    // overwriting. `chosenFilter`, when given, names the filter offered first
    // (the first when empty) and receives the filter the user picked.
    // `startPath` is the folder the save dialog opens in, with a suggested
    // file name; empty for the dialog's own choice. Empty result: cancelled.
    virtual QString OpenFileName(const QString& title, const QString& filter, const QString& defaultSuffix) = 0;
    virtual QString SaveFileName(const QString& title, const QString& filter, const QString& defaultSuffix,
                                 QString* chosenFilter = nullptr, const QString& startPath = QString()) = 0;

    // A message box with one OK button.
    virtual void MessageBox(const QString& text, const QString& title) = 0;
    // A question with Yes and No buttons; true for Yes.
    virtual bool AskYesNo(const QString& text, const QString& title) = 0;

    // Hands an address to the system's default browser (one argument, no shell).
    virtual void OpenBrowser(const QString& address) = 0;

    // Per-user settings, by section and key.
    virtual QString ReadText(const QString& section, const QString& key, const QString& fallback) = 0;
    virtual int ReadInt(const QString& section, const QString& key, int fallback) = 0;
    virtual void WriteText(const QString& section, const QString& key, const QString& value) = 0;
    virtual void WriteInt(const QString& section, const QString& key, int value) = 0;

    // A private per-user folder (mode 0700) for temporary files; empty when it
    // cannot be made.
    virtual QString TempFolder() = 0;

    // The bytes of resource `number` of `type` ("GifFrame", "Bitmap", "Icon"),
    // empty when there is none.
    virtual QByteArray Resource(int number, const QString& type) = 0;
    // The font families installed on the system, in the order the font
    // system lists them (each face once per character set it supports, as
    // the enumeration reports it; the generic names excluded).
    virtual QStringList FontFamilies() = 0;
};

// The shell the running program uses; tests install a fake with SetShell.
Shell& CurrentShell();
void SetShell(Shell* shell);
