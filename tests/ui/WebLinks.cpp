// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "ui/WebLinks.h"
#include "ui/support/RecordingShell.h"

namespace {

const QString kBase = QString::fromLatin1(weblinks::kSearchBase);
// A search address is kBase, the encoded words, then this tail, so even an empty search carries
// the partner code.
const QString kTail = QStringLiteral("&tn=") + QString::fromLatin1(weblinks::kPartnerCode);

TEST(WebLinks, ConfigurationHasTheExpectedForm) {
    // Both over https: the typed words are not sent in the clear.
    EXPECT_TRUE(kBase.startsWith(QStringLiteral("https://")));
    // The base must end at the open wd parameter, because the encoded words are appended to it
    // directly.
    EXPECT_TRUE(kBase.endsWith(QStringLiteral("/s?wd=")));
    EXPECT_FALSE(QString::fromLatin1(weblinks::kPartnerCode).isEmpty());
    EXPECT_TRUE(weblinks::HomePageAddress().startsWith(QStringLiteral("https://")));
}

// Words are converted to GBK before encoding: 壁纸 becomes two bytes per character, B1 DA and D6 BD.
// Reserved characters such as & are encoded too, or they would end the parameter early.
TEST(WebLinks, SearchAddressEncodesGbkBytes) {
    const struct {
        QString typed;
        const char* encoded;
    } cases[] = {
        {QString(), ""},
        {QStringLiteral("a&b"), "a%26b"},
        {QStringLiteral("a b"), "a%20b"},
        {QStringLiteral("壁纸"), "%B1%DA%D6%BD"},
        {QStringLiteral("我想赞助"), "%CE%D2%CF%EB%D4%DE%D6%FA"},
        {QStringLiteral("AZaz09-_.~"), "AZaz09-_.~"},
        {QStringLiteral("+/?=%#"), "%2B%2F%3F%3D%25%23"},
        {QStringLiteral("风景 2"), "%B7%E7%BE%B0%202"},
        // A character GBK has no code for is sent as "?", as the platform's
        // conversion does; the rest still goes through.
        {QStringLiteral("a\U0001F600b"), "a%3Fb"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(weblinks::BuildSearchAddress(c.typed), kBase + QString::fromLatin1(c.encoded) + kTail)
            << c.typed.toStdString();
}

TEST(WebLinks, PercentEncodingUsesUpperCaseHexForEveryOtherByte) {
    QByteArray all;
    // The counter is an int because a char cannot reach 256 to end the loop.
    for (int b = 0; b < 256; ++b) all.append(char(b));
    const QString encoded = weblinks::PercentEncode(all);
    int kept = 0;
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        if (encoded[i] == QLatin1Char('%')) {
            // Together with the loop's own ++i this steps over all three characters of an escape,
            // so its hex digits are not counted as kept.
            i += 2;
            continue;
        }
        ++kept;
    }
    EXPECT_EQ(kept, 26 + 26 + 10 + 4);
    // 66 bytes stay as they are and the other 190 take three characters each: 66 + 570 = 636.
    EXPECT_EQ(encoded.size(), 66 + 3 * (256 - 66));
    EXPECT_TRUE(encoded.endsWith(QStringLiteral("%FE%FF")));
}

TEST(WebLinks, LaunchesHandOneAddressToTheBrowserEveryTime) {
    RecordingShell shell;
    // Declared after shell so that it is destroyed first, putting the previous shell back while
    // this one still exists.
    InstalledShell installed(&shell);
    OnWebSearch(QStringLiteral("a&b"));
    OnWebSearch(QString());
    OpenHomePage();
    OpenHomePage();
    // Repeated calls are not merged and an empty search still opens a page. The size is asserted
    // because the lines below index the list.
    ASSERT_EQ(shell.opened.size(), 4);
    EXPECT_EQ(shell.opened[0], kBase + QStringLiteral("a%26b") + kTail);
    EXPECT_EQ(shell.opened[1], kBase + kTail);
    EXPECT_EQ(shell.opened[2], weblinks::HomePageAddress());
    EXPECT_EQ(shell.opened[3], weblinks::HomePageAddress());
}

}  // namespace
