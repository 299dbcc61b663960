// SPDX-License-Identifier: MIT
#include "platform/PrefixText.h"

#include <QRegularExpression>

// Turns caption markup into plain text. MenuEntryName cuts the tab part, the ellipsis and the
// bracketed mnemonic, then leaves the remaining ampersands to StripPrefix.
QString StripPrefix(const QString& text, std::vector<int>* underlined) {
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text.at(i);
        if (c == QLatin1Char('&')) {
            if (i + 1 >= text.size()) break;  // a lone "&" at the end is dropped
            ++i;
            c = text.at(i);
            // The size before the append is the index c gets: "a&bc" records 1.
            if (c != QLatin1Char('&') && underlined) underlined->push_back(int(shown.size()));
        }
        shown.append(c);
    }
    return shown;
}

QString MenuEntryName(const QString& text) {
    QString name = text.section(QLatin1Char('\t'), 0, 0);
    static const QRegularExpression kEllipsis(QStringLiteral("(\\.\\.\\.|\u2026)\\s*$"));
    static const QRegularExpression kMnemonic(QStringLiteral("\\(&[^&)]\\)"));
    name.remove(kEllipsis);
    // Has to precede StripPrefix, which would turn "(&C)" into "(C)" and leave it in the name.
    name.remove(kMnemonic);
    return StripPrefix(name).trimmed();
}
