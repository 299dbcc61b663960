// SPDX-License-Identifier: MIT
// A message kept as its pattern and values reads, untranslated, exactly as
// the text the session composed before (the command line prints it).
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "session/EditingSession.h"
#include "session/SystemErrorText.h"
#include "session/UiMessage.h"

TEST(UiMessage, ValuesGoIntoThePatternOnceEachAndNestedMessagesReadWhole) {
    struct Case {
        UiMessage message;
        std::string text;
    };
    const Case cases[] = {
        {UiMessage(), ""},
        {UiMessage::Plain("plain %1 stays"), "plain %1 stays"},
        {UiMessage::Pattern("找不到“%1”。", {UiMessage::Plain("a.jpg")}), "找不到“a.jpg”。"},
        // A value holding %2 is not read as a place for the second value.
        {UiMessage::Pattern("%1 / %2", {UiMessage::Plain("50%2"), UiMessage::Plain("b")}), "50%2 / b"},
        // Places without a value, and a lone %, stay as written.
        {UiMessage::Pattern("100% %1 %3", {UiMessage::Plain("x")}), "100% x %3"},
        {UiMessage::Pattern("导出壁纸失败: %1", {SystemErrorText(EROFS)}), "导出壁纸失败: 这个位置是只读的"},
        {UiMessage::Pattern("导出壁纸失败: %1", {SystemErrorText(EBADF)}),
         std::string("导出壁纸失败: ") + std::strerror(EBADF)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.message.Text(), c.text);
}

// Opening a path the session cannot open names it in the message, as before.
TEST(UiMessage, OpenPathSaysWhichPathItCouldNotOpen) {
    EditingSession session;
    const UiMessage missing = session.OpenPath("/nonexistent/照片 %1.jpg");
    ASSERT_TRUE(missing.translatable);
    EXPECT_EQ(missing.text, "找不到“%1”。");
    EXPECT_EQ(missing.Text(), "找不到“/nonexistent/照片 %1.jpg”。");
}
