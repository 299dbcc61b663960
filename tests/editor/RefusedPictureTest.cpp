// SPDX-License-Identifier: MIT
// A picture that is read but cannot be fitted under the frame says so in a
// message box rather than leaving an empty frame without a word.
#include <gtest/gtest.h>

#include "editor/support/EditorDriver.h"

namespace {

using namespace editortest;

TEST_F(EditorDialogTest, ATooThinPictureIsRefusedInSoManyWords) {
    ScratchFolder pictures;
    CPicture sliver;
    ASSERT_NE(sliver.Create(65535, 1, 24, 0), nullptr);
    ASSERT_TRUE(sliver.Save((pictures.path + "sliver.bmp").c_str(), kFormatBmp));
    auto dlg = Start();
    OpenFolder(*dlg, pictures.path);
    ClickSlot(*dlg, 0);
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0].text, QString::fromUtf8(EditingSession::kTooThinMessage));
}

}  // namespace
