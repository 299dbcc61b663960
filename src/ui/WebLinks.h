// SPDX-License-Identifier: MIT
// The wallpaper web search and the home-page link. Both hand one address to
// the system's default browser through the shell (one argument, no command
// interpreter) and return at once; a failed launch is ignored.
#pragma once

#include <QByteArray>
#include <QString>

namespace weblinks {

// The three configuration values, fixed at build time.
// Search engine base address, ending in "/s?wd=". Over https, so that the
// words typed are not sent in the clear; the same search page serves both.
inline constexpr const char kSearchBase[] = "https://www.baidu.com/s?wd=";
// Partner code, the value of the query key "tn".
inline constexpr const char kPartnerCode[] = "vexlor";
// Vexlor's home page, a placeholder until a release; label 1375 shows it as
// its text.
inline constexpr const char kHomePage[] = "https://www.vexlor.com/";

QString HomePageAddress();

// Percent-encodes bytes: A-Z a-z 0-9 - _ . ~ stay, every other byte becomes
// "%XX" with upper-case hex digits.
QString PercentEncode(const QByteArray& bytes);

// base + percent-encoded GBK bytes of `typedText` + "&tn=" + partner code.
// A character GBK lacks is sent as "?", as the platform's conversion does.
QString BuildSearchAddress(const QString& typedText);

}  // namespace weblinks

// Launch the search for the text typed into edit 1376.
void OnWebSearch(const QString& typedText);
// Launch the home page (label 1375, the caption link, the About box).
void OpenHomePage();
