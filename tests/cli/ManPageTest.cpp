// SPDX-License-Identifier: MIT
// The manual page and the bash completion are written by hand; these checks
// keep them in step with `vexlor --help`: the same options, effects,
// operations and screen sizes.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "cli/CommandLine.h"
#include "cli/OperationParser.h"
#include "image/effects/EffectRegistry.h"
#include "session/ScreenSizes.h"

namespace {

std::string ReadText(const std::string& relative) {
    std::ifstream in(std::string(VEXLOR_SOURCE_DIR) + "/" + relative);
    EXPECT_TRUE(in.good()) << relative;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The page as it reads, without the escapes of its hyphens.
std::string ManPageText() { return std::regex_replace(ReadText("packaging/vexlor.1"), std::regex(R"(\\-)"), "-"); }

std::set<std::string> Matches(const std::string& text, const std::string& pattern) {
    std::set<std::string> found;
    const std::regex re(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
        found.insert((*it)[1].str());
    return found;
}

// Long options and -h.
std::set<std::string> Options(const std::string& text) { return Matches(text, R"((?:^|[^-\w])(--[a-z][a-z-]*|-h)\b)"); }

// "crop:", "resample:", ... : the operations that take arguments, as help
// shows them ("crop:L,T,R,B") and as the page's entries start (".BI crop: L").
std::set<std::string> OperationForms(const std::string& help) { return Matches(help, R"((?:^|\s)([a-z]+:)[A-Z])"); }
std::set<std::string> PageOperationForms(const std::string& page) { return Matches(page, R"(\n\.BI ([a-z]+:) )"); }

// The words of a shell variable assigned in the completion file.
std::set<std::string> CompletionWords(const std::string& variable) {
    const std::string text = ReadText("packaging/vexlor.bash-completion");
    std::smatch m;
    EXPECT_TRUE(std::regex_search(text, m, std::regex(variable + "=\"([^\"]*)\""))) << variable;
    std::istringstream words(m[1].str());
    std::set<std::string> set;
    for (std::string w; words >> w;) set.insert(w);
    return set;
}

}  // namespace

TEST(ManPage, NamesTheSameOptionsAndOperationsAsHelp) {
    const std::string help = HelpText();
    const std::string page = ManPageText();
    EXPECT_EQ(Options(page), Options(help));
    EXPECT_FALSE(Options(help).empty());
    EXPECT_EQ(PageOperationForms(page), OperationForms(help));
    EXPECT_EQ(OperationForms(help).size(), 8u);
    for (const EffectEntry& e : AllEffects()) {
        EXPECT_NE(page.find(std::string(".BR ") + e.name + " \" (" + e.caption + ")\""), std::string::npos) << e.name;
    }
    EXPECT_NE(help.find(std::string("  ") + kAutoOrientName + " "), std::string::npos);
    EXPECT_NE(page.find(std::string(".B ") + kAutoOrientName + "\n"), std::string::npos);
    for (const char* command : {"apply", "wallpaper"}) {
        EXPECT_NE(page.find(std::string(".B vexlor ") + command), std::string::npos) << command;
    }
}

TEST(BashCompletion, OffersWhatHelpLists) {
    const std::string help = HelpText();
    std::set<std::string> effects;
    for (const EffectEntry& e : AllEffects()) effects.insert(e.name);
    EXPECT_EQ(CompletionWords("_vexlor_effects"), effects);
    EXPECT_EQ(CompletionWords("_vexlor_operations"), OperationForms(help));
    EXPECT_EQ(CompletionWords("_vexlor_other_operations"), std::set<std::string>{kAutoOrientName});

    std::set<std::string> options = CompletionWords("_vexlor_wallpaper_options");
    for (const std::string& o : CompletionWords("_vexlor_apply_options")) options.insert(o);
    for (const std::string o : {"--help", "-h", "--version"}) options.insert(o);
    EXPECT_EQ(options, Options(help));

    std::set<std::string> sizes;
    for (const ScreenSizePreset& p : kScreenSizes)
        sizes.insert(std::to_string(p.width) + "x" + std::to_string(p.height));
    EXPECT_EQ(CompletionWords("_vexlor_sizes"), sizes);
}
