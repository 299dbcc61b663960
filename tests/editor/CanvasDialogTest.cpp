// SPDX-License-Identifier: MIT
// The editor dialog driven through its own controls and mouse messages: the
// folder picker and the strip, thumbnail clicks, the picture drag, the wheel,
// the zoom buttons and edit, and the screen-size radios and labels.
#include <QLineEdit>
#include <map>
#include <tuple>

#include "support/EditorDriver.h"

using namespace editortest;

namespace {

constexpr Rect kFrame128{282, 243, 410, 371};

bool SameRect(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Show(const Rect& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

class CanvasDialogTest : public EditorDialogTest {
protected:
    // A folder of three pictures of different widths, a text file and a GIF
    // that the strip does not list; `widths` maps each listed path to its width.
    void MakeSmallFolder() {
        widths[folder.WritePicture("a.bmp", 300, 200, kFormatBmp)] = 300;
        widths[folder.WritePicture("b.jpg", 260, 180, kFormatJpeg)] = 260;
        widths[folder.WritePicture("c.JPEG", 200, 300, kFormatJpeg)] = 200;
        folder.WriteText("notes.txt", "not a picture");
        folder.WriteText("d.gif", "GIF89a");
    }
    // Seven BMP files, 130, 140, ... 190 pixels wide.
    void MakeSevenFolder() {
        for (int i = 0; i < 7; ++i)
            widths[folder.WritePicture("p" + std::to_string(i) + ".bmp", 130 + 10 * i, 150, kFormatBmp)] = 130 + 10 * i;
    }
    // Opens a folder holding one 300 x 200 BMP and loads it by a click.
    std::unique_ptr<CVexlorDlg> StartWithPicture() {
        folder.WritePicture("only.bmp", 300, 200, kFormatBmp);
        auto dlg = Start();
        OpenFolder(*dlg, folder.path);
        ClickSlot(*dlg, 0);
        EXPECT_TRUE(dlg->m_session.IsLoaded());
        return dlg;
    }
    void TypeZoom(CVexlorDlg& dlg, const QString& text) {
        auto* edit = dlg.DlgItem<QLineEdit>(1013);
        edit->setText(text);
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(edit, &e);
    }

    ScratchFolder folder;
    std::map<std::string, int> widths;
};

// ---- folder, strip and thumbnail click -------------------------------------------

TEST_F(CanvasDialogTest, PickedFolderFillsTheStripAndAClickOnASlotLoadsItsFile) {
    MakeSmallFolder();
    auto dlg = Start();
    OpenFolder(*dlg, folder.path.substr(0, folder.path.size() - 1));  // the picker gives no trailing "/"
    EditingSession& s = dlg->m_session;

    ASSERT_EQ(shell.dialogs.size(), 1u);
    EXPECT_EQ(shell.dialogs[0].kind, QStringLiteral("folder"));
    EXPECT_EQ(shell.dialogs[0].title, QStringLiteral("请选择文件夹(包括子文件夹)"));
    EXPECT_EQ(s.Folder(), folder.path);
    ASSERT_EQ(s.PathList().size(), 3u);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(s.Thumb(i) != nullptr, i < 3) << "slot " << i;
    // Longer side 100 pixels.
    for (int i = 0; i < 3; ++i) {
        const int w = widths.at(s.PathList()[i]);
        const uint32_t expectedWidth = w == 200 ? 66u : 100u;
        EXPECT_EQ(s.Thumb(i)->GetWidth(), expectedWidth) << s.PathList()[i];
    }
    EXPECT_FALSE(Enabled(*dlg, 1005));
    EXPECT_FALSE(Enabled(*dlg, 1009));

    // A click on slot 0 loads its file at full size.
    ClickSlot(*dlg, 0);
    ASSERT_TRUE(s.IsLoaded());
    ASSERT_NE(s.Loaded(), nullptr);
    EXPECT_EQ(static_cast<int>(s.Loaded()->GetWidth()), widths.at(s.PathList()[0]));
    EXPECT_EQ(dlg->GetDlgItemText(1013), QStringLiteral("100"));
    EXPECT_EQ(s.Zoom(), 100);
    EXPECT_FALSE(Enabled(*dlg, 1231));
    EXPECT_FALSE(Enabled(*dlg, 1232));
    EXPECT_EQ(s.PictureRect().left, kFrame128.left);
    EXPECT_EQ(s.PictureRect().top, kFrame128.top);

    // An empty slot and the gap between two slots load nothing.
    const CPicture* loaded = s.Loaded();
    ClickSlot(*dlg, 4);
    Click(*dlg, QPoint(120, 68));
    EXPECT_EQ(s.Loaded(), loaded);

    // Another slot loads another file.
    ClickSlot(*dlg, 2);
    EXPECT_EQ(static_cast<int>(s.Loaded()->GetWidth()), widths.at(s.PathList()[2]));
}

TEST_F(CanvasDialogTest, PageButtonsWalkSevenFiles) {
    MakeSevenFolder();
    auto dlg = Start();
    OpenFolder(*dlg, folder.path);
    EditingSession& s = dlg->m_session;
    ASSERT_EQ(s.PathList().size(), 7u);

    struct Expect {
        int page;
        int filled;
        bool previous, next;
    };
    auto check = [&](const Expect& e, const char* when) {
        EXPECT_EQ(s.Page(), e.page) << when;
        for (int i = 0; i < 6; ++i) EXPECT_EQ(s.Thumb(i) != nullptr, i < e.filled) << when << " slot " << i;
        EXPECT_EQ(Enabled(*dlg, 1005), e.previous) << when;
        EXPECT_EQ(Enabled(*dlg, 1009), e.next) << when;
    };
    check({0, 6, false, true}, "after the scan");
    TurnPage(*dlg, 1009);
    check({1, 1, true, false}, "next page");
    TurnPage(*dlg, 1009);  // disabled: no third page
    check({1, 1, true, false}, "next again");

    // Slot 0 of page 1 is entry 6 of the list.
    ClickSlot(*dlg, 0);
    EXPECT_EQ(static_cast<int>(s.Loaded()->GetWidth()), widths.at(s.PathList()[6]));

    TurnPage(*dlg, 1005);
    check({0, 6, false, true}, "previous page");
    TurnPage(*dlg, 1005);
    check({0, 6, false, true}, "previous again");
}

TEST_F(CanvasDialogTest, CancelledPickerKeepsTheFolderTheListAndTheStrip) {
    MakeSevenFolder();
    auto dlg = Start();
    OpenFolder(*dlg, folder.path);
    TurnPage(*dlg, 1009);
    EditingSession& s = dlg->m_session;
    const std::vector<std::string> list = s.PathList();

    dlg->ClickDlgButton(1008);  // nothing queued: the picker is cancelled
    EXPECT_EQ(shell.dialogs.size(), 2u);
    EXPECT_EQ(s.Folder(), folder.path);
    EXPECT_EQ(s.PathList(), list);
    EXPECT_EQ(s.Page(), 1);
    EXPECT_NE(s.Thumb(0), nullptr);
    EXPECT_TRUE(Enabled(*dlg, 1005));

    // So the folder is still remembered at the next start.
    dlg->SendCloseMessage();
    EXPECT_EQ(shell.settings.value(QStringLiteral("ParaInfo/InitDir")), QString::fromStdString(folder.path));
}

TEST_F(CanvasDialogTest, UndecodableFileLoadsNothingAndEveryCommandSurvives) {
    folder.WriteText("broken.jpg", "listed by its name, but not a JPEG");
    auto dlg = Start();
    OpenFolder(*dlg, folder.path);
    EditingSession& s = dlg->m_session;
    ASSERT_NE(s.Thumb(0), nullptr);  // the slot counts as filled
    EXPECT_FALSE(s.Thumb(0)->IsValid());
    ClickSlot(*dlg, 0);
    EXPECT_FALSE(s.IsLoaded());
    EXPECT_EQ(s.Current(), nullptr);
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0].text, QStringLiteral("无法打开图片：broken.jpg"));

    Drag(*dlg, QPoint(300, 300), QPoint(250, 250));
    WheelNotch(*dlg, QPoint(300, 300), +1);
    dlg->ClickDlgButton(1004);
    for (int id = 1201; id <= 1220; ++id) dlg->ClickDlgButton(id);
    dlg->ClickDlgButton(1231);
    dlg->ClientWidget()->grab();
    EXPECT_EQ(s.Current(), nullptr);
    EXPECT_FALSE(dlg->IsEnded());
}

// ---- painting -------------------------------------------------------------------------

TEST_F(CanvasDialogTest, PaintShowsTheStripTheFrameAndThePreview) {
    auto rgb = [](const QImage& img, int x, int y) {
        const QRgb c = img.pixel(x, y);
        return std::make_tuple(qRed(c), qGreen(c), qBlue(c));
    };
    using Rgb = std::tuple<int, int, int>;
    auto dlg = Start();
    QImage shot = dlg->ClientWidget()->grab().toImage();
    EXPECT_EQ(rgb(shot, 5, 5), Rgb(80, 80, 80));    // background
    EXPECT_EQ(rgb(shot, 60, 60), Rgb(60, 60, 60));  // slot 0, empty
    EXPECT_EQ(rgb(shot, 18, 18), Rgb(60, 60, 60));  // slot 0 is not outlined...
    EXPECT_EQ(rgb(shot, 123, 18), Rgb(255, 0, 0));  // ...slot 1 is, before the pointer came
    EXPECT_EQ(rgb(shot, 222, 117), Rgb(255, 0, 0));
    EXPECT_EQ(rgb(shot, 282, 243), Rgb(103, 103, 103));  // the empty frame's outline
    EXPECT_EQ(rgb(shot, 409, 370), Rgb(103, 103, 103));
    EXPECT_EQ(rgb(shot, 300, 300), Rgb(80, 80, 80));

    folder.WritePicture("only.bmp", 300, 200, kFormatBmp);
    OpenFolder(*dlg, folder.path);
    ClickSlot(*dlg, 0);
    shot = dlg->ClientWidget()->grab().toImage();
    const CPicture& loaded = *dlg->m_session.Loaded();
    int mismatches = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const PixelColor c = TopDown(loaded, x, y);
            if (rgb(shot, 282 + x, 243 + y) != Rgb(c.red, c.green, c.blue)) ++mismatches;
        }
    EXPECT_EQ(mismatches, 0);
    // The 100 x 66 thumbnail sits 17 rows below its slot's top edge.
    const CPicture& thumb = *dlg->m_session.Thumb(0);
    ASSERT_EQ(thumb.GetHeight(), 66u);
    const PixelColor first = TopDown(thumb, 2, 0);
    EXPECT_EQ(rgb(shot, 20, 35), Rgb(first.red, first.green, first.blue));
    EXPECT_EQ(rgb(shot, 20, 34), Rgb(60, 60, 60));
}

// ---- picture drag, wheel, zoom buttons and edit -------------------------------------

TEST_F(CanvasDialogTest, LeftDragInsideTheFrameMovesThePictureAndKeepsTheFrameCovered) {
    auto dlg = StartWithPicture();
    EditingSession& s = dlg->m_session;
    ASSERT_TRUE(SameRect(s.Frame(), kFrame128));
    ASSERT_TRUE(SameRect(s.PictureRect(), Rect{282, 243, 582, 443})) << Show(s.PictureRect());

    const struct {
        QPoint from, to;
        Rect expected;
        const char* what;
    } steps[] = {
        {{300, 260}, {250, 230}, {232, 213, 532, 413}, "up and left, inside the limits"},
        {{300, 260}, {400, 300}, {282, 243, 582, 443}, "right and down, clamped at the frame's left and top"},
        {{405, 365}, {285, 245}, {162, 171, 462, 371}, "far up and left, the bottom stops at the frame"},
        // Released between the size labels and radios: the dialog sees no
        // mouse over a control, as nothing grabs it.
        {{300, 300}, {90, 300}, {110, 171, 410, 371}, "far left, the right edge stops at the frame"},
        {{200, 200}, {300, 300}, {110, 171, 410, 371}, "a press outside the frame drags nothing"},
    };
    for (const auto& step : steps) {
        Drag(*dlg, step.from, step.to);
        EXPECT_TRUE(SameRect(s.PictureRect(), step.expected)) << step.what << ": " << Show(s.PictureRect());
    }

    // The release ended the drag: moving with the button held does nothing.
    SendMouse(dlg->ClientWidget(), QEvent::MouseMove, QPoint(350, 300), Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(SameRect(s.PictureRect(), Rect{110, 171, 410, 371})) << Show(s.PictureRect());

    // A drag of several steps follows the pointer from step to step.
    QWidget* client = dlg->ClientWidget();
    SendMouse(client, QEvent::MouseButtonPress, QPoint(300, 300), Qt::LeftButton, Qt::LeftButton);
    for (int x = 301; x <= 320; ++x) SendMouse(client, QEvent::MouseMove, QPoint(x, 300), Qt::NoButton, Qt::LeftButton);
    SendMouse(client, QEvent::MouseButtonRelease, QPoint(320, 300), Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(SameRect(s.PictureRect(), Rect{130, 171, 430, 371})) << Show(s.PictureRect());
}

TEST_F(CanvasDialogTest, WheelButtonsAndTypedPercentageChangeTheZoom) {
    auto dlg = StartWithPicture();
    EditingSession& s = dlg->m_session;
    auto expectZoom = [&](int zoom, const char* what) {
        EXPECT_EQ(s.Zoom(), zoom) << what;
        EXPECT_EQ(dlg->GetDlgItemText(1013), QString::number(zoom)) << what;
        EXPECT_EQ(s.PictureRect().Width(), 300 * zoom / 100) << what;
    };

    WheelNotch(*dlg, QPoint(300, 300), +1);
    expectZoom(101, "a notch up inside the frame");
    WheelNotch(*dlg, QPoint(300, 300), -1);
    WheelNotch(*dlg, QPoint(300, 300), -1);
    expectZoom(99, "two notches down");
    WheelNotch(*dlg, QPoint(100, 300), +1);                        // outside the frame
    WheelNotch(*dlg, QPoint(kFrame128.right, kFrame128.top), +1);  // the frame's right edge is outside
    expectZoom(99, "notches outside the frame");

    dlg->ClickDlgButton(1003);  // "-"
    expectZoom(98, "\"-\"");
    dlg->ClickDlgButton(1004);  // "+"
    dlg->ClickDlgButton(1004);
    expectZoom(100, "\"+\" twice");

    const struct {
        const char* typed;
        int zoom;
        const char* what;
    } typed[] = {
        {"150", 150, "a plain percentage"},
        {"9999", 1600, "limited to 1600"},
        {"50", 1600, "refused: the picture would no longer cover the frame"},
        {"65", 65, "down to 65"},
    };
    for (const auto& t : typed) {
        TypeZoom(*dlg, QString::fromUtf8(t.typed));
        expectZoom(t.zoom, t.what);
    }
    // 64 % is 192 x 128, the smallest that covers the 128 x 128 frame.
    dlg->ClickDlgButton(1003);
    expectZoom(64, "\"-\" to 64");
    dlg->ClickDlgButton(1003);
    expectZoom(64, "\"-\" refused at 63");
    EXPECT_TRUE(shell.messages.empty());
    EXPECT_FALSE(dlg->IsEnded());
}

// ---- screen sizes ---------------------------------------------------------------------

TEST_F(CanvasDialogTest, RadioAndLabelClicksSetTheFrameAndRefillTheBorderList) {
    auto dlg = Start();
    EditingSession& s = dlg->m_session;
    const struct {
        int clicked;  // a radio (1101-1117) or its label (1056-1072)
        int radio;
        int32_t width, height;
        Rect frame;
    } cases[] = {
        {1068, 1113, 240, 320, {230, 152, 463, 463}},                                                // label "240*320"
        {1108, 1108, 176, 208, {258, 203, 434, 411}}, {1072, 1117, 101, 80, {296, 267, 397, 347}},   // label "101*80"
        {1116, 1116, 352, 416, {215, 152, 478, 462}}, {1059, 1104, 128, 160, {282, 227, 410, 387}},  // label "128*160"
    };
    for (const auto& c : cases) {
        // The list shows something else before the change.
        dlg->m_cbBorder->setCurrentIndex(7);
        QWidget* control = dlg->GetDlgItem(c.clicked);
        if (c.clicked < 1101) {
            SendMouse(control, QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton, Qt::LeftButton);
            SendMouse(control, QEvent::MouseButtonRelease, QPoint(2, 2), Qt::LeftButton, Qt::NoButton);
        } else {
            dlg->ClickDlgButton(c.clicked);
        }
        for (int id = 1101; id <= 1117; ++id)
            EXPECT_EQ(dlg->IsDlgButtonChecked(id), id == c.radio) << "clicked " << c.clicked << ", radio " << id;
        EXPECT_EQ(s.SizeId(), c.radio);
        EXPECT_EQ(s.ScreenWidth(), c.width);
        EXPECT_EQ(s.ScreenHeight(), c.height);
        EXPECT_TRUE(SameRect(s.Frame(), c.frame)) << c.clicked << ": " << Show(s.Frame());
        EXPECT_EQ(dlg->m_cbBorder->count(), 90);
        EXPECT_EQ(dlg->m_cbBorder->ItemCount(), 90);
        EXPECT_EQ(dlg->m_cbBorder->currentIndex(), 0);
        EXPECT_EQ(dlg->m_cbBorder->GetSelText(), QStringLiteral("无装饰"));
        EXPECT_EQ(dlg->m_cbBorder->ItemAt(2)->strText, QStringLiteral("框饰1"));
        EXPECT_EQ(dlg->m_cbBorder->ItemAt(89)->strText, QStringLiteral("边框五  352×416"));
    }
}

TEST_F(CanvasDialogTest, SizeChangeAfterLoadingKeepsTheZoomWhileThePictureCoversTheFrame) {
    auto dlg = StartWithPicture();
    EditingSession& s = dlg->m_session;
    dlg->ClickDlgButton(1004);
    const Rect before = s.PictureRect();
    // 176 x 176: the 303 x 202 picture still covers the frame; it is shifted
    // up and left onto the frame's corner, as a drag would leave it.
    dlg->ClickDlgButton(1107);
    EXPECT_EQ(s.Zoom(), 101);
    EXPECT_TRUE(SameRect(s.PictureRect(), Rect(258, 219, 258 + before.Width(), 219 + before.Height())))
        << Show(s.PictureRect());
    EXPECT_EQ(dlg->GetDlgItemText(1013), QStringLiteral("101"));
    // 352 x 416: 202 rows no longer cover the 310-row frame; 155 % does.
    dlg->ClickDlgButton(1116);
    EXPECT_EQ(s.Zoom(), 155);
    EXPECT_TRUE(SameRect(s.PictureRect(), Rect(215, 152, 680, 462))) << Show(s.PictureRect());
    EXPECT_EQ(dlg->GetDlgItemText(1013), QStringLiteral("155"));
}

}  // namespace
