// SPDX-License-Identifier: MIT
// "导出壁纸" through the dialog and the scripted save dialog: the file holds
// exactly the framed area at the screen size, the extension decides the
// format, and a failed export says why and destroys nothing.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "image/effects/EffectRegistry.h"
#include "support/EditorDriver.h"

using namespace editortest;

namespace {

// Drives the wallpaper editor through synthetic clicks and drags, then reads the exported files
// back from disk to compare signatures, sizes and pixels. The fixture loads a picture from one
// scratch folder and exports into another, while a fake shell answers the save dialog from a queue
// and records dialogs and messages. A test therefore queues its answer, clicks the export button,
// and then inspects both the output folder and the recorded messages. That record grows for as
// long as a test runs, so loops that count messages clear it before each attempt.
const QString kJpgFilter = QStringLiteral("手机壁纸 (*.jpg)");
const QString kBmpFilter = QStringLiteral("手机壁纸 (*.bmp)");
const QString kPngFilter = QStringLiteral("手机壁纸 (*.png)");
const QString kTitle = QStringLiteral("霓影手机壁纸编辑器");

class ExportDialogTest : public EditorDialogTest {
protected:
    // Opens the picture folder and loads its only 300 x 200 BMP by a click.
    std::unique_ptr<CVexlorDlg> StartWithPicture() {
        pictures.WritePicture("photo.bmp", 300, 200, kFormatBmp);
        auto dlg = Start();
        OpenFolder(*dlg, pictures.path);
        ClickSlot(*dlg, 0);
        // A non-fatal check, because ASSERT macros return without a value and cannot be used in a
        // function that returns the dialog.
        EXPECT_TRUE(dlg->m_session.IsLoaded());
        return dlg;
    }
    // "导出壁纸" with the save dialog answering `path` and `filter`.
    void Export(CVexlorDlg& dlg, const std::string& path, const QString& filter = kJpgFilter) {
        // The answer has to be in the queue before the click, since the click itself runs the save
        // dialog.
        shell.QueueSaveFile(QString::fromStdString(path), filter);
        dlg.ClickDlgButton(1001);
    }
    // rfind with position 0 can match only at the start, so this is a prefix test that does not
    // search the rest of the file. Contents shorter than the signature give npos and count as no
    // match.
    bool IsJpeg(const std::string& path) { return ReadAll(path).rfind("\xFF\xD8\xFF", 0) == 0; }
    bool IsBmp(const std::string& path) { return ReadAll(path).rfind("BM", 0) == 0; }
    bool IsPng(const std::string& path) { return ReadAll(path).rfind("\x89PNG\r\n\x1A\n", 0) == 0; }

    // Kept apart from the output folder, so that a test can demand an empty output folder although
    // pictures were written.
    ScratchFolder pictures;
    ScratchFolder out;
};

TEST_F(ExportDialogTest, FileHasExactlyTheScreenSizeAndTheFormatOfItsExtension) {
    auto dlg = StartWithPicture();
    // The names mix upper and lower case so that the extension has to be matched without regard to
    // case. The sizes are the full screen sizes the radios stand for, whatever size the frame has
    // in the window.
    const struct {
        int radio;
        const char* name;
        bool jpeg;
        uint32_t width, height;
    } cases[] = {
        {1116, "wall.JpEg", true, 352, 416},  // the frame is drawn smaller than the screen
        {1101, "wall.bmp", false, 128, 128},
        {1114, "WALL.JPG", true, 320, 240},
        {1117, "small.BMP", false, 101, 80},
    };
    for (const auto& c : cases) {
        dlg->ClickDlgButton(c.radio);
        const std::string path = out.path + c.name;
        // The filter stays at its JPEG default for the BMP names too, so those rows also prove
        // that the extension outranks the filter.
        Export(*dlg, path);
        ASSERT_TRUE(FileExists(path)) << c.name;
        EXPECT_EQ(IsJpeg(path), c.jpeg) << c.name;
        EXPECT_EQ(IsBmp(path), !c.jpeg) << c.name;
        CPicture written(path.c_str(), c.jpeg ? kFormatJpeg : kFormatBmp);
        ASSERT_TRUE(written.IsValid()) << c.name;
        EXPECT_EQ(written.GetWidth(), c.width) << c.name;
        EXPECT_EQ(written.GetHeight(), c.height) << c.name;
    }
    EXPECT_TRUE(shell.messages.empty());

    // What the save dialog was asked.
    ASSERT_FALSE(shell.dialogs.empty());
    // A reference to the last recorded call, here the one for small.BMP. It is used up before the
    // exports below, which record further calls and may move the elements.
    const FakeShell::DialogCall& save = shell.dialogs.back();
    EXPECT_EQ(save.kind, QStringLiteral("save"));
    EXPECT_TRUE(save.filter.contains(kJpgFilter)) << save.filter.toStdString();
    EXPECT_TRUE(save.filter.contains(kBmpFilter)) << save.filter.toStdString();
    // Fixes the order as well as the content: JPEG comes first, and ";;" is Qt's separator between
    // filters.
    EXPECT_EQ(save.filter, kJpgFilter + ";;" + kBmpFilter + ";;" + kPngFilter);

    // Twice without a change: the same bytes.
    Export(*dlg, out.path + "again.jpg");
    Export(*dlg, out.path + "again2.jpg");
    EXPECT_EQ(ReadAll(out.path + "again.jpg"), ReadAll(out.path + "again2.jpg"));
}

TEST_F(ExportDialogTest, BmpHoldsTheFramedAreaAfterADrag) {
    auto dlg = StartWithPicture();
    Drag(*dlg, QPoint(340, 300), QPoint(290, 270));  // the picture moves 50 left, 30 up
    const std::string path = out.path + "framed.bmp";
    Export(*dlg, path);
    CPicture written(path.c_str(), kFormatBmp);
    ASSERT_TRUE(written.IsValid());
    // The size is settled before the loop, which reads 128 x 128 pixels without checking bounds.
    ASSERT_EQ(written.GetWidth(), 128u);
    ASSERT_EQ(written.GetHeight(), 128u);
    const CPicture& loaded = *dlg->m_session.Loaded();
    int mismatches = 0;
    // Moving the picture 50 left and 30 up brings later columns and rows into the frame: written
    // (0, 0) must be loaded (50, 30), and written (127, 127) must be loaded (177, 157), still
    // inside 300 x 200. Counting the mismatches gives one failure line in place of up to 16384.
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            if (TopDown(written, x, y) != TopDown(loaded, x + 50, y + 30)) ++mismatches;
    EXPECT_EQ(mismatches, 0);
}

TEST_F(ExportDialogTest, PngHoldsThePreviewsExactPixels) {
    auto dlg = StartWithPicture();
    dlg->ClickDlgButton(1114);  // 320 x 240
    Drag(*dlg, QPoint(340, 300), QPoint(290, 270));
    for (const char* name : {"wall.png", "WALL.PnG"}) {
        const std::string path = out.path + name;
        Export(*dlg, path, kPngFilter);
        ASSERT_TRUE(IsPng(path)) << name;
        CPicture written(path.c_str(), kFormatPng);
        ASSERT_TRUE(written.IsValid()) << name;
        // The 300 x 200 picture cannot cover 320 x 240 pixel for pixel, so the preview is the
        // reference here, not the loaded picture. PNG is lossless, which is why no tolerance is
        // needed.
        const CPicture& preview = *dlg->m_session.Preview();
        ASSERT_EQ(written.GetWidth(), 320u);
        ASSERT_EQ(written.GetHeight(), 240u);
        int mismatches = 0;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x)
                if (TopDown(written, x, y) != TopDown(preview, x, y)) ++mismatches;
        EXPECT_EQ(mismatches, 0) << name;
    }
    EXPECT_TRUE(shell.messages.empty());
}

TEST_F(ExportDialogTest, NameWithoutExtensionGetsTheChosenFiltersExtension) {
    auto dlg = StartWithPicture();
    // The folder must exist beforehand, or the export into it would fail for a reason unrelated to
    // the dot in its name.
    std::filesystem::create_directory(out.path + "my.shots");
    const struct {
        const char* chosen;
        QString filter;
        const char* written;
        uint32_t format;
    } cases[] = {
        {"wall", kJpgFilter, "wall.jpg", kFormatJpeg},
        {"other", kBmpFilter, "other.bmp", kFormatBmp},
        {"my.shots/phone", kBmpFilter, "my.shots/phone.bmp", kFormatBmp},  // a dot in the folder is no extension
        {"nofilter", QString(), "nofilter.jpg", kFormatJpeg},
        {"third", kPngFilter, "third.png", kFormatPng},
    };
    for (const auto& c : cases) {
        Export(*dlg, out.path + c.chosen, c.filter);
        const std::string path = out.path + c.written;
        ASSERT_TRUE(FileExists(path)) << c.written;
        // The extension is added before anything is written: choosing "wall" leaves wall.jpg and
        // no file called wall.
        EXPECT_FALSE(FileExists(out.path + c.chosen)) << c.chosen;
        EXPECT_EQ(IsJpeg(path), c.format == kFormatJpeg) << c.written;
        EXPECT_EQ(IsBmp(path), c.format == kFormatBmp) << c.written;
        EXPECT_EQ(IsPng(path), c.format == kFormatPng) << c.written;
    }
    EXPECT_TRUE(shell.messages.empty());
}

TEST_F(ExportDialogTest, OtherExtensionsAreRefusedWithAMessageAndWriteNothing) {
    auto dlg = StartWithPicture();
    // Near misses: "wall.jpe" and "wall.apng" would slip through a loose prefix or suffix match.
    // "wall." has a dot with nothing after it, and is refused instead of being completed from the
    // JPEG filter.
    for (const char* name : {"wall.gif", "wall.jpe", "wall.file", "wall.", "wall.apng"}) {
        shell.messages.clear();
        Export(*dlg, out.path + name);
        // Fatal, because the next lines index the first message.
        ASSERT_EQ(shell.messages.size(), 1u) << name;
        EXPECT_EQ(shell.messages[0].title, kTitle) << name;
        EXPECT_FALSE(shell.messages[0].text.isEmpty()) << name;
    }
    EXPECT_TRUE(std::filesystem::is_empty(out.path));
}

TEST_F(ExportDialogTest, FailingPathShowsTheReasonAndLeavesNoFile) {
    auto dlg = StartWithPicture();
    const std::string missing = out.path + "missing/";
    for (const char* name : {"wall.jpg", "wall.bmp"}) {
        shell.messages.clear();
        Export(*dlg, missing + name);
        ASSERT_EQ(shell.messages.size(), 1u) << name;
        EXPECT_EQ(shell.messages[0].title, kTitle);
        const QString text = shell.messages[0].text;
        // More than a bare "failed": the reason follows.
        const int colon = text.indexOf(QLatin1Char(':'));
        // indexOf gives -1 when there is no colon, and the mid() below would then take the whole
        // text for the reason. In "导出壁纸失败: 文件夹不存在" the colon is at 6, so the text from 7 on,
        // trimmed, is the reason.
        ASSERT_GE(colon, 0) << text.toStdString();
        EXPECT_FALSE(text.mid(colon + 1).trimmed().isEmpty()) << text.toStdString();
        // The export must not create the missing folder on its own.
        EXPECT_FALSE(FileExists(missing));
    }
    EXPECT_TRUE(std::filesystem::is_empty(out.path));
}

TEST_F(ExportDialogTest, CommonSystemErrorsAreExplainedInChinese) {
    // A full disk cannot be had in a test: a link to /dev/full is refused
    // before writing, as any output that is not a regular file is.
    auto dlg = StartWithPicture();
    // Both names end in .bmp, so they pass the extension check and fail only at the file system.
    // The second is 304 bytes long, above the usual limit of 255 for one file name.
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {out.path + "missing/wall.bmp", "文件夹不存在"},
        {out.path + std::string(300, 'n') + ".bmp", "文件名太长"},
    };
    for (const auto& c : cases) {
        shell.messages.clear();
        Export(*dlg, c.path, kBmpFilter);
        ASSERT_EQ(shell.messages.size(), 1u) << c.reason;
        EXPECT_EQ(shell.messages[0].text, QStringLiteral("导出壁纸失败: ") + QString::fromUtf8(c.reason));
    }
}

TEST_F(ExportDialogTest, FailedExportNeverDestroysAnExistingFile) {
    const std::string keepJpg = out.WriteText("keep.jpg", "precious bytes");
    const std::string keepGif = out.WriteText("keep.gif", "precious gif");

    // A gallery file that fails to decode loads nothing, and there is
    // nothing to export then.
    pictures.WriteText("broken.jpg", "this is not a JPEG");
    auto dlg = Start();
    OpenFolder(*dlg, pictures.path);
    ClickSlot(*dlg, 0);
    ASSERT_FALSE(dlg->m_session.IsLoaded());
    dlg->ClickDlgButton(1001);  // says so before asking for a name
    // One message from the click on the undecodable picture and one from the export button. The
    // list is not cleared in this test, so the refused extension below makes it three.
    ASSERT_EQ(shell.messages.size(), 2u);
    EXPECT_EQ(shell.messages[1].title, kTitle);
    EXPECT_EQ(ReadAll(keepJpg), "precious bytes");

    // A refused extension leaves the file alone too.
    pictures.WritePicture("photo.bmp", 300, 200, kFormatBmp);
    // Opened again so that the strip takes in photo.bmp, written after the folder was first
    // listed.
    OpenFolder(*dlg, pictures.path);
    ClickSlot(*dlg, 1);  // after broken.jpg in name order
    ASSERT_TRUE(dlg->m_session.IsLoaded());
    EXPECT_EQ(ReadAll(keepJpg), "precious bytes");
    Export(*dlg, keepGif);
    EXPECT_EQ(shell.messages.size(), 3u);
    EXPECT_EQ(ReadAll(keepGif), "precious gif");
}

TEST_F(ExportDialogTest, SuccessfulExportReplacesAnExistingFile) {
    auto dlg = StartWithPicture();
    const std::string path = out.WriteText("replace.bmp", "old");
    Export(*dlg, path, kBmpFilter);
    // The old content does not begin with "BM", so the signature alone shows that it was replaced.
    EXPECT_TRUE(IsBmp(path));
    EXPECT_TRUE(shell.messages.empty());
}

TEST_F(ExportDialogTest, PseudoColourPictureIsWrittenAsATrueColourJpeg) {
    // A smooth picture, so that the JPEG's losses stay small.
    CPicture smooth;
    smooth.Create(300, 200, 24);
    // Red runs from 0 at x = 0 to 255 at x = 299, and green likewise down the rows. Neighbouring
    // pixels differ by at most one level in a channel, which JPEG compresses with little error.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) smooth.SetPixelColor(x, y, MakeColor(x * 255 / 299, y * 255 / 199, 90));
    ASSERT_TRUE(smooth.Save((pictures.path + "smooth.bmp").c_str(), kFormatBmp));
    auto dlg = Start();
    OpenFolder(*dlg, pictures.path);
    ClickSlot(*dlg, 0);
    dlg->ClickDlgButton(1206);  // "伪彩"
    const CPicture* current = dlg->m_session.Current();
    // These two checks secure the premise: 8-bit pixels that index a coloured palette. JPEG has no
    // palette, so the export has to look the colours up.
    ASSERT_EQ(current->GetBpp(), 8u);
    ASSERT_FALSE(current->IsGrayScale());

    const std::string jpg = out.path + "pseudo.jpg";
    const std::string bmp = out.path + "pseudo.bmp";
    Export(*dlg, jpg);
    Export(*dlg, bmp);
    EXPECT_TRUE(shell.messages.empty());
    ASSERT_TRUE(IsJpeg(jpg));
    CPicture fromJpg(jpg.c_str(), kFormatJpeg);
    CPicture fromBmp(bmp.c_str(), kFormatBmp);
    ASSERT_TRUE(fromJpg.IsValid());
    ASSERT_TRUE(fromBmp.IsValid());
    EXPECT_EQ(fromJpg.GetBpp(), 24u);
    EXPECT_EQ(fromBmp.GetBpp(), 8u);  // the BMP keeps the palette
    ASSERT_EQ(fromJpg.GetWidth(), 128u);
    ASSERT_EQ(fromJpg.GetHeight(), 128u);

    // The same pixels, up to the JPEG's losses, and in colour.
    long total = 0;
    bool coloured = false;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const PixelColor a = fromJpg.GetPixelColor(x, y, false);
            const PixelColor b = fromBmp.GetPixelColor(x, y, false);
            // Both files are read at the same coordinates, and the lossless BMP serves as the
            // reference for the JPEG.
            total += std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue);
            // One pixel with unequal channels is enough. A JPEG written in grey would decode to
            // equal channels throughout and leave this false.
            coloured = coloured || a.red != a.green || a.green != a.blue;
        }
    // The mean error per channel: 128 x 128 x 3 is 49152 samples, so the sum has to stay below
    // 294912.
    EXPECT_LT(total / (128.0 * 128.0 * 3.0), 6.0);
    EXPECT_TRUE(coloured);
}

}  // namespace
