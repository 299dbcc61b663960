// SPDX-License-Identifier: MIT
// The face list of the text dialog and the face it selects at the start.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

// The dialog's list from the names the system enumerates: names starting
// with "@" (vertical-writing variants) dropped, each name once, sorted
// descending by the locale's case-insensitive collation (the name that sorts
// last comes first).
QStringList BuildFontList(const QStringList& enumerated, const QLocale& locale = QLocale());

// The entry to select: the first one beginning with "宋体" (ignoring case),
// searched from entry 1 to the end and then entry 0; otherwise the entry
// equal to `chineseSerifFace` (ignoring case); otherwise -1 (no selection).
int PreferredFontIndex(const QStringList& list, const QString& chineseSerifFace);

// The face the system's font configuration draws serif Chinese text with:
// among the faces it ranks for serif text in Simplified Chinese, the first
// one that covers Chinese and that the configuration itself files under
// serif (a Song/Ming face such as "AR PL UMing CN"), or else the first one
// that covers Chinese at all. Empty when no face covers Chinese.
QString SystemChineseSerifFace();

// The font families installed on this system, as the font database knows
// them, without the generic names (Serif, Sans Serif, Monospace) that the
// database adds as families of their own.
QStringList InstalledFontFamilies();

// Whether `face` names an installed face, by any of its names (fc-list
// shows them), ignoring case as the font system does when it matches one.
bool IsInstalledFace(const QString& face);

// The face the dialog selects at the start on this system (the preferred
// entry of the installed faces' list), or empty when it selects none. The
// command line takes it as its default face, so that both draw alike.
QString DefaultTextFace();
