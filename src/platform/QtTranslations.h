// SPDX-License-Identifier: MIT
// Qt's own texts (standard dialogs, message box buttons) in Simplified
// Chinese, like the rest of the program, whatever the user's locale.
#pragma once

class QCoreApplication;

// Installs Qt's Simplified Chinese translations from the folder Qt was
// built to read them from. False when they are not installed (Debian's
// qt6-translations-l10n); Qt then speaks English.
bool InstallChineseQtTranslations(QCoreApplication& app);
