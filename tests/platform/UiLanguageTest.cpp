// SPDX-License-Identifier: MIT
// The window's language from the locale environment, as a desktop session
// sets it: Chinese for a Chinese locale, English for any other.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/UiLanguage.h"

namespace {

constexpr UiLanguage zh = UiLanguage::Chinese;
constexpr UiLanguage en = UiLanguage::English;

struct Case {
    LocaleEnvironment env;  // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
    UiLanguage expected;
};

}  // namespace

TEST(UiLanguage, TheLocaleEnvironmentChoosesChineseOrEnglish) {
    const Case cases[] = {
        // LANG alone.
        {{"", "", "", "zh_CN.UTF-8"}, zh},
        {{"", "", "", "zh_TW.UTF-8"}, zh},
        {{"", "", "", "zh_HK.UTF-8"}, zh},
        {{"", "", "", "zh_SG"}, zh},
        {{"", "", "", "zh"}, zh},
        {{"", "", "", "en_US.UTF-8"}, en},
        {{"", "", "", "de_DE.UTF-8"}, en},
        {{"", "", "", "ja_JP.UTF-8"}, en},
        // Languages that only begin with the letters z, h.
        {{"", "", "", "zha_CN"}, en},
        {{"", "", "", "zu_ZA.UTF-8"}, en},
        // Nothing set, or the C locale: untranslated English, as gettext.
        {{"", "", "", ""}, en},
        {{"", "", "", "C"}, en},
        {{"", "", "", "C.UTF-8"}, en},
        {{"", "", "", "POSIX"}, en},
        {{"zh_CN", "", "", ""}, en},
        {{"zh_CN", "C", "", "zh_CN.UTF-8"}, en},
        // LC_ALL over LC_MESSAGES over LANG.
        {{"", "en_GB.UTF-8", "", "zh_CN.UTF-8"}, en},
        {{"", "zh_CN.UTF-8", "en_GB.UTF-8", "en_GB.UTF-8"}, zh},
        {{"", "", "zh_CN.UTF-8", "en_US.UTF-8"}, zh},
        {{"", "", "en_US.UTF-8", "zh_CN.UTF-8"}, en},
        // LANGUAGE, a list whose first entry wins, over all three.
        {{"en", "", "", "zh_CN.UTF-8"}, en},
        {{"en_US:zh_CN", "", "", "zh_CN.UTF-8"}, en},
        {{"zh_CN:en_US", "", "", "en_US.UTF-8"}, zh},
        {{"zh_CN", "en_US.UTF-8", "", ""}, zh},
        {{"de:zh_CN", "", "", "zh_CN.UTF-8"}, en},
        // Empty entries are skipped.
        {{":zh_CN", "", "", "en_US.UTF-8"}, zh},
        {{"::", "", "", "zh_CN.UTF-8"}, zh},
    };
    for (const Case& c : cases) {
        const LocaleEnvironment& e = c.env;
        EXPECT_EQ(ChooseUiLanguage(e), c.expected) << "LANGUAGE=" << e.language << " LC_ALL=" << e.lcAll
                                                   << " LC_MESSAGES=" << e.lcMessages << " LANG=" << e.lang;
    }
}

// The choice reads this process's environment.
TEST(UiLanguage, ReadsTheProcessEnvironment) {
    ASSERT_EQ(setenv("LANGUAGE", "zh_CN:en", 1), 0);
    ASSERT_EQ(unsetenv("LC_ALL"), 0);
    ASSERT_EQ(setenv("LC_MESSAGES", "de_DE.UTF-8", 1), 0);
    ASSERT_EQ(setenv("LANG", "en_US.UTF-8", 1), 0);
    const LocaleEnvironment env = CurrentLocaleEnvironment();
    EXPECT_EQ(env.language, "zh_CN:en");
    EXPECT_EQ(env.lcAll, "");
    EXPECT_EQ(env.lcMessages, "de_DE.UTF-8");
    EXPECT_EQ(env.lang, "en_US.UTF-8");
    EXPECT_EQ(ChooseUiLanguage(env), UiLanguage::Chinese);
}
