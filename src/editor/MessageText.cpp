// SPDX-License-Identifier: MIT
#include "editor/MessageText.h"

#include <QStringList>

#include "platform/Translated.h"

QString MessageText(const UiMessage& message) {
    if (!message.translatable) return QString::fromStdString(message.text);
    const QString pattern = Translated(message.text);
    QStringList values;
    for (const UiMessage& value : message.values) values << MessageText(value);
    // All values in one pass: a file name that holds "%2" is never read as a
    // place for the next value, as a second arg() would.
    switch (values.size()) {
        case 0: return pattern;
        case 1: return pattern.arg(values[0]);
        case 2: return pattern.arg(values[0], values[1]);
        default: return pattern.arg(values[0], values[1], values[2]);
    }
}
