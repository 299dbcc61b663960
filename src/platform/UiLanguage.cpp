// SPDX-License-Identifier: MIT
#include "platform/UiLanguage.h"

#include <cstdlib>

namespace {

// Unset and set to nothing both come back empty, so the choice below treats them alike.
std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

bool IsChinese(const std::string& locale) {
    // "zh", "zh_CN.UTF-8", "zh-Hans", "zh@..." ; not "zha" or "zu".
    if (locale.compare(0, 2, "zh") != 0) return false;
    return locale.size() == 2 || locale[2] == '_' || locale[2] == '-' || locale[2] == '.' || locale[2] == '@';
}

}  // namespace

UiLanguage ChooseUiLanguage(const LocaleEnvironment& env) {
    const std::string& locale = !env.lcAll.empty() ? env.lcAll : !env.lcMessages.empty() ? env.lcMessages : env.lang;
    // Returns before LANGUAGE is looked at, so "C.UTF-8" gives English even with LANGUAGE set to
    // "zh_CN".
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.compare(0, 2, "C.") == 0)
        return UiLanguage::English;
    std::string chosen = locale;
    size_t start = 0;
    // Skips empty entries: in ":zh_CN:en" the first colon is at 0, so the search goes on from 1
    // and takes "zh_CN". A list of nothing but colons leaves the locale chosen above.
    while (start <= env.language.size()) {
        const size_t colon = env.language.find(':', start);
        const size_t end = colon == std::string::npos ? env.language.size() : colon;
        if (end > start) {
            chosen = env.language.substr(start, end - start);
            break;
        }
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    return IsChinese(chosen) ? UiLanguage::Chinese : UiLanguage::English;
}

LocaleEnvironment CurrentLocaleEnvironment() {
    // Filled by position, so the order must match the fields of LocaleEnvironment.
    return {Variable("LANGUAGE"), Variable("LC_ALL"), Variable("LC_MESSAGES"), Variable("LANG")};
}
