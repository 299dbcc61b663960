// SPDX-License-Identifier: MIT
// The text dialog on a display scaled to 200 %: the same layout at twice the
// screen pixels, the preview still clear of the group box's caption.
#include "text/support/TextDialogDriver.h"

namespace {

// Read before the test program's application is made.
const bool kScaled = qputenv("QT_SCALE_FACTOR", "2");

TEST_F(TextDialogTest, CaptionLeavesThePreviewUncoveredAtTwiceTheScreenPixels) {
    ASSERT_TRUE(kScaled);
    CDlgText& t = Open(233, 311, PixelColor{255, 0, 0, 0});  // the 240 x 320 frame, blue
    t.SetDlgItemText(1032, QString());
    EXPECT_EQ(t.devicePixelRatioF(), 2.0);
    const QImage shown = PreviewPixels();
    EXPECT_EQ(shown.size(), QSize(466, 622));
    EXPECT_EQ(PixelsOtherThan(shown, QColor(0, 0, 255)), 0);
}

}  // namespace
