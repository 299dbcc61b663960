// SPDX-License-Identifier: MIT
#include "ui/WebLinks.h"

#include "platform/Gbk.h"
#include "platform/Shell.h"

namespace weblinks {

// Builds the two web addresses, percent-encoding the typed text of a search, and hands them to the
// current shell's browser call.
QString HomePageAddress() { return QString::fromLatin1(kHomePage); }

QString PercentEncode(const QByteArray& bytes) {
    static const char kHex[] = "0123456789ABCDEF";
    QString out;
    out.reserve(bytes.size() * 3);
    for (char ch : bytes) {
        // Unsigned, so that a byte of 0x80 or more cannot become a negative index into kHex.
        const unsigned char b = static_cast<unsigned char>(ch);
        const bool keep = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' ||
                          b == '_' || b == '.' || b == '~';
        if (keep) {
            out.append(QLatin1Char(char(b)));
        } else {
            out.append(QLatin1Char('%'));
            out.append(QLatin1Char(kHex[b >> 4]));
            out.append(QLatin1Char(kHex[b & 0x0F]));
        }
    }
    return out;
}

QString BuildSearchAddress(const QString& typedText) {
    // Only the typed text is encoded: a typed "&" becomes "%26" and cannot start another query
    // key, and "中", D6 D0 in GBK, becomes "%D6%D0".
    return QString::fromLatin1(kSearchBase) + PercentEncode(::ToGbk(typedText)) + QStringLiteral("&tn=") +
           QString::fromLatin1(kPartnerCode);
}

}  // namespace weblinks

void OnWebSearch(const QString& typedText) { CurrentShell().OpenBrowser(weblinks::BuildSearchAddress(typedText)); }

void OpenHomePage() { CurrentShell().OpenBrowser(weblinks::HomePageAddress()); }
