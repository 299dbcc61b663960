// SPDX-License-Identifier: MIT
#include "text/VerticalText.h"

#include <QTextBoundaryFinder>

// Cuts the text at grapheme boundaries and ends each piece with a line feed: "ab" gives ends 1 and
// 2, then -1 stops the loop, leaving "a\nb\n".
QString MakeVerticalText(const QString& text) {
    QString result;
    result.reserve(text.size() * 2);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = graphemes.toNextBoundary(); end > 0; end = graphemes.toNextBoundary()) {
        result += QStringView(text).mid(start, end - start);
        result += QLatin1Char('\n');
        start = end;
    }
    return result;
}
