// SPDX-License-Identifier: MIT
// A seeded monkey for the editor window: draws random user actions, performs
// them on a real CVexlorDlg through its widgets and the scripted shell, and
// checks the window after each against a small model of what the user did.
// Every draw comes from the seed, so the same seed and count replay a run.
#pragma once

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "editor/VexlorDlg.h"
#include "monkey/MonkeyFixtures.h"
#include "platform/FakeShell.h"
#include "session/ScreenSizes.h"

namespace monkey {

enum class Act {
    OpenFolder,
    ClickSlot,
    MissSlot,  // pressed on one slot, released over another
    Page,
    Effect,
    Text,
    Undo,
    Redo,
    ZoomButton,
    Wheel,
    TypeZoom,
    LeftDrag,
    RightDrag,
    Hover,
    Size,
    Decoration,
    Export,
    CaptionMove,
    About,
    Key,
};

struct Action {
    Act act = Act::Hover;
    int a = 0, b = 0, c = 0, d = 0, e = 0;
    // Short enough to list a few dozen in a failure report.
    std::string Describe() const;
};

class EditorMonkey {
public:
    EditorMonkey(CVexlorDlg& dlg, FakeShell& shell, const MonkeyFixtures& files, uint32_t seed);

    Action Next();
    // Performs the action and checks the window; a mismatch is a GoogleTest
    // failure naming what was seen.
    void Perform(const Action& action);
    // The modal hook: the text dialog and the About box run through here.
    void OnModal(TemplateDialog& dialog);

    // What the run did, by kind, for the report.
    std::map<std::string, int> counts;

private:
    int Pick(int n) { return static_cast<int>(m_rng() % static_cast<uint32_t>(n)); }
    int PickIn(int low, int high) { return low + Pick(high - low + 1); }
    void PickPoint(int& x, int& y);

    // The window as the action found it.
    struct Before {
        bool loaded = false;
        uint64_t hash = 0;  // of the current picture's content
        size_t messages = 0;
        size_t questions = 0;
        bool undoEnabled = false;
        bool redoEnabled = false;
        bool atOldest = false;    // the current picture is the oldest of a full ring
        std::string clicked;      // the file a thumbnail click is to load
        bool thumbShown = false;  // its slot shows a thumbnail
        const CPicture* loadedPicture = nullptr;
    };
    Before TakeBefore(const Action& action) const;
    void Do(const Action& action);
    // The picture shown against the model's history; true when the action
    // may have put up a message.
    bool CheckHistory(const Action& action, const Before& before);
    void CheckOutcome(const Action& action, const Before& before);
    void CheckRing();
    void CheckCanvas();
    void CheckExport(const Action& action, bool wasLoaded, size_t messagesBefore);

    CVexlorDlg& m_dlg;
    FakeShell& m_shell;
    const MonkeyFixtures& m_files;
    std::mt19937 m_rng;

    // The model: the chosen screen size, and the pictures of the undo
    // history as content hashes, with the one shown.
    int32_t m_width;
    int32_t m_height;
    // The size the custom radio stands for: the list's entry last chosen.
    ScreenDimensions m_custom = kDefaultTodaysScreen;
    std::vector<uint64_t> m_timeline;
    size_t m_cursor = 0;

    // Set by the modal hook while an action runs.
    const Action* m_current = nullptr;
    std::vector<int> m_modalRuns;
    bool m_textConfirmed = false;
};

}  // namespace monkey
