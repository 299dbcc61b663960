// SPDX-License-Identifier: MIT
// The editor on a display scaled to 200 %: the same layout at twice the
// screen pixels, the frame's preview as the exported pixels enlarged to
// sharp 2 x 2 blocks where the frame is the screen's own size, the
// wallpaper at the display's own pixels where it is larger, and text drawn
// at the screen's resolution.
#include <QImage>
#include <QPixmap>
#include <random>

#include "support/EditorDriver.h"

using namespace editortest;

namespace {

// Read before the test program's application is made.
const bool kScaled = qputenv("QT_SCALE_FACTOR", "2");

// Whether every 2 x 2 block of `area` (screen pixels) is one colour.
bool AllBlocksSolid(const QImage& image, const QRect& area) {
    for (int y = area.top(); y + 1 <= area.bottom(); y += 2)
        for (int x = area.left(); x + 1 <= area.right(); x += 2) {
            const QRgb c = image.pixel(x, y);
            if (image.pixel(x + 1, y) != c || image.pixel(x, y + 1) != c || image.pixel(x + 1, y + 1) != c)
                return false;
        }
    return true;
}

using ScaledWindowTest = EditorDialogTest;

TEST_F(ScaledWindowTest, TheWindowKeepsItsLayoutAtTwiceTheScreenPixels) {
    ASSERT_TRUE(kScaled);
    auto dlg = Start();
    dlg->show();
    EXPECT_EQ(dlg->devicePixelRatioF(), 2.0);
    EXPECT_EQ(dlg->size(), QSize(742, 545));
    EXPECT_EQ(dlg->GetDlgItemRect(1055), Rect(170, 132, 523, 483));
    const QImage window = dlg->grab().toImage();
    EXPECT_EQ(window.size(), QSize(1484, 1090));
    EXPECT_EQ(dlg->ClientWidget()->grab().toImage().size(), QSize(1464, 1024));
}

TEST_F(ScaledWindowTest, ThePreviewShowsEachExportedPixelAsATwoByTwoBlock) {
    ScratchFolder pictures;
    pictures.WritePicture("photo.bmp", 300, 200, kFormatBmp);
    auto dlg = Start();
    dlg->show();
    OpenFolder(*dlg, pictures.path);
    ClickSlot(*dlg, 0);
    dlg->ClickDlgButton(1108);  // 176 x 208: drawn at its own size
    ASSERT_TRUE(dlg->m_session.IsLoaded());

    const QImage client = dlg->ClientWidget()->grab().toImage();
    ASSERT_EQ(client.size(), QSize(1464, 1024));
    const CPicture* preview = dlg->m_session.Preview();
    ASSERT_NE(preview, nullptr);
    const Rect frame = dlg->m_session.Frame();
    ASSERT_EQ(frame.Width(), 176);
    ASSERT_EQ(static_cast<int>(preview->GetWidth()), frame.Width());
    int mismatches = 0;
    for (int y = 0; y < frame.Height(); ++y)
        for (int x = 0; x < frame.Width(); ++x) {
            const PixelColor c = TopDown(*preview, x, y);
            const QRgb want = qRgb(c.red, c.green, c.blue);
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 2; ++i)
                    mismatches += client.pixel(2 * (frame.left + x) + i, 2 * (frame.top + y) + j) != want;
        }
    EXPECT_EQ(mismatches, 0);
}

TEST_F(ScaledWindowTest, AtThePhotosDetailTheFrameShowsTheDisplaysOwnPixels) {
    // Noise, so that a frame drawn at half the display's pixels and doubled
    // shows as 2 x 2 blocks.
    ScratchFolder pictures;
    CPicture noise;
    noise.Create(2000, 1500, 24, 0);
    std::mt19937 random(5);
    for (uint32_t y = 0; y < 1500; ++y)
        for (uint32_t x = 0; x < 2000 * 3; ++x) noise.GetRow(y)[x] = static_cast<uint8_t>(random());
    pictures.Save(noise, "noise.bmp", kFormatBmp);
    auto dlg = Start();
    dlg->show();
    dlg->m_session.ApplyScreenSize(1080, 2400);
    ASSERT_TRUE(dlg->m_session.AtPhotoDetail());
    OpenFolder(*dlg, pictures.path);
    ClickSlot(*dlg, 0);
    ASSERT_TRUE(dlg->m_session.IsLoaded());

    const QImage client = dlg->ClientWidget()->grab().toImage();
    const Rect frame = dlg->m_session.Frame();
    const QRect device(2 * frame.left, 2 * frame.top, 2 * frame.Width(), 2 * frame.Height());
    EXPECT_FALSE(AllBlocksSolid(client, device));
    // The frame's screen pixels are the view composed at twice the frame's
    // size, one to one.
    const CPicture* view = dlg->m_session.ComposeFrameView(2.0);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(static_cast<int>(view->GetWidth()), device.width());
    ASSERT_EQ(static_cast<int>(view->GetHeight()), device.height());
    int mismatches = 0;
    for (int y = 0; y < device.height(); ++y)
        for (int x = 0; x < device.width(); ++x) {
            const PixelColor c = TopDown(*view, x, y);
            mismatches += client.pixel(device.left() + x, device.top() + y) != qRgb(c.red, c.green, c.blue);
        }
    EXPECT_EQ(mismatches, 0);
}

TEST_F(ScaledWindowTest, TextIsDrawnAtTheScreensResolution) {
    auto dlg = Start();
    dlg->show();
    dlg->m_cbBorder->setCurrentIndex(2);
    // Enlarged text would be solid 2 x 2 blocks; glyph edges at the
    // screen's resolution are not.
    const QImage combo = dlg->m_cbBorder->grab().toImage();
    ASSERT_EQ(combo.size(), dlg->m_cbBorder->size() * 2);
    EXPECT_FALSE(AllBlocksSolid(combo, combo.rect().adjusted(2, 2, -2 * combo.height(), -2)));
    const QImage window = dlg->grab().toImage();
    EXPECT_FALSE(AllBlocksSolid(window, QRect(0, 0, 400, 56)));  // the caption's icon and title
}

}  // namespace
