// SPDX-License-Identifier: MIT
// The window's texts and Qt's own (standard dialogs, message box buttons)
// in the language the locale chose (UiLanguage.h): the program's own Chinese
// with Qt's Simplified Chinese, or the English translation, which is built
// into the program from translations/vexlor_en.ts, with Qt's own English.
#pragma once

#include "platform/UiLanguage.h"

class QCoreApplication;
class QTranslator;

// Installs what `language` needs. False when a catalogue it needs is
// missing; the window then shows the texts it has.
bool InstallTranslations(QCoreApplication& app, UiLanguage language);

// The program's English catalogue, from the resources built into it, loaded
// into `translator` (which the caller installs). False when it cannot be.
bool LoadEnglishCatalogue(QTranslator& translator);
// Loads it into a translator of the application's and installs that.
bool InstallEnglishTranslation(QCoreApplication& app);

// Installs Qt's Simplified Chinese translations from the folder Qt was
// built to read them from. False when they are not installed (Debian's
// qt6-translations-l10n); Qt then speaks English.
bool InstallChineseQtTranslations(QCoreApplication& app);
