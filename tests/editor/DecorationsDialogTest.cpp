// SPDX-License-Identifier: MIT
// Decorations through combo 1054: a built-in border chosen from the list
// (the selection-accepted notification), a GIF file of the user's, the
// right-button drag, and the border in the exported file.
#include <QAbstractItemView>
#include <QScrollBar>

#include "image/ByteStream.h"
#include "image/codecs/GifWriter.h"
#include "image/decorations/BorderStyles.h"
#include "platform/DialogTemplate.h"
#include "resources/Resources.h"
#include "session/Decorations.h"
#include "support/EditorDriver.h"

using namespace editortest;

namespace {

const QString kBmpFilter = QStringLiteral("手机壁纸 (*.bmp)");

bool SameRgb(PixelColor a, PixelColor b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; }

// Checks that `result` is `plain` with `border` laid over it as the preview
// lays it: result pixel (x, y) shows border pixel (x + ox, y + oy), rows from
// the bottom, wherever that pixel exists and is opaque. Returns the number of
// border pixels seen.
int ExpectBorderOver(const CPicture& result, const CPicture& plain, const CPicture& border, int ox, int oy) {
    EXPECT_EQ(result.GetWidth(), plain.GetWidth());
    EXPECT_EQ(result.GetHeight(), plain.GetHeight());
    int shown = 0, wrong = 0;
    for (int y = 0; y < static_cast<int>(result.GetHeight()); ++y)
        for (int x = 0; x < static_cast<int>(result.GetWidth()); ++x) {
            const int bx = x + ox, by = y + oy;
            const bool over = border.IsInside(bx, by) && !border.IsTransparent(bx, by);
            const PixelColor want = over ? border.GetPixelColor(bx, by, false) : plain.GetPixelColor(x, y, false);
            if (over) ++shown;
            if (!SameRgb(result.GetPixelColor(x, y, false), want) && ++wrong <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") from the bottom, border "
                              << (over ? "over" : "not over");
        }
    EXPECT_EQ(wrong, 0);
    return shown;
}

class DecorationsDialogTest : public EditorDialogTest {
protected:
    void SetUp() override {
        EditorDialogTest::SetUp();
        // The shell hands out the program's own built-in pictures.
        for (int number : {196, 178, 256, BuiltInBorderNumber(0, 8)}) {
            const ResourceData data = FindResource(number, "GifFrame");
            if (data)
                shell.SetResource(number, QStringLiteral("GifFrame"),
                                  QByteArray(reinterpret_cast<const char*>(data.bytes), int(data.size)));
        }
    }
    std::unique_ptr<CVexlorDlg> StartWithPicture() {
        pictures.WritePicture("photo.bmp", 400, 360, kFormatBmp);
        auto dlg = Start();
        OpenFolder(*dlg, pictures.path);
        ClickSlot(*dlg, 0);
        EXPECT_TRUE(dlg->m_session.IsLoaded());
        return dlg;
    }
    // Chooses the entry `text` as the user would: the list closes on it.
    void Choose(CVexlorDlg& dlg, const QString& text) {
        const int index = dlg.m_cbBorder->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        dlg.m_cbBorder->setCurrentIndex(index);
        emit dlg.m_cbBorder->activated(index);
    }
    std::unique_ptr<CPicture> ExportBmp(CVexlorDlg& dlg, const std::string& name) {
        const std::string path = out.path + name;
        shell.QueueSaveFile(QString::fromStdString(path), kBmpFilter);
        dlg.ClickDlgButton(1001);
        auto pic = std::make_unique<CPicture>(path.c_str(), kFormatBmp);
        EXPECT_TRUE(pic->IsValid()) << name;
        return pic;
    }
    // A 50 x 40 GIF: a frame of colour 1 two pixels wide, transparent (index 0) inside.
    std::string WriteCustomGif() {
        CPicture gif;
        gif.Create(50, 40, 8, 0);
        gif.SetPaletteColor(0, MakeColor(0, 0, 0));
        gif.SetPaletteColor(1, MakeColor(250, 200, 20));
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 50; ++x) gif.SetPixelIndex(x, y, (x < 2 || y < 2 || x >= 48 || y >= 38) ? 1 : 0);
        gif.SetTransparentIndex(0);
        const std::string path = out.path + "custom.gif";
        CFileStream stream;
        EXPECT_TRUE(stream.Open(path.c_str(), "wb"));
        EXPECT_TRUE(WriteGif(stream, gif)) << gif.LastError();
        stream.Close();
        return path;
    }

    ScratchFolder pictures;
    ScratchFolder out;
};

TEST_F(DecorationsDialogTest, BuiltInBorderFromTheListIsInTheExport) {
    auto dlg = StartWithPicture();
    dlg->ClickDlgButton(1113);  // 240*320
    EditingSession& s = dlg->m_session;
    const auto plain = ExportBmp(*dlg, "plain.bmp");

    Choose(*dlg, QStringLiteral("边框二  240×320"));
    ASSERT_NE(s.Border(), nullptr);
    EXPECT_EQ(s.Border()->GetWidth(), 240u);
    EXPECT_EQ(s.Border()->GetHeight(), 320u);
    EXPECT_GE(s.Border()->TransparentIndex(), 0);
    const auto framed = ExportBmp(*dlg, "framed.bmp");
    ASSERT_EQ(framed->GetWidth(), 240u);
    ASSERT_EQ(framed->GetHeight(), 320u);
    const int shown = ExpectBorderOver(*framed, *plain, *s.Border(), 0, 0);
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 240 * 320);  // the picture shows through the middle

    // The built-in picture is decoded from memory: no file is involved.
    EXPECT_FALSE(FileExists(shell.TempFolder().toStdString() + "/Temp.gif"));

    // "无装饰" takes it away again.
    Choose(*dlg, QStringLiteral("无装饰"));
    EXPECT_EQ(s.Border(), nullptr);
    const auto again = ExportBmp(*dlg, "again.bmp");
    EXPECT_EQ(ReadAll(out.path + "again.bmp"), ReadAll(out.path + "plain.bmp"));
}

// A border style that is laid follows the screen size: the same style at
// the new size is chosen and laid, built in at a preset size and drawn at
// any other; an ornament stays as it is.
TEST_F(DecorationsDialogTest, ABorderStyleFollowsTheScreenSize) {
    auto dlg = StartWithPicture();
    EditingSession& s = dlg->m_session;
    CMyComboBox& list = *dlg->m_cbBorder;
    dlg->ClickDlgButton(1113);  // 240*320
    Choose(*dlg, QStringLiteral("边框一  240×320"));
    ASSERT_NE(s.Border(), nullptr);

    dlg->ClickDlgButton(1108);  // 176*208
    EXPECT_EQ(list.count(), 90);
    EXPECT_EQ(list.GetSelText(), QStringLiteral("边框一  176×208"));
    ASSERT_NE(s.Border(), nullptr);
    EXPECT_EQ(s.Border()->GetWidth(), 176u);
    EXPECT_EQ(s.Border()->GetHeight(), 208u);

    // A size without built-in pictures: the list offers the styles there.
    dlg->ChooseCustomSize({360, 640});
    ASSERT_EQ(s.ScreenWidth(), 360);
    ASSERT_EQ(list.count(), 10);
    EXPECT_EQ(list.ItemAt(9)->strText, QStringLiteral("边框五  360×640"));
    EXPECT_EQ(list.GetSelText(), QStringLiteral("边框一  360×640"));
    ASSERT_NE(s.Border(), nullptr);
    const std::unique_ptr<CPicture> drawn = DrawBorderPicture(0, 360, 640);
    ASSERT_EQ(s.Border()->GetWidth(), 360u);
    ASSERT_EQ(s.Border()->GetHeight(), 640u);
    int differ = 0;
    for (int y = 0; y < 640; ++y)
        for (int x = 0; x < 360; ++x) differ += s.Border()->GetPixelIndex(x, y) != drawn->GetPixelIndex(x, y);
    EXPECT_EQ(differ, 0);
    const auto framed = ExportBmp(*dlg, "drawn.bmp");
    ASSERT_EQ(framed->GetWidth(), 360u);
    EXPECT_TRUE(SameRgb(TopDown(*framed, 0, 0), TopDown(*drawn, 0, 0)));

    // Chosen from the list at that size, another style is drawn there too.
    Choose(*dlg, QStringLiteral("边框四  360×640"));
    ASSERT_NE(s.Border(), nullptr);
    EXPECT_EQ(s.Border()->GetWidth(), 360u);
    EXPECT_TRUE(s.Border()->IsTransparent(180, 320));

    // An ornament is no border style: it stays through any change.
    Choose(*dlg, QStringLiteral("框饰1"));
    const CPicture* ornament = s.Border();
    ASSERT_NE(ornament, nullptr);
    dlg->ChooseCustomSize({720, 1280});
    EXPECT_EQ(s.Border(), ornament);
    EXPECT_EQ(list.GetSelText(), QStringLiteral("框饰1"));
    dlg->ClickDlgButton(1113);
    EXPECT_EQ(s.Border(), ornament);
    EXPECT_EQ(list.count(), 90);
    EXPECT_EQ(list.GetSelText(), QStringLiteral("框饰1"));
}

TEST_F(DecorationsDialogTest, ListOpensBelowItsBoxAtTheTemplateHeightWithAScrollBar) {
    auto dlg = Start();
    dlg->show();
    CMyComboBox& list = *dlg->m_cbBorder;
    list.showPopup();
    QWidget* popup = list.view()->window();
    ASSERT_TRUE(popup->isVisible());
    const QRect box(list.mapToGlobal(QPoint(0, 0)), list.size());
    // The template's 88 dialog units hold the closed box and the list.
    const int templateList = DluToPixels(88) - box.height();
    EXPECT_GE(popup->geometry().top(), box.bottom());
    EXPECT_LE(popup->height(), templateList + 8);
    EXPECT_GE(popup->height(), templateList / 2);
    EXPECT_TRUE(list.view()->verticalScrollBar()->isVisible());
    list.hidePopup();
}

TEST_F(DecorationsDialogTest, CustomDecorationComesFromTheOpenDialog) {
    auto dlg = StartWithPicture();
    EditingSession& s = dlg->m_session;
    Choose(*dlg, QStringLiteral("框饰1"));
    ASSERT_NE(s.Border(), nullptr);
    EXPECT_EQ(s.Border()->GetWidth(), 149u);

    // Cancelled: no border at all, not even the one before.
    Choose(*dlg, QStringLiteral("自定义框饰"));
    ASSERT_FALSE(shell.dialogs.empty());
    EXPECT_EQ(shell.dialogs.back().kind, QStringLiteral("open"));
    const QString filter = shell.dialogs.back().filter;
    EXPECT_TRUE(filter.contains(QStringLiteral("*.gif"))) << filter.toStdString();
    EXPECT_EQ(s.Border(), nullptr);

    // A GIF of the user's becomes the border, transparency and all.
    shell.QueueOpenFile(QString::fromStdString(WriteCustomGif()));
    Choose(*dlg, QStringLiteral("自定义框饰"));
    ASSERT_NE(s.Border(), nullptr);
    EXPECT_EQ(s.Border()->GetWidth(), 50u);
    EXPECT_EQ(s.Border()->GetHeight(), 40u);
    EXPECT_EQ(s.Border()->TransparentIndex(), 0);
    s.ComposePreview();
    ASSERT_NE(s.Preview(), nullptr);
    const auto plain = std::make_unique<CPicture>();
    // The same preview without the border.
    plain->Copy(*s.FramedCopy(s.ScreenWidth(), s.ScreenHeight()), true, true);
    // It sits in the bottom-left corner of the preview.
    EXPECT_EQ(ExpectBorderOver(*s.Preview(), *plain, *s.Border(), 0, 0), 2 * 50 * 2 + 2 * 36 * 2);
    EXPECT_TRUE(SameRgb(s.Preview()->GetPixelColor(0, 0, false), MakeColor(250, 200, 20)));

    // A file that is no GIF is named in a message, not dropped in silence.
    shell.messages.clear();
    shell.QueueOpenFile(QString::fromStdString(out.WriteText("not-a.gif", "GIF89a, but no more")));
    Choose(*dlg, QStringLiteral("自定义框饰"));
    EXPECT_EQ(s.Border(), nullptr);
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_TRUE(shell.messages[0].text.contains(QStringLiteral("not-a.gif"))) << shell.messages[0].text.toStdString();
}

TEST_F(DecorationsDialogTest, RightDragMovesTheBorderAndAStripClickBringsItBack) {
    auto dlg = StartWithPicture();
    dlg->ClickDlgButton(1113);
    EditingSession& s = dlg->m_session;
    const auto plain = ExportBmp(*dlg, "plain.bmp");

    // Without a border the right drag moves nothing.
    Drag(*dlg, QPoint(300, 300), QPoint(310, 305), Qt::RightButton);
    EXPECT_EQ(s.BorderOffsetX(), 0);
    EXPECT_EQ(s.BorderOffsetY(), 0);

    Choose(*dlg, QStringLiteral("边框二  240×320"));
    ASSERT_NE(s.Border(), nullptr);
    const Rect picture = s.PictureRect();
    // 10 right and 5 down on the screen.
    Drag(*dlg, QPoint(300, 300), QPoint(310, 305), Qt::RightButton);
    EXPECT_EQ(s.BorderOffsetX(), -10);
    EXPECT_EQ(s.BorderOffsetY(), 5);
    EXPECT_EQ(s.PictureRect().left, picture.left);  // the picture stays
    EXPECT_EQ(s.PictureRect().top, picture.top);
    const auto moved = ExportBmp(*dlg, "moved.bmp");
    EXPECT_GT(ExpectBorderOver(*moved, *plain, *s.Border(), -10, 5), 0);
    // The border's top-left pixel is now 10 right and 5 down of the corner.
    ASSERT_FALSE(s.Border()->IsTransparent(0, 319));
    EXPECT_TRUE(SameRgb(TopDown(*moved, 10, 5), TopDown(*s.Border(), 0, 0)));

    // A release in the strip area, even between two slots, puts it back.
    Click(*dlg, QPoint(120, 68));
    EXPECT_EQ(s.BorderOffsetX(), 0);
    EXPECT_EQ(s.BorderOffsetY(), 0);
}

}  // namespace
