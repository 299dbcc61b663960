// SPDX-License-Identifier: MIT
// The face list: its filters and order on fixed lists, the face selected at
// the start, and the system's Chinese serif face on this machine.
#include <gtest/gtest.h>

#include "qt_support/QtTestApp.h"
#include "text/FontList.h"

namespace {

QStringList L(std::initializer_list<const char16_t*> names) {
    QStringList list;
    for (const char16_t* n : names) list << QString::fromUtf16(n);
    return list;
}

TEST(BuildFontList, DropsVerticalFacesAndRepeatsAndSortsDescendingIgnoringCase) {
    // A face is reported once per character set it supports.
    const QStringList enumerated =
        L({u"bitstream", u"Courier", u"@SimSun", u"Arial", u"Courier", u"@Arial", u"bitstream", u"Courier", u"Dotum"});
    EXPECT_EQ(BuildFontList(enumerated, QLocale::c()), L({u"Dotum", u"Courier", u"bitstream", u"Arial"}));
    EXPECT_TRUE(BuildFontList({}, QLocale::c()).isEmpty());
}

TEST(BuildFontList, FollowsTheLocalesCollation) {
    // In Chinese order 黑体 (hei) < 楷体 (kai) < 宋体 (song); by code point 宋 comes first.
    const QStringList enumerated = L({u"黑体", u"宋体", u"楷体", u"@宋体"});
    EXPECT_EQ(BuildFontList(enumerated, QLocale(QLocale::Chinese, QLocale::China)), L({u"宋体", u"楷体", u"黑体"}));
}

TEST(PreferredFontIndex, SongFirstThenTheSystemSerifFace) {
    const struct {
        QStringList list;
        const char16_t* serif;
        int index;
    } cases[] = {
        {L({u"宋体", u"Arial"}), u"", 0},
        {L({u"宋体", u"Dotum", u"宋体-方正超大字符集"}), u"", 2},  // the search starts at entry 1
        {L({u"新宋体", u"宋体"}), u"", 1},                         // a prefix, not a part of the name
        {L({u"WenQuanYi Zen Hei", u"DejaVu Serif", u"AR PL UMing CN"}), u"AR PL UMing CN", 2},
        {L({u"WenQuanYi Zen Hei", u"AR PL UMing CN", u"宋体"}), u"AR PL UMing CN", 2},
        {L({u"WenQuanYi Zen Hei", u"ar pl uming cn"}), u"AR PL UMing CN", 1},
        {L({u"WenQuanYi Zen Hei", u"DejaVu Serif"}), u"AR PL UMing CN", -1},
        {L({u"WenQuanYi Zen Hei"}), u"", -1},
        {QStringList(), u"AR PL UMing CN", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PreferredFontIndex(c.list, QString::fromUtf16(c.serif)), c.index) << c.list.join(u',').toStdString();
}

TEST(InstalledFontFamilies, ListsRealFacesOnly) {
    EnsureTestApp();
    const QStringList families = InstalledFontFamilies();
    EXPECT_FALSE(families.isEmpty());
    for (const char* generic : {"Serif", "Sans Serif", "Monospace"})
        EXPECT_FALSE(families.contains(QLatin1String(generic))) << generic;
}

// fonts-wqy-zenhei names its Hei face first for serif text too; the Ming face
// of fonts-arphic-uming is the one the configuration files under serif.
TEST(SystemChineseSerifFace, IsTheSongOrMingFaceWhereOneIsInstalled) {
    EnsureTestApp();
    const QStringList families = InstalledFontFamilies();
    if (!families.contains(QStringLiteral("AR PL UMing CN"))) GTEST_SKIP() << "fonts-arphic-uming is not installed";
    EXPECT_EQ(SystemChineseSerifFace(), QStringLiteral("AR PL UMing CN"));
    const QStringList list = BuildFontList(families);
    const int index = PreferredFontIndex(list, SystemChineseSerifFace());
    ASSERT_GE(index, 0);
    EXPECT_EQ(list[index], QStringLiteral("AR PL UMing CN"));
    EXPECT_EQ(DefaultTextFace(), QStringLiteral("AR PL UMing CN"));
}

}  // namespace
