// SPDX-License-Identifier: MIT
#include "platform/Translated.h"

#include <QCoreApplication>

// Looks a text up in one translation context; null or empty gives an empty string.
QString Translated(const char* source) {
    if (!source || !*source) return QString();
    return QCoreApplication::translate(kTranslationContext, source);
}
