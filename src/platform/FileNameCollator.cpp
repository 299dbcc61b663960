// SPDX-License-Identifier: MIT
#include "platform/FileNameCollator.h"

#include <QCollator>
#include <QFile>
#include <QLocale>
#include <memory>

std::function<bool(const std::string& a, const std::string& b)> FileManagerNameOrder() {
    // The C locale has no collation rules (and no numeric mode): the
    // program's own language stands in for it.
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
    auto collator = std::make_shared<QCollator>(locale);
    collator->setNumericMode(true);
    collator->setCaseSensitivity(Qt::CaseInsensitive);
    return [collator](const std::string& a, const std::string& b) {
        const int c = collator->compare(QFile::decodeName(QByteArray::fromStdString(a)),
                                        QFile::decodeName(QByteArray::fromStdString(b)));
        return c != 0 ? c < 0 : a < b;
    };
}
