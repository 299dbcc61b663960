// SPDX-License-Identifier: MIT
#include "platform/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Qt 6 asks for the file dialog's type column ("Folder", "%1 File") under
// the file icon provider's name, while the catalogues Debian ships still
// carry those texts under the file dialog's: without this the column of an
// otherwise Chinese dialog reads "Folder".
class ChineseQtTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* sourceText, const char* disambiguation, int n) const override {
        QString text = QTranslator::translate(context, sourceText, disambiguation, n);
        if (text.isEmpty() && qstrcmp(context, "QAbstractFileIconProvider") == 0) {
            text = QTranslator::translate("QFileDialog", sourceText, disambiguation, n);
            if (text.isEmpty()) text = QTranslator::translate("QFileDialog", sourceText, nullptr, n);
        }
        return text;
    }
};

}  // namespace

bool InstallChineseQtTranslations(QCoreApplication& app) {
    auto* translator = new ChineseQtTranslator(&app);
    // "qt" is the catalogue that pulls in qtbase's texts.
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China),
                          QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

bool LoadEnglishCatalogue(QTranslator& translator) {
    return translator.load(QStringLiteral(":/i18n/vexlor_en.qm"));
}

bool InstallEnglishTranslation(QCoreApplication& app) {
    auto* translator = new QTranslator(&app);
    if (!LoadEnglishCatalogue(*translator)) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

bool InstallTranslations(QCoreApplication& app, UiLanguage language) {
    // Qt speaks English untranslated; the program speaks Chinese untranslated.
    if (language == UiLanguage::Chinese) return InstallChineseQtTranslations(app);
    return InstallEnglishTranslation(app);
}
