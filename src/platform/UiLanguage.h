// SPDX-License-Identifier: MIT
// The language of the window, chosen from the locale as gettext programs on
// the same desktop choose theirs: Chinese (the program's own texts, no
// translation) for a Chinese locale, English for any other.
#pragma once

#include <string>

enum class UiLanguage { Chinese, English };

// The environment that decides, each value as set (empty when unset).
struct LocaleEnvironment {
    std::string language;    // LANGUAGE: "zh_CN:en", a list, first entry first
    std::string lcAll;       // LC_ALL
    std::string lcMessages;  // LC_MESSAGES
    std::string lang;        // LANG
};

// The messages locale is the first set of LC_ALL, LC_MESSAGES and LANG.
// LANGUAGE, when set, overrides it with its first non-empty entry, unless
// the locale is "C" or "POSIX" (or none is set): there, as in gettext, the
// program speaks untranslated, which for the rest of the world is English.
// (Qt's QLocale::system().uiLanguages() reads LANGUAGE even then.) A
// language "zh", with any region or script ("zh_TW", "zh-Hans"), is Chinese.
UiLanguage ChooseUiLanguage(const LocaleEnvironment& environment);

// This process's environment.
LocaleEnvironment CurrentLocaleEnvironment();
