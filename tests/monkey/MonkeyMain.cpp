// SPDX-License-Identifier: MIT
// vexlor_monkey [--seed N] [--actions K]: K seeded random actions on the
// editor window, offscreen, with the scripted shell. tools/monkey.sh builds
// it with the sanitizers and runs it; a failure names the seed and the count
// that replay it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iostream>

#include "editor/support/EditorDriver.h"
#include "monkey/EditorMonkey.h"
#include "resources/Resources.h"
#include "session/Decorations.h"

namespace {

uint32_t g_seed = 20261215;
long g_actions = 10000;
// Caps the descriptions kept for a failure report, so a long run holds 40 strings at most rather
// than one for every action.
constexpr size_t kReplayTail = 40;

using MonkeyRun = editortest::EditorDialogTest;

// Each turn draws an action, notes it, performs it and looks for a failed check. The first failure
// ends the loop, because the model and the window may disagree from then on and later mismatches
// would tell nothing new. The summary and the teardown below the loop still run after such a
// break.
TEST_F(MonkeyRun, SeededActionsKeepTheWindowWhole) {
    monkey::MonkeyFixtures files;
    ASSERT_TRUE(files.Make());
    for (const BorderListEntry& e : BorderList()) {
        // An entry without data names no resource. For the others the data is read as a decimal
        // resource number, and the compiled-in bytes are copied into the fake shell under that
        // number.
        if (e.data.empty()) continue;
        const int number = std::atoi(e.data.c_str());
        const ResourceData data = FindResource(number, "GifFrame");
        ASSERT_TRUE(data) << e.text;
        shell.SetResource(number, QStringLiteral("GifFrame"),
                          QByteArray(reinterpret_cast<const char*>(data.bytes), static_cast<int>(data.size)));
    }
    shell.fontFamilies = QFontDatabase::families();

    auto dlg = Start();
    dlg->show();
    monkey::EditorMonkey monkey(*dlg, shell, files, g_seed);
    // The hook holds a reference to the local monkey, so it has to be cleared before this test
    // returns.
    TemplateDialog::SetModalHook([&monkey](TemplateDialog& d) { monkey.OnModal(d); });

    std::deque<std::string> recent;
    QElapsedTimer timer;
    timer.start();
    long done = 0;
    for (long i = 0; i < g_actions; ++i, ++done) {
        const monkey::Action action = monkey.Next();
        // Noted before it is performed, so the action that fails is the last one in the report.
        recent.push_back(action.Describe());
        if (recent.size() > kReplayTail) recent.pop_front();
        monkey.Perform(action);
        if (HasFailure()) {
            std::cerr << "\nmonkey: seed " << g_seed << ", action " << i << " failed. The last actions:\n";
            // Number of the oldest action kept. If action 100 fails with 40 kept, the list starts
            // at 100 - 40 + 1 = 61 and ends at 100.
            long n = i - static_cast<long>(recent.size()) + 1;
            for (const std::string& a : recent) std::cerr << "  " << n++ << ": " << a << '\n';
            // Actions count from 0, so replaying up to and including action i takes i + 1 of them.
            std::cerr << "replay: tools/monkey.sh " << g_seed << ' ' << i + 1 << '\n';
            break;
        }
        if ((i + 1) % 1000 == 0)
            std::cout << "monkey: " << i + 1 << " actions, " << timer.elapsed() / 1000 << " s" << std::endl;
    }
    std::cout << "monkey: seed " << g_seed << ", " << done << " actions in " << timer.elapsed() / 1000.0 << " s\n";
    for (const auto& [what, n] : monkey.counts) std::cout << "  " << what << ": " << n << '\n';
    TemplateDialog::SetModalHook(nullptr);
    dlg->DestroyWindow();
}

// Accepts a whole, non-negative decimal number. Empty text, trailing characters as in "12x" and
// negative values return false and leave out untouched.
bool ParseNumber(const char* text, long& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!*text || *end || v < 0) return false;
    out = v;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // GoogleTest has already taken its own flags out of argv, so what remains must be this
    // program's options.
    for (int i = 1; i < argc; ++i) {
        long value = 0;
        const bool hasValue = i + 1 < argc && ParseNumber(argv[i + 1], value);
        // The generator takes a 32-bit seed. A larger value such as 4294967296 falls through to
        // the usage message instead of being cut down to another seed.
        if (std::strcmp(argv[i], "--seed") == 0 && hasValue && value <= 0xFFFFFFFFL) {
            g_seed = static_cast<uint32_t>(value);
            ++i;
        } else if (std::strcmp(argv[i], "--actions") == 0 && hasValue) {
            g_actions = value;
            ++i;
        } else {
            std::cerr << "usage: " << argv[0] << " [--seed N] [--actions K]\n";
            return 2;
        }
    }
    return RUN_ALL_TESTS();
}
