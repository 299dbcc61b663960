// SPDX-License-Identifier: MIT
// Marks a text the window shows for translation, in the layers that know
// nothing of Qt. The mark changes nothing here: the text stays the program's
// own Chinese, as the command line and the files written expect. lupdate is
// told to read the mark as QT_TRANSLATE_NOOP (tools/update-translations.sh),
// and the window translates the text where it shows it, with
// QCoreApplication::translate in the same context.
//
// Every mark uses the one context "Vexlor" (kTranslationContext): a caption
// such as an effect's travels from its table into a dialog template, and one
// context lets every layer translate it alike.
#pragma once

#define VEXLOR_TR_NOOP(context, text) text

inline constexpr char kTranslationContext[] = "Vexlor";
