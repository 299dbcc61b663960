// SPDX-License-Identifier: MIT
#include "text/FontList.h"

#include "platform/Shell.h"

#include <fontconfig/fontconfig.h>

#include <QCollator>
#include <QFontDatabase>
#include <algorithm>
#include <memory>

namespace {

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;
using FontSetPtr = std::unique_ptr<FcFontSet, FontSetDeleter>;

const char* const kGenericFamilies[] = {"serif", "sans-serif", "monospace", "cursive", "fantasy"};

// The generic family the configuration files a face under: the first generic
// name among the families its rules add after the face's own name (fonts
// packages declare their faces serif, sans-serif or monospace this way).
QString GenericFamilyOf(const FcChar8* family) {
    PatternPtr pattern(FcPatternCreate());
    if (!pattern) return QString();
    FcPatternAddString(pattern.get(), FC_FAMILY, family);
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcChar8* name = nullptr;
    for (int i = 1; FcPatternGetString(pattern.get(), FC_FAMILY, i, &name) == FcResultMatch; ++i)
        for (const char* generic : kGenericFamilies)
            if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(generic)) == 0)
                return QString::fromLatin1(generic);
    return QString();
}

bool CoversChinese(FcPattern* font) {
    FcLangSet* langs = nullptr;
    return FcPatternGetLangSet(font, FC_LANG, 0, &langs) == FcResultMatch &&
           FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("zh-cn")) == FcLangEqual;
}

}  // namespace

QStringList BuildFontList(const QStringList& enumerated, const QLocale& locale) {
    QStringList list;
    for (const QString& name : enumerated)
        if (!name.startsWith(QLatin1Char('@'))) list << name;
    list.removeDuplicates();
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(list.begin(), list.end(),
                     [&collator](const QString& a, const QString& b) { return collator.compare(a, b) > 0; });
    return list;
}

int PreferredFontIndex(const QStringList& list, const QString& chineseSerifFace) {
    const QString song = QStringLiteral("宋体");
    const int n = int(list.size());
    for (int k = 1; k <= n; ++k) {
        const int i = k % n;
        if (list[i].startsWith(song, Qt::CaseInsensitive)) return i;
    }
    if (chineseSerifFace.isEmpty()) return -1;
    for (int i = 0; i < n; ++i)
        if (list[i].compare(chineseSerifFace, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QString SystemChineseSerifFace() {
    PatternPtr pattern(FcPatternCreate());
    if (!pattern) return QString();
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("serif"));
    FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    FontSetPtr ranked(FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result));
    if (!ranked) return QString();

    // Some CJK packages put their sans-serif face first for every generic
    // family, serif included; the face the configuration files under serif
    // is the one a Song/Ming choice means.
    QString firstChinese;
    for (int i = 0; i < ranked->nfont; ++i) {
        FcPattern* font = ranked->fonts[i];
        FcChar8* family = nullptr;
        if (FcPatternGetString(font, FC_FAMILY, 0, &family) != FcResultMatch || !CoversChinese(font)) continue;
        const QString name = QString::fromUtf8(reinterpret_cast<const char*>(family));
        if (firstChinese.isEmpty()) firstChinese = name;
        if (GenericFamilyOf(family) == QLatin1String("serif")) return name;
    }
    return firstChinese;
}

QStringList InstalledFontFamilies() { return CurrentShell().FontFamilies(); }

bool IsInstalledFace(const QString& face) {
    const QStringList installed = InstalledFontFamilies();
    if (std::any_of(installed.begin(), installed.end(),
                    [&face](const QString& f) { return f.compare(face, Qt::CaseInsensitive) == 0; }))
        return true;
    // A face also answers to the names it has in other languages (fc-list
    // shows them all), which the font database lists only as one family.
    const QByteArray name = face.toUtf8();
    PatternPtr pattern(FcPatternCreate());
    if (!pattern || name.isEmpty()) return false;
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcObjectSet* family = FcObjectSetBuild(FC_FAMILY, nullptr);
    FontSetPtr fonts(family ? FcFontList(nullptr, pattern.get(), family) : nullptr);
    if (family) FcObjectSetDestroy(family);
    return fonts && fonts->nfont > 0;
}

QString DefaultTextFace() {
    const QStringList list = BuildFontList(InstalledFontFamilies());
    const int index = PreferredFontIndex(list, SystemChineseSerifFace());
    return index < 0 ? QString() : list[index];
}
