// SPDX-License-Identifier: MIT
#include "platform/FakeShell.h"

#include <QFile>

namespace {
// Answers shell calls from scripted state and logs the dialogs, messages and questions. Each
// dialog call is recorded first and then takes the front of its own queue, so answers must be
// queued before the code under test asks. Settings share one map keyed by section, slash and key;
// HasSetting builds the same key by itself, so both must change together.
QString Key(const QString& section, const QString& key) { return section + QLatin1Char('/') + key; }
}  // namespace

FakeShell::FakeShell() = default;
FakeShell::~FakeShell() = default;

QString FakeShell::PickFolder(const QString& title, const QString& startFolder) {
    dialogs.push_back({QStringLiteral("folder"), title, startFolder, QString(), QString(), QString()});
    if (m_folders.empty()) return QString();
    QString answer = m_folders.front();
    m_folders.pop_front();
    return answer;
}

QString FakeShell::OpenFileName(const QString& title, const QString& filter, const QString& defaultSuffix) {
    dialogs.push_back({QStringLiteral("open"), title, filter, defaultSuffix, QString(), QString()});
    if (m_openFiles.empty()) return QString();
    QString answer = m_openFiles.front();
    m_openFiles.pop_front();
    return answer;
}

QString FakeShell::SaveFileName(const QString& title, const QString& filter, const QString& defaultSuffix,
                                QString* chosenFilter, const QString& startPath) {
    // chosenFilter is input and output: the offered filter is logged here before the answer
    // overwrites it. A cancelled call leaves it untouched.
    dialogs.push_back(
        {QStringLiteral("save"), title, filter, defaultSuffix, startPath, chosenFilter ? *chosenFilter : QString()});
    if (m_saveFiles.empty()) return QString();
    auto answer = m_saveFiles.front();
    m_saveFiles.pop_front();
    if (chosenFilter) *chosenFilter = answer.second;
    return answer.first;
}

void FakeShell::MessageBox(const QString& text, const QString& title) { messages.push_back({text, title}); }

bool FakeShell::AskYesNo(const QString& text, const QString& title) {
    questions.push_back({text, title});
    if (m_answers.empty()) return false;
    const bool yes = m_answers.front();
    m_answers.pop_front();
    return yes;
}

void FakeShell::OpenBrowser(const QString& address) { browserLaunches << address; }

QString FakeShell::ReadText(const QString& section, const QString& key, const QString& fallback) {
    // A stored empty text is returned as it is; the fallback is only for a missing key.
    return settings.value(Key(section, key), fallback);
}

int FakeShell::ReadInt(const QString& section, const QString& key, int fallback) {
    bool ok = false;
    // A missing key reads as empty text, which fails to parse just as non-numeric text does, so
    // both give the fallback.
    const int v = settings.value(Key(section, key)).trimmed().toInt(&ok);
    return ok ? v : fallback;
}

void FakeShell::WriteText(const QString& section, const QString& key, const QString& value) {
    settings[Key(section, key)] = value;
    ++settingsWrites;
}

void FakeShell::WriteInt(const QString& section, const QString& key, int value) {
    settings[Key(section, key)] = QString::number(value);
    ++settingsWrites;
}

QString FakeShell::TempFolder() {
    // Tested before the cached folder, so failure can be switched on even after a folder was made.
    if (m_tempFails) return QString();
    if (!m_temp) {
        // Made on first use and kept, so later calls return the same path; the folder is removed
        // with the shell.
        m_temp = std::make_unique<QTemporaryDir>();
        if (m_temp->isValid())
            QFile::setPermissions(m_temp->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return m_temp->isValid() ? m_temp->path() : QString();
}

QByteArray FakeShell::Resource(int number, const QString& type) { return m_resources.value(qMakePair(type, number)); }

// The previous shell is saved before SetShell replaces it. Nested scopes must end in reverse
// order, and the shell passed in must outlive its scope.
ScopedShell::ScopedShell(Shell* shell) : m_previous(&CurrentShell()) { SetShell(shell); }

ScopedShell::~ScopedShell() { SetShell(m_previous); }
