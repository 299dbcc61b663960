// SPDX-License-Identifier: MIT
// FakeShell: a scripted shell for tests. Settings live in memory, the file
// and folder dialogs answer from queues (an empty queue answers "cancelled"),
// and message boxes and browser launches are recorded instead of shown.
// Install it for the length of a test with ScopedShell.
#pragma once

#include <QMap>
#include <QPair>
#include <QTemporaryDir>
#include <deque>
#include <memory>
#include <vector>

#include "platform/Shell.h"

class FakeShell : public Shell {
public:
    struct DialogCall {
        QString kind;  // "folder", "open", "save"
        QString title;
        QString filter;  // the filter (or the start folder for "folder")
        QString defaultSuffix;
        QString startPath;      // "save": the folder and suggested name
        QString offeredFilter;  // "save": the filter offered first
    };
    struct Message {
        QString text;
        QString title;
    };

    FakeShell();
    ~FakeShell() override;

    // ---- scripting ---------------------------------------------------------
    void QueueFolder(const QString& path) { m_folders.push_back(path); }
    void QueueOpenFile(const QString& path) { m_openFiles.push_back(path); }
    void QueueSaveFile(const QString& path, const QString& chosenFilter = QString()) {
        m_saveFiles.push_back({path, chosenFilter});
    }
    void SetResource(int number, const QString& type, const QByteArray& bytes) {
        m_resources[qMakePair(type, number)] = bytes;
    }
    // The answers to AskYesNo, in order; an empty queue answers No.
    void QueueAnswer(bool yes) { m_answers.push_back(yes); }
    void ClearAnswers() { m_answers.clear(); }
    // Makes TempFolder answer "" (cannot be made).
    void SetTempFolderFails(bool fails) { m_tempFails = fails; }
    // What FontFamilies answers: a fixed list, none by default.
    QStringList fontFamilies;

    // ---- what happened ---------------------------------------------------
    std::vector<DialogCall> dialogs;
    std::vector<Message> messages;
    std::vector<Message> questions;
    QStringList browserLaunches;
    int settingsWrites = 0;

    // Settings by "section/key"; HasSetting tells a stored value from none.
    QMap<QString, QString> settings;
    bool HasSetting(const QString& section, const QString& key) const {
        return settings.contains(section + QLatin1Char('/') + key);
    }

    // ---- Shell -------------------------------------------------------------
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
    QStringList FontFamilies() override { return fontFamilies; }

private:
    std::deque<QString> m_folders;
    std::deque<bool> m_answers;
    std::deque<QString> m_openFiles;
    std::deque<QPair<QString, QString>> m_saveFiles;
    QMap<QPair<QString, int>, QByteArray> m_resources;
    std::unique_ptr<QTemporaryDir> m_temp;
    bool m_tempFails = false;
};

// Installs a shell for the life of the object and puts the previous one back.
class ScopedShell {
public:
    explicit ScopedShell(Shell* shell);
    ~ScopedShell();
    ScopedShell(const ScopedShell&) = delete;
    ScopedShell& operator=(const ScopedShell&) = delete;

private:
    Shell* m_previous;
};
