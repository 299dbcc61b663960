// SPDX-License-Identifier: MIT
#include "platform/Gbk.h"

#include <iconv.h>

#include <QList>
#include <QSysInfo>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace {

// One conversion with iconv; `bad` replaces each input unit that cannot be
// converted (advancing by `badStep` input bytes).
QByteArray Convert(const char* to, const char* from, const QByteArray& in, const QByteArray& bad, size_t badStep) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return QByteArray();
    QByteArray out;
    std::vector<char> buffer(4096);
    char* src = const_cast<char*>(in.constData());
    size_t srcLeft = static_cast<size_t>(in.size());
    while (srcLeft > 0) {
        char* dst = buffer.data();
        size_t dstLeft = buffer.size();
        const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buffer.data(), static_cast<int>(buffer.size() - dstLeft));
        if (r == static_cast<size_t>(-1)) {
            if (errno == E2BIG) continue;
            // EILSEQ or EINVAL: skip the offending unit.
            out.append(bad);
            const size_t step = std::min(badStep, srcLeft);
            src += step;
            srcLeft -= step;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return out;
}

}  // namespace

QByteArray ToGbk(const QString& text) {
    // UTF-32 input lets an unconvertible character be skipped as one unit.
    const QList<uint> ucs4 = text.toUcs4();
    QByteArray in(reinterpret_cast<const char*>(ucs4.constData()), static_cast<int>(ucs4.size() * 4));
    const char* from = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-32LE" : "UTF-32BE";
    return Convert("GBK", from, in, QByteArray("?"), 4);
}

QString FromGbk(const QByteArray& bytes) {
    const QByteArray utf8 = Convert("UTF-8", "GBK", bytes, QByteArray("\xEF\xBF\xBD"), 1);
    return QString::fromUtf8(utf8);
}

int GbkLength(const QString& text) { return static_cast<int>(ToGbk(text).size()); }
