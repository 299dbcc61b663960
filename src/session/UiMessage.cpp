// SPDX-License-Identifier: MIT
#include "session/UiMessage.h"

#include <utility>

// Builds marked patterns and plain texts, and expands them; the flag set here decides whether Text
// reads % markers or returns the string untouched.
UiMessage UiMessage::Pattern(std::string pattern, std::vector<UiMessage> values) {
    UiMessage m;
    m.text = std::move(pattern);
    m.translatable = true;
    m.values = std::move(values);
    return m;
}

UiMessage UiMessage::Plain(std::string text) {
    UiMessage m;
    m.text = std::move(text);
    return m;
}

std::string UiMessage::Text() const {
    if (!translatable) return text;
    // %1 to %9, as QString::arg reads them for these short patterns.
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const size_t n = static_cast<size_t>(text[i + 1] - '1');
            // A marker with no value stays as written: with one value, "%1 %2" keeps its "%2".
            // Inserted text is not scanned again.
            if (n < values.size()) {
                out += values[n].Text();
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}
