// SPDX-License-Identifier: MIT
// Every caption whole, in both languages, on a display scaled to 200 %
// (support/CaptionsFit.h): the fonts are laid out at twice the pixels.
#include <QByteArray>
#include <QtGlobal>

namespace {

// Read before the test program's application is made.
const bool kScaled = qputenv("QT_SCALE_FACTOR", "2");

}  // namespace

#include "support/CaptionsFit.h"

using CaptionsFitScaled = editortest::EditorDialogTest;

TEST_F(CaptionsFitScaled, RunsOnADisplayScaledTo200Percent) {
    ASSERT_TRUE(kScaled);
    CAboutDlg about;
    ASSERT_TRUE(about.Create());
    about.show();
    EXPECT_EQ(about.devicePixelRatioF(), 2.0);
}
