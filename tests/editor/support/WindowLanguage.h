// SPDX-License-Identifier: MIT
// The window in either of its languages for a test: English installs the
// program's English catalogue for the test's length; Chinese is the
// program's own texts, nothing installed.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>
#include <string>

#include "platform/QtTranslations.h"
#include "platform/UiLanguage.h"

namespace editortest {

class ScopedWindowLanguage {
public:
    explicit ScopedWindowLanguage(UiLanguage language) {
        if (language == UiLanguage::English)
            m_installed = LoadEnglishCatalogue(m_translator) && QCoreApplication::installTranslator(&m_translator);
        else
            m_installed = true;
    }
    ~ScopedWindowLanguage() { QCoreApplication::removeTranslator(&m_translator); }
    bool Installed() const { return m_installed; }

private:
    QTranslator m_translator;
    bool m_installed = false;
};

inline std::string LanguageName(const ::testing::TestParamInfo<UiLanguage>& info) {
    return info.param == UiLanguage::English ? "English" : "Chinese";
}

}  // namespace editortest
