// SPDX-License-Identifier: MIT
// `vexlor wallpaper --text` gives exactly what the text dialog's 确 定 gives
// for the same settings, and the text lands where the options say.
#include <gtest/gtest.h>

#include <QComboBox>
#include <sstream>

#include "cli/WallpaperCommand.h"
#include "editor/support/EditorDriver.h"
#include "text/DlgText.h"
#include "ui/MyComboBox.h"

namespace {

using namespace editortest;

class TextCommandLineTest : public EditorDialogTest {
protected:
    void SetUp() override {
        EditorDialogTest::SetUp();
        // Both sides take their faces from the shell: the dialog's list and the
        // command line's default face.
        shell.fontFamilies = {QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("AR PL UMing CN"),
                              QStringLiteral("DejaVu Sans")};
        photo = pictures.WritePicture("photo.bmp", 420, 300, kFormatBmp);
    }
    int RunCli(std::vector<std::string> args) {
        std::ostringstream out, err;
        const int code = RunWallpaperCommand(args, out, err);
        EXPECT_TRUE(err.str().empty()) << err.str();
        return code;
    }
    ScratchFolder pictures;  // the strip's folder: the photo alone
    ScratchFolder outputs;
    std::string photo;
};

void Choose(CDlgText& t, int id, int index) {
    auto* combo = t.DlgItem<QComboBox>(id);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

TEST_F(TextCommandLineTest, SameBytesAsTheDialogForTheSameSettings) {
    struct Case {
        const char* name;
        std::vector<std::string> options;
        std::function<void(CDlgText&)> settings;
        int dx, dy;  // the text drag in the dialog
    };
    const std::vector<Case> cases = {
        {"plain red, moved", {"--text", "Vexlor 霓影", "--text-at", "15,30"}, [](CDlgText&) {}, 15, 30},
        {"rotated blue outline filled green, italic and underlined",
         {"--text", "AB", "--angle", "40", "--text-size", "9", "--text-color", "blue", "--outline", "--fill", "green",
          "--italic", "--underline", "--text-at", "-5,60"},
         [](CDlgText& t) {
             t.SetDlgItemText(1073, QStringLiteral("40"));
             t.DlgItem<QComboBox>(1035)->setEditText(QStringLiteral("9"));
             Choose(t, 1034, 1);
             t.ClickDlgButton(1038);
             Choose(t, 1037, 3);
             t.ClickDlgButton(1039);
             t.ClickDlgButton(1040);
         },
         -5,
         60},
        {"vertical, struck out, hollow",
         {"--text", "字Ab", "--vertical", "--strike", "--outline"},
         [](CDlgText& t) {
             t.ClickDlgButton(1049);
             t.ClickDlgButton(1041);
             t.ClickDlgButton(1038);
         },
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dlg = Start();
        dlg->ClickDlgButton(1113);  // 240*320
        OpenFolder(*dlg, pictures.path);
        ClickSlot(*dlg, 0);
        dlg->m_session.SetZoom(60);
        TemplateDialog::SetModalHook([&](TemplateDialog& d) {
            auto& t = dynamic_cast<CDlgText&>(d);
            t.SetDlgItemText(1032, QString::fromStdString(c.options[1]));
            c.settings(t);
            // Drag the text from the preview's corner by (dx, dy).
            QWidget* client = t.ClientWidget();
            const QPoint from(t.PreviewRect().left + 1, t.PreviewRect().top + 1);
            SendMouse(client, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
            SendMouse(client, QEvent::MouseMove, from + QPoint(c.dx, c.dy), Qt::NoButton, Qt::LeftButton);
            SendMouse(client, QEvent::MouseButtonRelease, from + QPoint(c.dx, c.dy), Qt::LeftButton, Qt::NoButton);
            t.ClickDlgButton(1047);
        });
        dlg->ClickDlgButton(1221);
        const std::string fromDialog = outputs.path + "dialog.png";
        ASSERT_TRUE(dlg->m_session.ExportWallpaper(fromDialog, "png").written);

        const std::string fromCli = outputs.path + "cli.png";
        std::vector<std::string> args = {photo, fromCli, "--size", "240x320", "--zoom", "60"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        ASSERT_EQ(RunCli(args), 0);
        const std::string a = ReadAll(fromDialog), b = ReadAll(fromCli);
        EXPECT_FALSE(a.empty());
        EXPECT_TRUE(a == b) << "the command line wrote other pixels than the dialog";
    }
}

TEST_F(TextCommandLineTest, TextLandsAtTheFramesCornerAndOptionsAreChecked) {
    const std::string out = outputs.path + "out.bmp";
    // Text options without --text, a fill without an outline, and values the
    // dialog's fields cannot hold are usage errors.
    for (const std::vector<std::string>& extra :
         std::vector<std::vector<std::string>>{{"--italic"},
                                               {"--text", "x", "--fill", "red"},
                                               {"--text", "x", "--text-size", "100"},
                                               {"--text", "x", "--angle", "-1"},
                                               {"--text", "x", "--text-color", "pink"},
                                               {"--text", "x", "--text-at", "1,2000000"}}) {
        std::vector<std::string> args = {photo, out, "--size", "240x320"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::ostringstream o, e;
        EXPECT_EQ(RunWallpaperCommand(args, o, e), 2) << extra[0];
        EXPECT_FALSE(FileExists(out));
    }
    // Red text in the top-left corner of the frame, nothing elsewhere.
    const std::string base = outputs.path + "base.bmp";
    ASSERT_EQ(RunCli({photo, base, "--size", "240x320"}), 0);
    ASSERT_EQ(RunCli({photo, out, "--size", "240x320", "--text", "WWW", "--text-size", "6"}), 0);
    CPicture withText(out.c_str(), kFormatBmp), without(base.c_str(), kFormatBmp);
    int changed = 0, red = 0;
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 240; ++x) {
            const PixelColor a = TopDown(withText, x, y), b = TopDown(without, x, y);
            if (a.red == b.red && a.green == b.green && a.blue == b.blue) continue;
            ++changed;
            EXPECT_TRUE(x < 80 && y < 24) << x << "," << y;
            if (a.red > 150 && a.green < 110 && a.blue < 110) ++red;
        }
    EXPECT_GT(changed, 30);
    EXPECT_GT(red, changed / 3);
}

// However thin the screen, the frame is drawn at least one pixel each way,
// and text that would show nowhere in it is refused before anything is read
// or written, instead of being left out of the picture without a word.
TEST_F(TextCommandLineTest, TextThatCannotLandIsRefusedNotDropped) {
    const std::string white = pictures.WriteSolid("white.bmp", 64, 64, MakeColor(255, 255, 255));
    const struct {
        const char* size;
        const char* at;
        bool lands;
    } cases[] = {
        {"40x12500", "0,0", false},                              // drawn 1 x 310: "HH" has no ink in its first column
        {"40x4000", "0,0", true},                                // drawn 3 x 310
        {"40x4000", "-10,0", true},                              // the second letter's stem
        {"101x80", "0,0", true},    {"101x80", "101,0", false},  // beside the frame
        {"101x80", "0,-40", false},                              // above it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.size) + " at " + c.at);
        const std::string out = outputs.path + "narrow.bmp";
        std::ostringstream o, e;
        const int code = RunWallpaperCommand({white, out, "--size", c.size, "--text", "HH", "--text-at", c.at}, o, e);
        if (!c.lands) {
            EXPECT_EQ(code, 2);
            EXPECT_NE(e.str().find("--text would not show in the " + std::string(c.size) + " frame"), std::string::npos)
                << e.str();
            EXPECT_FALSE(FileExists(out));
            continue;
        }
        ASSERT_EQ(code, 0) << e.str();
        CPicture written(out.c_str(), kFormatBmp);
        ASSERT_TRUE(written.IsValid());
        int red = 0;
        for (uint32_t y = 0; y < written.GetHeight(); ++y)
            for (uint32_t x = 0; x < written.GetWidth(); ++x) {
                const PixelColor p = written.GetPixelColor(x, y, false);
                if (p.red > 150 && p.green < 110 && p.blue < 110) ++red;
            }
        EXPECT_GT(red, 0);
        std::remove(out.c_str());
    }
}

}  // namespace
