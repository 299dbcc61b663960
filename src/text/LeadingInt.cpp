// SPDX-License-Identifier: MIT
#include "text/LeadingInt.h"

#include <climits>

namespace {

// The C locale's isspace set: the box may hold a pasted tab or line feed.
bool IsCBlank(QChar c) {
    const char16_t u = c.unicode();
    return u == u' ' || (u >= u'\t' && u <= u'\r');
}

}  // namespace

int ReadLeadingInt(const QString& text) {
    int i = 0;
    const int n = int(text.size());
    while (i < n && IsCBlank(text[i])) ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) negative = text[i++] == QLatin1Char('-');
    long long v = 0;
    for (; i < n && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
        v = v * 10 + (text[i].unicode() - u'0');
        if (v > INT_MAX + 1LL) v = INT_MAX + 1LL;
    }
    if (negative) v = -v;
    if (v > INT_MAX) return INT_MAX;
    return static_cast<int>(v);
}
