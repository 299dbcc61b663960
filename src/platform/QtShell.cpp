// SPDX-License-Identifier: MIT
#include "platform/QtShell.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>
#include <cerrno>

#include "platform/TemplateDialog.h"
#include "posix/PrivateTempFolder.h"
#include "resources/Resources.h"

namespace {

QString SettingsKey(const QString& section, const QString& key) { return section + QLatin1Char('/') + key; }

// A box shown in the middle of busy work (a file that could not be read)
// takes the ordinary pointer while it waits for the user.
class OrdinaryPointer {
public:
    OrdinaryPointer() : m_busy(QGuiApplication::overrideCursor() != nullptr) {
        if (m_busy) QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    }
    ~OrdinaryPointer() {
        if (m_busy) QGuiApplication::restoreOverrideCursor();
    }
    OrdinaryPointer(const OrdinaryPointer&) = delete;
    OrdinaryPointer& operator=(const OrdinaryPointer&) = delete;

private:
    bool m_busy;
};

}  // namespace

QWidget* ShellDialogOwner() {
    if (QWidget* w = QApplication::activeModalWidget()) return w;
    if (QWidget* w = QApplication::activeWindow()) return w;
    // No window has the keyboard: on Wayland the compositor may not have
    // activated the window yet (or has no keyboard to give). A box without
    // an owner would be a window of its own, placed wherever the compositor
    // likes; over the program's innermost shown dialog it belongs.
    const std::vector<TemplateDialog*>& running = RunningModalDialogs();
    for (auto it = running.rbegin(); it != running.rend(); ++it)
        if ((*it)->isVisible()) return *it;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TemplateDialog*>(w) && w->isVisible()) return w;
    return nullptr;
}

bool EnsurePrivateFolder(const QString& path) { return EnsurePrivateFolder(std::string(QFile::encodeName(path))); }

QtShell::QtShell() {
    QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty()) config = QDir::homePath() + QStringLiteral("/.config");
    m_settingsFile = config + QStringLiteral("/vexlor/vexlor.ini");
}

QString QtShell::PickFolder(const QString& title, const QString& startFolder) {
    // Owned like every other dialog: without an owner Wayland places it
    // anywhere rather than over the window.
    return QFileDialog::getExistingDirectory(ShellDialogOwner(), title, startFolder, QFileDialog::ShowDirsOnly);
}

QString QtShell::OpenFileName(const QString& title, const QString& filter, const QString& defaultSuffix) {
    QFileDialog dialog(ShellDialogOwner(), title, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().first();
}

QString QtShell::SaveFileName(const QString& title, const QString& filter, const QString& defaultSuffix,
                              QString* chosenFilter, const QString& startPath) {
    QFileDialog dialog(ShellDialogOwner(), title, startPath, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    // A bare name takes the extension of the filter chosen, not always the
    // first one; the dialog then also asks before overwriting that name.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& chosen) {
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(chosen);
        if (m.hasMatch()) dialog.setDefaultSuffix(m.captured(1));
    });
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (chosenFilter && !chosenFilter->isEmpty()) dialog.selectNameFilter(*chosenFilter);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    if (chosenFilter) *chosenFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().first();
}

void QtShell::MessageBox(const QString& text, const QString& title) {
    OrdinaryPointer pointer;
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, ShellDialogOwner());
    box.exec();
}

bool QtShell::AskYesNo(const QString& text, const QString& title) {
    OrdinaryPointer pointer;
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, ShellDialogOwner());
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void QtShell::OpenBrowser(const QString& address) {
    // The address arrives percent-encoded (GBK bytes included); take it as
    // it stands rather than let QUrl re-encode it.
    QDesktopServices::openUrl(QUrl::fromEncoded(address.toLatin1(), QUrl::TolerantMode));
}

QString QtShell::ReadText(const QString& section, const QString& key, const QString& fallback) {
    QSettings s(m_settingsFile, QSettings::IniFormat);
    return s.value(SettingsKey(section, key), fallback).toString();
}

int QtShell::ReadInt(const QString& section, const QString& key, int fallback) {
    QSettings s(m_settingsFile, QSettings::IniFormat);
    bool ok = false;
    const int v = s.value(SettingsKey(section, key)).toString().trimmed().toInt(&ok);
    return ok ? v : fallback;
}

void QtShell::WriteText(const QString& section, const QString& key, const QString& value) {
    QSettings s(m_settingsFile, QSettings::IniFormat);
    s.setValue(SettingsKey(section, key), value);
}

void QtShell::WriteInt(const QString& section, const QString& key, int value) {
    QSettings s(m_settingsFile, QSettings::IniFormat);
    s.setValue(SettingsKey(section, key), value);
}

QString QtShell::TempFolder() { return QFile::decodeName(QByteArray::fromStdString(PrivateTempFolder())); }

QByteArray QtShell::Resource(int number, const QString& type) {
    const ResourceData data = FindResource(number, type.toStdString());
    if (!data) return QByteArray();
    // The bytes live in the program for its whole run: no copy is needed.
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data.bytes), static_cast<qsizetype>(data.size));
}

QStringList QtShell::FontFamilies() {
    // The font database adds these generic names as families of their own;
    // they are no installed face.
    static const QStringList generic = {QStringLiteral("Serif"), QStringLiteral("Sans Serif"),
                                        QStringLiteral("Monospace")};
    QStringList families;
    for (const QString& f : QFontDatabase::families())
        if (!QFontDatabase::isPrivateFamily(f) && !generic.contains(f)) families << f;
    return families;
}
