// SPDX-License-Identifier: MIT
// A file or folder handed to the editor (the program's argument, or dropped
// on the window): a picture opens its folder at the page holding it and loads
// as a click on its thumbnail does; a folder opens as the picker opens it; a
// path that cannot be opened is named in a message and changes nothing.
#include <QDialog>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <string>

#include "editor/EditorCommands.h"

#include "gallery/FolderScan.h"
#include "image/support/PhoneFormatFixtures.h"
#include "platform/FileNameCollator.h"
#include "support/EditorDriver.h"

using namespace editortest;

namespace {

const QString kTitle = QStringLiteral("霓影手机壁纸编辑器");
const QString kReplaceQuestion = QStringLiteral("当前图像已修改且尚未导出，确定要打开另一张图片吗？");

class OpenWithTest : public EditorDialogTest {
protected:
    // Fifteen pictures, three pages; each one a width of its own so that the
    // fitted picture shows which file was read.
    void WriteFifteen() {
        for (int i = 0; i < 15; ++i) pictures.WritePicture("p" + std::to_string(i) + ".bmp", 40 + i, 30, kFormatBmp);
    }
    // The file the strip lists at `index`, in the folder's own order.
    std::string Listed(size_t index) {
        const std::vector<std::string> listed = ScanFolder(pictures.path, FileManagerNameOrder());
        EXPECT_GT(listed.size(), index);
        return index < listed.size() ? listed[index] : std::string();
    }

    ScratchFolder pictures;
};

TEST_F(OpenWithTest, APictureOnThePageThreeOpensThereAsAClickOnItWould) {
    WriteFifteen();
    const std::string file = Listed(13);  // page 3, second slot

    auto opened = Start();
    opened->OpenPath(QString::fromStdString(file));
    opened->m_session.WaitForThumbnails();
    EXPECT_TRUE(shell.messages.empty());
    EXPECT_EQ(opened->m_session.Folder(), pictures.path);
    EXPECT_EQ(opened->m_session.Page(), 2);
    EXPECT_EQ(opened->m_session.HotThumb(), 1);
    EXPECT_TRUE(Enabled(*opened, 1005));
    EXPECT_FALSE(Enabled(*opened, 1009));
    ASSERT_TRUE(opened->m_session.IsLoaded());
    ASSERT_NE(opened->m_session.Loaded(), nullptr);

    // The same picture reached by hand: the folder picker, two pages on, a
    // click on the second thumbnail.
    auto clicked = Start();
    OpenFolder(*clicked, pictures.path);
    TurnPage(*clicked, 1009);
    TurnPage(*clicked, 1009);
    ClickSlot(*clicked, 1);
    ASSERT_NE(clicked->m_session.Loaded(), nullptr);

    const EditingSession& a = opened->m_session;
    const EditingSession& b = clicked->m_session;
    EXPECT_EQ(a.Loaded()->GetWidth(), b.Loaded()->GetWidth());
    EXPECT_EQ(a.Loaded()->GetHeight(), b.Loaded()->GetHeight());
    EXPECT_EQ(a.PathList()[13], file);
    EXPECT_EQ(a.PictureRect(), b.PictureRect());
    EXPECT_EQ(a.Zoom(), b.Zoom());
    EXPECT_EQ(a.PathList(), b.PathList());
    for (int slot = 0; slot < EditingSession::kThumbCount; ++slot)
        EXPECT_EQ(a.Thumb(slot) != nullptr, b.Thumb(slot) != nullptr) << slot;
    EXPECT_EQ(opened->GetDlgItemText(1013), QStringLiteral("100"));
}

TEST_F(OpenWithTest, AFolderOpensAsThePickerOpensIt) {
    WriteFifteen();
    std::string folder = pictures.path;
    folder.pop_back();  // as a file manager names it, without the final "/"

    auto dlg = Start();
    dlg->OpenPath(QString::fromStdString(folder));
    EXPECT_TRUE(shell.messages.empty());
    EXPECT_EQ(dlg->m_session.Folder(), pictures.path);
    EXPECT_EQ(dlg->m_session.Page(), 0);
    EXPECT_EQ(dlg->m_session.PathList().size(), 15u);
    EXPECT_FALSE(dlg->m_session.IsLoaded());
    EXPECT_TRUE(Enabled(*dlg, 1009));
    // Closing remembers it, as it remembers a picked folder.
    dlg->SendCloseMessage();
    EXPECT_EQ(shell.settings.value(QStringLiteral("ParaInfo/InitDir")), QString::fromStdString(pictures.path));
}

TEST_F(OpenWithTest, WhatCannotBeOpenedIsNamedAndChangesNothing) {
    ScratchFolder before;
    before.WritePicture("kept.bmp", 20, 10, kFormatBmp);
    const std::string notes = pictures.WriteText("notes.txt", "not a picture");
    const std::string broken = pictures.WriteText("broken.jpg", "not a JPEG either");
    const struct {
        std::string path;
        bool folderChanges;
    } cases[] = {
        {pictures.path + "missing.jpg", false},
        {"/nonexistent-vexlor-folder/", false},
        {notes, false},
        {"", false},
        // Listed by its name, so the strip opens; the picture itself fails.
        {broken, true},
    };
    for (const auto& c : cases) {
        shell.messages.clear();
        auto dlg = Start();
        OpenFolder(*dlg, before.path);
        dlg->OpenPath(QString::fromStdString(c.path));
        ASSERT_EQ(shell.messages.size(), 1u) << c.path;
        EXPECT_EQ(shell.messages[0].title, kTitle);
        // The whole path, or for a picture that fails to decode its file name.
        const QString path = QString::fromStdString(c.path);
        EXPECT_TRUE(shell.messages[0].text.contains(path) ||
                    (c.folderChanges && shell.messages[0].text.contains(path.section(QLatin1Char('/'), -1))))
            << shell.messages[0].text.toStdString();
        EXPECT_EQ(dlg->m_session.Folder(), c.folderChanges ? pictures.path : before.path) << c.path;
        if (!c.folderChanges) {
            EXPECT_FALSE(dlg->m_session.IsLoaded()) << c.path;
            EXPECT_EQ(dlg->m_session.PathList().size(), 1u) << c.path;
        }
    }
}

TEST_F(OpenWithTest, AFileOrFolderDroppedOnTheWindowOpensTheSameWay) {
    WriteFifteen();
    const std::string file = Listed(7);
    auto dlg = Start();
    EXPECT_TRUE(dlg->acceptDrops());
    Drop(*dlg, {QUrl::fromLocalFile(QString::fromStdString(file)), QUrl(QStringLiteral("https://example.org/"))});
    EXPECT_TRUE(shell.messages.empty());
    EXPECT_EQ(dlg->m_session.Page(), 1);
    EXPECT_EQ(dlg->m_session.HotThumb(), 1);
    EXPECT_TRUE(dlg->m_session.IsLoaded());

    ScratchFolder other;
    other.WritePicture("one.bmp", 20, 10, kFormatBmp);
    Drop(*dlg, {QUrl::fromLocalFile(QString::fromStdString(other.path))});
    EXPECT_EQ(dlg->m_session.Folder(), other.path);
    EXPECT_EQ(dlg->m_session.Page(), 0);

    // A web address is no file: nothing happens.
    Drop(*dlg, {QUrl(QStringLiteral("https://example.org/wall.jpg"))});
    EXPECT_EQ(dlg->m_session.Folder(), other.path);
    EXPECT_TRUE(shell.messages.empty());
}

// Photos as phones and the web save them open, and drop, as JPEGs do.
TEST_F(OpenWithTest, HeicAndWebpPhotosOpenAndDropLikeAnyOther) {
    CPicture photo;
    MakePatternPicture(photo, 64, 48, 24);
    const std::string heic = pictures.WriteBytes("IMG_0001.HEIC", fixtures::EncodeHeic(photo));
    const std::string webp = pictures.WriteBytes("saved.webp", fixtures::EncodeWebp(photo));
    auto dlg = Start();
    dlg->OpenPath(QString::fromStdString(heic));
    dlg->m_session.WaitForThumbnails();
    EXPECT_TRUE(shell.messages.empty());
    ASSERT_TRUE(dlg->m_session.IsLoaded());
    EXPECT_EQ(dlg->m_session.PathList().size(), 2u);
    Drop(*dlg, {QUrl::fromLocalFile(QString::fromStdString(webp))});
    EXPECT_TRUE(shell.messages.empty());
    EXPECT_TRUE(dlg->m_session.IsLoaded());
    EXPECT_EQ(dlg->m_session.HotThumb(), 1);
}

// ---- a file handed over by a later start of the program -------------------------

TEST_F(OpenWithTest, AFileHandedByALaterStartOpensAsADropOfItWould) {
    WriteFifteen();
    const std::string first = Listed(0);
    const std::string handed = Listed(7);
    const struct {
        bool edited;
        bool letGo;  // the answer to the question about the edits
    } cases[] = {{false, false}, {true, true}, {true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "edited " << c.edited << ", let go " << c.letGo);
        // The same window twice: the file dropped on one, handed to the other.
        std::string loaded[2];
        for (const bool dropped : {true, false}) {
            shell.questions.clear();
            shell.ClearAnswers();
            auto dlg = Start();
            dlg->OpenPath(QString::fromStdString(first));
            dlg->m_session.WaitForThumbnails();
            if (c.edited) dlg->ClickDlgButton(EffectButtonId(*FindEffectByCaption("反片")));
            shell.QueueAnswer(c.letGo);
            if (dropped)
                Drop(*dlg, {QUrl::fromLocalFile(QString::fromStdString(handed))});
            else
                dlg->OpenHanded({QString::fromStdString(handed)});
            dlg->m_session.WaitForThumbnails();
            ASSERT_EQ(shell.questions.size(), c.edited ? 1u : 0u);
            if (c.edited) {
                EXPECT_EQ(shell.questions[0].text, kReplaceQuestion);
            }
            EXPECT_TRUE(shell.messages.empty());
            loaded[dropped] = dlg->m_session.LoadedPath();
            EXPECT_EQ(dlg->m_session.IsModified(), c.edited && !c.letGo);
        }
        EXPECT_EQ(loaded[false], loaded[true]);
        EXPECT_EQ(loaded[false], !c.edited || c.letGo ? handed : first);
    }
}

TEST_F(OpenWithTest, AHandedFileWaitsForADialogOverTheWindowToClose) {
    WriteFifteen();
    const QString handed = QString::fromStdString(Listed(3));
    auto dlg = Start();
    dlg->showMinimized();
    {
        QDialog over(dlg.get());
        over.setModal(true);
        over.show();
        dlg->OpenHanded({handed});
        // Only asked to come forward: the file handed before still waits.
        dlg->OpenHanded({});
        QApplication::processEvents();
        EXPECT_FALSE(dlg->m_session.IsLoaded()) << "opened under a dialog";
        EXPECT_FALSE(dlg->isMinimized());
        over.hide();
    }
    QApplication::processEvents();
    dlg->m_session.WaitForThumbnails();
    ASSERT_TRUE(dlg->m_session.IsLoaded());
    EXPECT_EQ(dlg->m_session.LoadedPath(), handed.toStdString());
    EXPECT_EQ(dlg->m_session.HotThumb(), 3);

    // Asked only to come forward, with no dialog over it: nothing opens.
    dlg->showMinimized();
    dlg->OpenHanded({});
    EXPECT_FALSE(dlg->isMinimized());
    EXPECT_EQ(dlg->m_session.LoadedPath(), handed.toStdString());
    EXPECT_TRUE(shell.questions.empty());
}

}  // namespace
