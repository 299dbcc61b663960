// SPDX-License-Identifier: MIT
// The window's texts in the user's language: a text the program wrote in
// Chinese, looked up in the translation installed at start (none for a
// Chinese locale, where the text stays as it is). Texts marked with
// VEXLOR_TR_NOOP in the layers without Qt, and the dialog templates'
// captions, come through here; code of the Qt layers calls
// QCoreApplication::translate("Vexlor", ...) itself, so that lupdate sees the
// text where it is written.
#pragma once

#include <QString>
#include <string>

#include "image/TranslationMark.h"

// The translation of `source` (UTF-8) in the program's one context; the
// source itself when there is none, or for a text that was never marked (a
// codec's message, a file name).
QString Translated(const char* source);
inline QString Translated(const std::string& source) { return Translated(source.c_str()); }
