// SPDX-License-Identifier: MIT
#include "monkey/EditorMonkey.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <sstream>

#include "editor/support/EditorDriver.h"
#include "image/PictureFileName.h"
#include "session/Decorations.h"
#include "session/ScreenSizes.h"
#include "text/DlgText.h"
#include "text/DlgTextTemplate.h"
#include "ui/AboutDlgTemplate.h"
#include "ui/MyComboBox.h"

namespace monkey {

using editortest::SendMouse;
using editortest::SlotCentre;
using editortest::TopDown;

namespace {

// Indexed by the value of Act, both for the first word of Describe and for the keys of `counts`,
// so the order must follow the enum. The asserts below compare only the number of entries; two
// swapped names would still compile.
const char* const kActNames[] = {"open", "click", "miss",   "page", "effect", "text",  "undo",
                                 "redo", "zoom",  "wheel",  "type", "ldrag",  "rdrag", "hover",
                                 "size", "decor", "export", "move", "about",  "key"};

// How often each action is drawn, in the order of Act.
const int kWeights[] = {2, 12, 2, 5, 14, 2, 8, 6, 6, 6, 4, 8, 5, 3, 6, 5, 5, 2, 2, 2};
constexpr int kActCount = sizeof(kWeights) / sizeof(kWeights[0]);
// Key must stay the last enumerator, because its value plus one stands for the number of actions.
// An action added after it would slip past this check.
static_assert(kActCount == static_cast<int>(Act::Key) + 1, "a weight for every action");
static_assert(sizeof(kActNames) / sizeof(kActNames[0]) == kActCount, "a name for every action");

const QString kFilters[] = {QStringLiteral("手机壁纸 (*.jpg)"), QStringLiteral("手机壁纸 (*.bmp)"),
                            QStringLiteral("手机壁纸 (*.png)")};
const char* const kFilterExtensions[] = {"jpg", "bmp", "png"};
// "" takes the filter's extension; the last two are refused.
const char* const kExtensions[] = {".jpg", ".jpeg", ".bmp", ".png", ".JPG", "", ".txt", ".gif"};
constexpr int kExtensionCount = sizeof(kExtensions) / sizeof(kExtensions[0]);
// The zoom edit holds four digits; -1 types nothing.
const int kTypedZooms[] = {-1, 0, 1, 7, 50, 100, 250, 1600, 9999};
const char* const kTexts[] = {"霓影", "Ab", "WW", "字", "霓影手机壁"};

// Compared with the last path component of the clicked file. A click on this fixture must leave
// the current picture alone, and the message it brings must contain this name.
const char* const kUnreadable = "f-unreadable.jpg";
constexpr size_t kListedPictures = 11;  // every fixture but the text file

// FNV-1a over the pixels, the palette and the alpha channel.
uint64_t ContentHash(const CPicture* p) {
    // Zero stands for "no picture": CheckHistory expects exactly this value while nothing is
    // loaded.
    if (!p || !p->IsValid()) return 0;
    uint64_t h = 1469598103934665603ull;
    auto add = [&h](const uint8_t* bytes, size_t n) {
        for (size_t i = 0; i < n; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    };
    add(p->GetBlock(), p->GetBlockSize());
    // Alpha joins the hash only where it exists, one byte per pixel. The width is widened first so
    // that the product is computed in size_t rather than in a narrower type.
    if (p->HasAlpha()) add(p->AlphaData(), static_cast<size_t>(p->GetWidth()) * p->GetHeight());
    return h;
}

// The part after the last slash, or the whole string when there is no slash: "/tmp/x/f.jpg" gives
// "f.jpg".
std::string Ends(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// CheckCanvas compares screen pixels with the preview only when none of the three kinds of
// transparency is present, as a see-through pixel need not appear in its own colour.
bool Opaque(const CPicture& p) { return !p.HasAlpha() && p.TransparentIndex() < 0 && !p.AlphaPaletteEnabled(); }

// Sends a key press without a release. sendEvent delivers it before returning, so the event can
// live on the stack.
void Key(QWidget* w, int key, const QString& text) {
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &e);
}

}  // namespace

// One short line per action, whose layout depends on the kind: a drag from (170,132) to (200,150)
// in three moves reads "ldrag 170,132>200,150/3".
std::string Action::Describe() const {
    std::ostringstream s;
    s << kActNames[static_cast<int>(act)];
    switch (act) {
        case Act::Undo:
        case Act::Redo: break;
        case Act::LeftDrag:
        case Act::RightDrag: s << ' ' << a << ',' << b << '>' << c << ',' << d << '/' << e; break;
        case Act::Wheel:
        case Act::Hover: s << ' ' << a << ',' << b << (act == Act::Wheel ? (c > 0 ? " +" : " -") : ""); break;
        case Act::CaptionMove: s << ' ' << a << ',' << b; break;
        default:
            s << ' ' << a;
            // Trailing zeros are dropped, but a zero `b` is kept when `c` follows, so the numbers
            // keep their places: a=1, b=0, c=3 prints "1 0 3", while a=1 alone prints "1".
            if (b || c) s << ' ' << b;
            if (c) s << ' ' << c;
            break;
    }
    return s.str();
}

// m_width and m_height are the screen size the monkey expects. CheckOutcome updates them after
// each size action and compares them with the session after every action, so they must start at
// the size the window itself starts with.
EditorMonkey::EditorMonkey(CVexlorDlg& dlg, FakeShell& shell, const MonkeyFixtures& files, uint32_t seed)
    : m_dlg(dlg), m_shell(shell), m_files(files), m_rng(seed) {
    // The shell's settings start empty: the first size.
    m_width = kScreenSizes[0].width;
    m_height = kScreenSizes[0].height;
}

// Mixes three ranges so that most points land where dragging matters: seven draws in ten fall in
// the editing area, two anywhere on the client area and one possibly far outside it.
void EditorMonkey::PickPoint(int& x, int& y) {
    const int where = Pick(10);
    if (where < 7) {  // the editing area, where the frame is
        x = PickIn(170, 522);
        y = PickIn(132, 482);
    } else if (where < 9) {  // anywhere on the client area
        x = PickIn(0, 731);
        y = PickIn(0, 511);
    } else {  // far outside: the pointer left the window with a button held
        x = PickIn(-3000, 4000);
        y = PickIn(-3000, 4000);
    }
}

// Draws an action by weight and then fills in only the parameters that action uses; what `a` to
// `e` mean depends on `act`, and Do and the checks must read them the same way. Nothing is sent to
// the window here.
Action EditorMonkey::Next() {
    int total = 0;
    for (int w : kWeights) total += w;
    // Walks the weights, taking each from `r` until the rest fits. With r = 15, taking 2 and then
    // 12 leaves 1, which is below the third weight of 2, so k is 2: "miss". As r is below the
    // total, the walk ends inside the table.
    int r = Pick(total), k = 0;
    while (r >= kWeights[k]) r -= kWeights[k++];
    Action x;
    x.act = static_cast<Act>(k);
    switch (x.act) {
        case Act::OpenFolder:
            // Mostly the pictures; else the empty folder, a cancelled picker,
            // a folder that is gone, the pictures named without the slash.
            x.a = Pick(2) ? 0 : PickIn(1, 4);
            break;
        case Act::ClickSlot:
            x.a = Pick(EditingSession::kThumbCount);
            x.b = Pick(2);  // the answer, should the click ask before dropping changes
            break;
        case Act::MissSlot:
            x.a = Pick(EditingSession::kThumbCount);
            // The offset runs from 1 to one less than the slot count, so after wrapping round the
            // release slot always differs from the pressed one.
            x.b = (x.a + PickIn(1, EditingSession::kThumbCount - 1)) % EditingSession::kThumbCount;
            break;
        case Act::Page: x.a = Pick(2); break;
        // Effects are picked directly as command ids, from the first effect up to the one before
        // the add-text command. Do passes the number straight to ClickDlgButton.
        case Act::Effect: x.a = PickIn(kFirstEffectCommandId, kAddTextCommandId - 1); break;
        case Act::Text:
            x.a = Pick(3) != 0;  // confirm two times in three
            x.b = Pick(8);       // outline, vertical, italic
            x.c = Pick(static_cast<int>(sizeof(kTexts) / sizeof(kTexts[0])));
            break;
        case Act::Undo:
        case Act::Redo: break;
        case Act::ZoomButton:
            x.a = Pick(2);
            x.b = PickIn(1, 12);
            break;
        case Act::Wheel:
            PickPoint(x.a, x.b);
            x.c = Pick(2) ? 1 : -1;
            break;
        case Act::TypeZoom:
            // Two times in three a value from the table, with its edge cases and the empty edit,
            // otherwise an ordinary zoom from 1 to 1600.
            x.a = Pick(3) ? kTypedZooms[Pick(sizeof(kTypedZooms) / sizeof(kTypedZooms[0]))] : PickIn(1, 1600);
            break;
        case Act::LeftDrag:
        case Act::RightDrag:
            PickPoint(x.a, x.b);
            PickPoint(x.c, x.d);
            // The number of mouse moves between press and release. It must be at least 1, since Do
            // divides by it.
            x.e = PickIn(1, 4);
            break;
        case Act::Hover:
            x.a = PickIn(0, 731);
            x.b = Pick(3) ? PickIn(10, 125) : PickIn(0, 511);
            break;
        case Act::Size:
            // A preset, the custom radio, or an entry of today's screens.
            x.a = Pick(kScreenSizeCount + 1 + kTodaysScreenCount);
            x.b = Pick(2);
            break;
        case Act::Decoration:
            // Now and then the GIF of the user's own (entry 1): a frame, a
            // small one, a broken one, or the picker cancelled.
            x.a = Pick(4) == 0 ? 1 : Pick(kBorderListSize);
            // Values 0 to 2 choose one of the decoration files; 3 queues no file, which is the
            // cancelled picker. For entries that are not the custom one the value is ignored.
            x.b = Pick(4);
            break;
        case Act::Export:
            // Filter and extension are drawn independently, so a name ending in ".png" may be
            // saved under the jpg filter. CheckExport lets the name decide and falls back on the
            // filter only for the empty extension.
            x.a = Pick(3);
            x.b = Pick(kExtensionCount);
            break;
        case Act::CaptionMove:
            x.a = PickIn(-200, 200);
            x.b = PickIn(-150, 150);
            break;
        case Act::About: x.a = Pick(2); break;
        case Act::Key: x.a = Pick(2); break;
    }
    return x;
}

// Handles a modal dialog that opens while an action runs: records its template id for the checks,
// works the text dialog if the action is to confirm it, and ends whatever is still open so that
// the modal run can return.
void EditorMonkey::OnModal(TemplateDialog& dialog) {
    m_modalRuns.push_back(dialog.Template().id);
    // Painting a modal dialog is part of running it.
    dialog.grab();
    if (auto* text = dynamic_cast<CDlgText*>(&dialog); text && m_current && m_current->a) {
        const Action& x = *m_current;
        text->SetDlgItemText(1032, QString::fromUtf8(kTexts[x.c]));
        // The bits of `b` are independent switches: 5, for example, clicks hollow and italic but
        // leaves the writing direction alone.
        if (x.b & 1) text->ClickDlgButton(1038);  // hollow letters
        if (x.b & 2) text->ClickDlgButton(1049);  // vertical writing
        if (x.b & 4) text->ClickDlgButton(1039);  // italic
        const Rect p = text->PreviewRect();
        // Starts the drag five pixels inside the preview rectangle and moves it by (20, 30), so
        // the text is also placed by mouse before it is confirmed.
        const QPoint from(p.left + 5, p.top + 5);
        QWidget* client = text->ClientWidget();
        SendMouse(client, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        SendMouse(client, QEvent::MouseMove, from + QPoint(20, 30), Qt::NoButton, Qt::LeftButton);
        SendMouse(client, QEvent::MouseButtonRelease, from + QPoint(20, 30), Qt::LeftButton, Qt::NoButton);
        text->ClientWidget()->grab();
        text->ClickDlgButton(1047);  // 确 定
        // Clicking the button is not proof of success: only a dialog that ended with IDOK counts
        // as confirmed. CheckHistory expects a new history step on the strength of this flag.
        m_textConfirmed = text->IsEnded() && text->Result() == IDOK;
    }
    if (!dialog.IsEnded()) dialog.EndDialog(IDCANCEL);
}

// Runs one action and checks the window against the monkey's own model. The order matters: the
// snapshot is taken before the action, CheckHistory updates the timeline that CheckRing measures
// against, and CheckOutcome updates the expected size that CheckCanvas needs.
void EditorMonkey::Perform(const Action& x) {
    ++counts[kActNames[static_cast<int>(x.act)]];
    const Before before = TakeBefore(x);
    m_modalRuns.clear();
    m_textConfirmed = false;
    // Set only while Do runs, so OnModal can read the action's parameters. A dialog opened at any
    // other time finds null here and is simply cancelled.
    m_current = &x;
    Do(x);
    m_current = nullptr;
    // Whatever the window left queued (a repaint, work finished elsewhere)
    // happens before the checks, as it would before the next user action.
    QApplication::processEvents();

    EXPECT_FALSE(m_dlg.IsEnded()) << "the window ended";
    EXPECT_FALSE(TemplateDialog::QuitPosted()) << "the program was told to quit";
    const bool messageAllowed = CheckHistory(x, before);
    const bool messaged = m_shell.messages.size() > before.messages;
    if (!messageAllowed) {
        // The streamed text is evaluated only when the expectation fails, which means a message
        // was added and back() has an element to return.
        EXPECT_FALSE(messaged) << "unexpected message: " << m_shell.messages.back().text.toStdString();
    }
    CheckOutcome(x, before);
    CheckRing();
    CheckCanvas();
}

// Records what the checks can't recover afterwards: the picture's hash, the message and question
// counts, the button states, and which file a slot click points at. It must run before Do, as a
// load or a page change would alter the answers.
EditorMonkey::Before EditorMonkey::TakeBefore(const Action& x) const {
    const EditingSession& s = m_dlg.m_session;
    Before b;
    b.loaded = s.IsLoaded();
    b.hash = ContentHash(s.Current());
    b.messages = m_shell.messages.size();
    b.questions = m_shell.questions.size();
    b.undoEnabled = m_dlg.GetDlgItem(1231)->isEnabled();
    b.redoEnabled = m_dlg.GetDlgItem(1232)->isEnabled();
    // In a full ring the slot after the top, wrapping round, holds the oldest picture: with the
    // top in the last slot, that is slot 0. CheckHistory uses this to tell when a new step leaves
    // nothing to undo.
    b.atOldest = s.History().CurrentIndex() == (s.History().TopIndex() + 1) % EditingSession::kHistorySize;
    b.loadedPicture = s.Loaded();
    b.thumbShown = x.act == Act::ClickSlot && s.Thumb(x.a);
    // A release outside the client area is never seen, so a drag may still
    // be on: the click's release then ends it instead of loading.
    if (x.act == Act::ClickSlot && !s.DraggingPicture() && !s.DraggingBorder()) {
        // Turns a slot on the current page into an index in the whole list: with n slots to a
        // page, slot 3 of page 2 is 2n + 3. Past the end of the list `clicked` stays empty, and
        // the click is expected to load nothing.
        const size_t k = static_cast<size_t>(EditingSession::kThumbCount) * s.Page() + x.a;
        if (k < s.PathList().size()) b.clicked = s.PathList()[k];
    }
    return b;
}

// Keeps a model of the history next to the real one: m_timeline holds the hash of each picture
// since the last load and m_cursor marks the current one. Each action moves the model as the
// window should have moved, then the hashes are compared. Returns whether the action may show a
// message; Perform judges the rest.
bool EditorMonkey::CheckHistory(const Action& x, const Before& before) {
    const EditingSession& s = m_dlg.m_session;
    const uint64_t after = ContentHash(s.Current());
    const bool messaged = m_shell.messages.size() > before.messages;
    const std::string lastMessage = messaged ? m_shell.messages.back().text.toStdString() : std::string();
    bool messageAllowed = false;
    switch (x.act) {
        case Act::ClickSlot: {
            // A load always makes a new picture while the old one still lives.
            const bool loadedNow = s.Loaded() != before.loadedPicture;
            // A slot whose thumbnail is still being made may or may not load.
            if (before.clicked.empty() || Ends(before.clicked) == kUnreadable) {
                EXPECT_FALSE(loadedNow) << "a click that reads no picture loaded one";
                EXPECT_EQ(after, before.hash) << "a click that reads no picture changed the picture";
                EXPECT_EQ(s.IsLoaded(), before.loaded);
            }
            // Leaves messageAllowed false, so a click on an empty slot that shows a message fails
            // in Perform.
            if (before.clicked.empty()) break;
            if (Ends(before.clicked) == kUnreadable) {
                // With the thumbnail on show the click must reach the file and report it. Without
                // one the message may or may not come, so it is allowed but not required.
                if (before.thumbShown) {
                    EXPECT_TRUE(messaged) << "no message for " << before.clicked;
                    EXPECT_NE(lastMessage.find(kUnreadable), std::string::npos) << lastMessage;
                }
                messageAllowed = true;
                break;
            }
            // Unexported changes go only when the user says so.
            const bool declined = m_shell.questions.size() > before.questions && x.b == 0;
            if (declined) {
                EXPECT_FALSE(loadedNow) << before.clicked << " replaced changes the user kept";
            }
            if (before.thumbShown && !declined) {
                EXPECT_TRUE(loadedNow) << before.clicked << " was not loaded";
            }
            // The old picture stayed, so the timeline stays too; the comparison after the switch
            // then proves that it is unchanged.
            if (!loadedNow) break;
            EXPECT_TRUE(s.IsLoaded());
            EXPECT_FALSE(s.CanUndo()) << "a fresh load offers undo";
            EXPECT_FALSE(s.CanRedo()) << "a fresh load offers redo";
            // A load starts a new history with the loaded picture as its only entry, which is why
            // neither undo nor redo may be offered.
            m_timeline = {after};
            m_cursor = 0;
            ++counts["loads"];
            break;
        }
        case Act::Effect:
        case Act::Text: {
            // An effect on a loaded picture always counts as a step, even when the pixels come out
            // the same. Text counts only if OnModal saw the dialog confirmed.
            const bool pushed = before.loaded && (x.act == Act::Effect || m_textConfirmed);
            if (x.act == Act::Text) {
                // The text dialog must open exactly once when a picture is loaded, and not at all
                // otherwise.
                EXPECT_EQ(m_modalRuns, before.loaded ? std::vector<int>{IDD_DIALOG_TEXT} : std::vector<int>{});
            }
            if (!pushed) break;
            // Undone back to the oldest picture of a full ring, a new step
            // clears the whole ring, the picture it was made from included.
            EXPECT_EQ(s.CanUndo(), !before.atOldest) << "undo after a new step";
            EXPECT_FALSE(s.CanRedo()) << "a new step left redo";
            // A new step discards whatever was undone. With four hashes and the cursor at 1, the
            // timeline shrinks to two, grows to three, and the cursor moves to 2.
            m_timeline.resize(m_cursor + 1);
            m_timeline.push_back(after);
            ++m_cursor;
            ++counts["steps"];
            break;
        }
        case Act::Undo:
        case Act::Redo: {
            // Before the first load both buttons are enabled and do nothing.
            const bool enabled = before.loaded && (x.act == Act::Undo ? before.undoEnabled : before.redoEnabled);
            if (!enabled) break;
            if (x.act == Act::Undo) {
                EXPECT_GT(m_cursor, 0u) << "undo offered before the first step";
                // EXPECT does not stop the function, so the cursor is guarded as well: an unsigned
                // 0 would otherwise wrap round to a huge index.
                if (m_cursor > 0) --m_cursor;
                EXPECT_TRUE(s.CanRedo()) << "an undo leaves nothing to redo";
            } else {
                EXPECT_LT(m_cursor + 1, m_timeline.size()) << "redo offered past the newest step";
                if (m_cursor + 1 < m_timeline.size()) ++m_cursor;
            }
            ++counts[x.act == Act::Undo ? "undone" : "redone"];
            break;
        }
        case Act::TypeZoom: messageAllowed = x.a < 0; break;
        // Exports may or may not report something, depending on the name and on whether a picture
        // is loaded. CheckExport, called from CheckOutcome, decides which case applies.
        case Act::Export: messageAllowed = true; break;
        default: break;
    }
    if (s.IsLoaded() && m_cursor < m_timeline.size()) {
        EXPECT_EQ(after, m_timeline[m_cursor]) << "the picture shown is not the one the history says";
    } else if (!s.IsLoaded()) {
        EXPECT_EQ(after, 0u) << "a picture is current while nothing is loaded";
    }
    const bool changes = x.act == Act::ClickSlot || x.act == Act::Effect || x.act == Act::Text || x.act == Act::Undo ||
                         x.act == Act::Redo;
    // Every other action, such as zooming, dragging, resizing or exporting, must leave the current
    // picture byte for byte as it was.
    if (!changes) {
        EXPECT_EQ(after, before.hash) << "the action changed the picture";
    }
    return messageAllowed;
}

// Checks the effects outside the history, and moves the expected screen size along with size
// actions. The comparison at the end runs after every action, so a size that changes by accident
// is caught too.
void EditorMonkey::CheckOutcome(const Action& x, const Before& before) {
    const EditingSession& s = m_dlg.m_session;
    switch (x.act) {
        case Act::Size:
            if (x.a < kScreenSizeCount) {
                m_width = kScreenSizes[x.a].width;
                m_height = kScreenSizes[x.a].height;
            } else {
                // A list entry is stored past the presets and the custom radio: kScreenSizeCount +
                // 1 is entry 0. The radio itself leaves m_custom alone, so it is expected to bring
                // back the last size taken from the list.
                if (x.a > kScreenSizeCount) m_custom = kTodaysScreens[x.a - kScreenSizeCount - 1];
                m_width = m_custom.width;
                m_height = m_custom.height;
            }
            break;
        case Act::Export: CheckExport(x, before.loaded, before.messages); break;
        case Act::About: EXPECT_EQ(m_modalRuns, std::vector<int>{IDD_ABOUTBOX}); break;
        case Act::ZoomButton:
        case Act::Wheel:
            // A zoom of 0 or below is left alone, and so is the edit showing it.
            if (s.IsLoaded() && s.Zoom() > 0) {
                EXPECT_EQ(m_dlg.GetDlgItemText(1013), QString::number(s.Zoom()));
            }
            break;
        case Act::OpenFolder:
            // Choice 4 is the pictures folder named without its final slash and must list the same
            // files from the first page. The cancelled picker, choice 2, has no expectation here.
            if (x.a == 0 || x.a == 4) {
                EXPECT_EQ(s.PathList().size(), kListedPictures);
                EXPECT_EQ(s.Page(), 0);
            } else if (x.a == 1 || x.a == 3) {
                EXPECT_TRUE(s.PathList().empty());
            }
            break;
        default: break;
    }
    if (x.act != Act::Text && x.act != Act::About) {
        EXPECT_TRUE(m_modalRuns.empty()) << "a dialog opened";
    }
    EXPECT_EQ(s.ScreenWidth(), m_width);
    EXPECT_EQ(s.ScreenHeight(), m_height);
}

// Turns an action into the clicks, keys and mouse events a user would send. Answers to pickers and
// questions are queued first, because the window asks for them while the click is being handled.
void EditorMonkey::Do(const Action& x) {
    QWidget* client = m_dlg.ClientWidget();
    EditingSession& s = m_dlg.m_session;
    switch (x.act) {
        case Act::OpenFolder: {
            const std::string& p = m_files.pictures.path;
            switch (x.a) {
                case 0: m_shell.QueueFolder(QString::fromStdString(p)); break;
                case 1: m_shell.QueueFolder(QString::fromStdString(m_files.empty.path)); break;
                case 2: break;  // the picker cancelled
                case 3: m_shell.QueueFolder(QString::fromStdString(p + "gone")); break;
                default: m_shell.QueueFolder(QString::fromStdString(p.substr(0, p.size() - 1))); break;
            }
            m_dlg.ClickDlgButton(1008);
            break;
        }
        case Act::ClickSlot:
            m_shell.QueueAnswer(x.b != 0);
            editortest::Click(m_dlg, SlotCentre(x.a));
            // The click may not have asked anything. An answer left in the queue would otherwise
            // be given to a later question.
            m_shell.ClearAnswers();
            break;
        // A press on one slot released on another is not a click, so CheckHistory requires the
        // picture to stay as it was.
        case Act::MissSlot: editortest::Drag(m_dlg, SlotCentre(x.a), SlotCentre(x.b)); break;
        case Act::Page: m_dlg.ClickDlgButton(x.a ? 1009 : 1005); break;
        case Act::Effect: m_dlg.ClickDlgButton(x.a); break;
        case Act::Text: m_dlg.ClickDlgButton(1221); break;
        case Act::Undo: m_dlg.ClickDlgButton(1231); break;
        case Act::Redo: m_dlg.ClickDlgButton(1232); break;
        case Act::ZoomButton:
            for (int i = 0; i < x.b; ++i) m_dlg.ClickDlgButton(x.a ? 1004 : 1003);
            break;
        case Act::Wheel: editortest::WheelNotch(m_dlg, QPoint(x.a, x.b), x.c); break;
        case Act::TypeZoom: {
            auto* edit = m_dlg.DlgItem<QLineEdit>(1013);
            edit->setText(x.a < 0 ? QString() : QString::number(x.a));
            // Setting the text alone is not the end of typing; the Return key follows it, as from
            // a user confirming the number.
            Key(edit, Qt::Key_Return, QStringLiteral("\r"));
            break;
        }
        case Act::LeftDrag:
        case Act::RightDrag: {
            const Qt::MouseButton button = x.act == Act::LeftDrag ? Qt::LeftButton : Qt::RightButton;
            const QPoint from(x.a, x.b), to(x.c, x.d);
            SendMouse(client, QEvent::MouseButtonPress, from, button, button);
            // Spreads the moves evenly and ends on the release point: from (0,0) to (30,60) in
            // three moves gives (10,20), (20,40) and (30,60).
            for (int i = 1; i <= x.e; ++i)
                SendMouse(client, QEvent::MouseMove, from + (to - from) * i / x.e, Qt::NoButton, button);
            SendMouse(client, QEvent::MouseButtonRelease, to, button, Qt::NoButton);
            break;
        }
        case Act::Hover: SendMouse(client, QEvent::MouseMove, QPoint(x.a, x.b), Qt::NoButton, Qt::NoButton); break;
        case Act::Size:
            if (x.a == kScreenSizeCount) {
                m_dlg.ClickDlgButton(1120);  // the custom size: the list's
            } else if (x.a > kScreenSizeCount) {
                CMyComboBox* list = m_dlg.m_cbTodaysSize;
                const int entry = x.a - kScreenSizeCount - 1;
                list->setCurrentIndex(entry);
                // Qt sends `activated` only for a choice made by the user, not for
                // setCurrentIndex, so the signal is emitted by hand. The decoration list below
                // needs the same.
                emit list->activated(entry);
            } else if (x.b) {
                // Presets can be chosen by their label as well as by their radio button; both ways
                // must lead to the same size in CheckOutcome.
                QWidget* label = m_dlg.GetDlgItem(kScreenSizes[x.a].labelId);
                SendMouse(label, QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton, Qt::LeftButton);
                SendMouse(label, QEvent::MouseButtonRelease, QPoint(2, 2), Qt::LeftButton, Qt::NoButton);
            } else {
                m_dlg.ClickDlgButton(kScreenSizes[x.a].radioId);
            }
            break;
        case Act::Decoration: {
            CMyComboBox* box = m_dlg.m_cbBorder;
            if (box->itemText(x.a) == QString::fromUtf8(kCustomDecoration) && x.b < 3)
                m_shell.QueueOpenFile(QString::fromStdString(m_files.decorationFiles[x.b]));
            box->setCurrentIndex(x.a);
            emit box->activated(x.a);
            break;
        }
        case Act::Export:
            // Nothing loaded: the window says so without asking for a name.
            if (s.IsLoaded()) {
                // CheckExport builds this same path again from the action, so the base name must
                // match in both places.
                const std::string name = m_files.exports.path + "wall" + kExtensions[x.b];
                m_shell.QueueSaveFile(QString::fromStdString(name), kFilters[x.a]);
            }
            m_dlg.ClickDlgButton(1001);
            break;
        case Act::CaptionMove: {
            // A point in the title bar. These events go to the dialog itself, not to the client
            // widget that the picture drags use.
            const QPoint title(60, 10);
            SendMouse(&m_dlg, QEvent::MouseButtonPress, title, Qt::LeftButton, Qt::LeftButton);
            SendMouse(&m_dlg, QEvent::MouseMove, title + QPoint(x.a, x.b), Qt::NoButton, Qt::LeftButton);
            SendMouse(&m_dlg, QEvent::MouseButtonRelease, title + QPoint(x.a, x.b), Qt::LeftButton, Qt::NoButton);
            break;
        }
        case Act::About:
            if (x.a) {
                // The about box is reached in two ways, by the system command or by a click on its
                // cell. CheckOutcome expects exactly one about dialog from either.
                m_dlg.SendSysCommand(IDM_ABOUTBOX);
            } else {
                const Rect r = m_dlg.AboutCell();
                const QPoint centre((r.left + r.right) / 2, (r.top + r.bottom) / 2);
                SendMouse(&m_dlg, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
                SendMouse(&m_dlg, QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton);
            }
            break;
        case Act::Key:
            // Return and Escape are sent to the window itself. Perform then checks that neither
            // has ended it.
            if (x.a)
                Key(&m_dlg, Qt::Key_Return, QStringLiteral("\r"));
            else
                Key(&m_dlg, Qt::Key_Escape, QString());
            break;
    }
}

// Checks that the ring of pictures is consistent in itself and that the undo and redo buttons
// agree with it.
void EditorMonkey::CheckRing() {
    const EditingSession& s = m_dlg.m_session;
    int held = 0;
    for (int i = 0; i < EditingSession::kHistorySize; ++i) held += s.History().Slot(i) != nullptr;
    EXPECT_LE(held, EditingSession::kHistorySize);
    EXPECT_GE(s.History().CurrentIndex(), 0);
    EXPECT_LT(s.History().CurrentIndex(), EditingSession::kHistorySize);
    if (s.IsLoaded()) {
        EXPECT_NE(s.Current(), nullptr) << "loaded, but no current picture";
        // The range is tested again because the expectations above do not stop the function, and
        // Slot must not be called with an index they have just rejected.
        if (s.History().CurrentIndex() >= 0 && s.History().CurrentIndex() < EditingSession::kHistorySize) {
            EXPECT_EQ(s.Current(), s.History().Slot(s.History().CurrentIndex()))
                << "the current picture is not the ring's";
        }
        // The model's history may be longer than the ring keeps, never shorter.
        EXPECT_LE(held, static_cast<int>(m_timeline.size()));
    }
    // Before the first load the buttons stay as the template made them.
    if (!s.IsLoaded()) return;
    EXPECT_EQ(m_dlg.GetDlgItem(1231)->isEnabled(), s.CanUndo()) << "撤销 does not follow the ring";
    EXPECT_EQ(m_dlg.GetDlgItem(1232)->isEnabled(), s.CanRedo()) << "重做 does not follow the ring";
}

// Grabs the client area, which makes it paint, and checks the frame, the preview's size and, where
// possible, the pixels. A failed ASSERT leaves only this function, so later actions still run.
void EditorMonkey::CheckCanvas() {
    const EditingSession& s = m_dlg.m_session;
    const QImage shot = m_dlg.ClientWidget()->grab().toImage();
    const Rect client = m_dlg.GetClientRect();
    ASSERT_FALSE(shot.isNull()) << "the canvas did not paint";
    ASSERT_EQ(shot.size(), QSize(client.Width(), client.Height()));
    const Rect f = s.Frame();
    if (!s.IsLoaded()) {
        EXPECT_EQ(s.Preview(), nullptr);
        return;
    }
    // The picture rectangle covers the frame; a freshly fitted picture may
    // fall one pixel short of it, as the single-precision scale of the fit
    // rounds, and drags keep that one pixel.
    const Rect& r = s.PictureRect();
    // One pixel of slack on each side: with the frame's left edge at 100, a picture starting at
    // 101 passes and one starting at 102 fails.
    EXPECT_TRUE(r.left <= f.left + 1 && r.top <= f.top + 1 && r.right >= f.right - 1 && r.bottom >= f.bottom - 1)
        << "picture (" << r.left << ',' << r.top << ")-(" << r.right << ',' << r.bottom << ") leaves the frame ("
        << f.left << ',' << f.top << ")-(" << f.right << ',' << f.bottom << ") uncovered";
    const CPicture* preview = s.Preview();
    ASSERT_NE(preview, nullptr) << "no preview painted";
    ASSERT_TRUE(preview->IsValid()) << preview->LastError();
    ASSERT_EQ(static_cast<int32_t>(preview->GetWidth()), m_width);
    ASSERT_EQ(static_cast<int32_t>(preview->GetHeight()), m_height);
    // A frame at the screen size shows the preview pixel for pixel.
    if (f.Width() != m_width || f.Height() != m_height || !Opaque(*preview)) return;
    // Samples every seventh row and fifth column to keep the check cheap after each action, and
    // counts the differences so that a bad canvas gives one failure instead of thousands.
    int wrong = 0;
    for (int y = 0; y < m_height; y += 7)
        for (int x = 0; x < m_width; x += 5) {
            // The screenshot counts rows from the top while CPicture counts them from the bottom,
            // so the preview is read through TopDown.
            const PixelColor c = TopDown(*preview, x, y);
            if (shot.pixel(f.left + x, f.top + y) != qRgb(c.red, c.green, c.blue)) ++wrong;
        }
    EXPECT_EQ(wrong, 0) << "the frame does not show the preview";
}

// Three outcomes are possible: nothing loaded must give a message, a refused name must give a
// message and no file, and any other name must give a readable picture of the expected size and no
// message.
void EditorMonkey::CheckExport(const Action& x, bool wasLoaded, size_t messagesBefore) {
    const bool messaged = m_shell.messages.size() > messagesBefore;
    if (!wasLoaded) {
        EXPECT_TRUE(messaged) << "an export of nothing said nothing";
        return;
    }
    std::string path = m_files.exports.path + "wall" + kExtensions[x.b];
    // The empty extension is completed from the filter: with x.a = 1 the name "wall" becomes
    // "wall.bmp".
    if (!*kExtensions[x.b]) path += std::string(".") + kFilterExtensions[x.a];
    if (PictureFormatForName(path) == kFormatNone) {
        EXPECT_TRUE(messaged) << "a refused name said nothing";
        EXPECT_FALSE(editortest::FileExists(path)) << path << " written";
        return;
    }
    EXPECT_FALSE(messaged) << m_shell.messages.back().text.toStdString();
    CPicture written(path.c_str(), kFormatNone);
    EXPECT_TRUE(written.IsValid()) << path << ": " << written.LastError();
    EXPECT_EQ(static_cast<int32_t>(written.GetWidth()), m_width) << path;
    EXPECT_EQ(static_cast<int32_t>(written.GetHeight()), m_height) << path;
    // Another program's reader sees the same size.
    QImageReader reader(QString::fromStdString(path));
    // Qt can read only the formats it has a reader for, so the size is compared only if it
    // recognises the file. The check through CPicture above does not depend on this.
    if (reader.canRead()) {
        EXPECT_EQ(reader.size(), QSize(m_width, m_height)) << path;
    }
    ++counts["exports checked"];
    // Removes the file so that a later export under the same name can't pass on the strength of
    // this one.
    unlink(path.c_str());
}

}  // namespace monkey
