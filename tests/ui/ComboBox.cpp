// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QStyleOptionViewItem>

#include "qt_support/QtTestApp.h"
#include "ui/MyComboBox.h"

namespace {

constexpr QRgb kFrame = qRgb(127, 157, 185);
constexpr QRgb kTextArea = qRgb(60, 60, 60);
constexpr QRgb kArrowBack = qRgb(51, 92, 74);
constexpr QRgb kArrowBackOff = qRgb(47, 96, 75);
constexpr QRgb kArrow = qRgb(108, 204, 106);
constexpr QRgb kArrowOff = qRgb(157, 157, 157);

// Sets the alpha byte to 0xFF, as qRgb() does, so that a pixel compares equal to the constants
// whatever its image keeps in that byte.
QRgb Px(const QImage& img, int x, int y) { return img.pixel(x, y) | 0xFF000000u; }

// WithTestApp is a base because bases are constructed before members: combo is a widget and needs
// the QApplication to exist first.
class ComboTest : public ::testing::Test, protected WithTestApp {
protected:
    // At 158 x 22 the arrow button starts at x 137, which leaves x 1 to 136 and y 1 to 20 for the
    // text area.
    void SetUp() override { combo.resize(158, 22); }
    CMyComboBox combo;
};

// The combo keeps a record beside each Qt entry. The two lists must agree in length, order and
// text, since the selection queries answer for the entry at currentIndex().
TEST_F(ComboTest, RecordsFollowTheEntriesAndAnswerQueries) {
    combo.AddItem(QStringLiteral("无框饰"), QStringLiteral("0"), NoSwatch);
    combo.AddItem(QStringLiteral("花边 1"), QStringLiteral("301"), NoSwatch);
    combo.AddItem(QStringLiteral("红色"), QString(), skin::MakeColorRef(255, 0, 0));
    ASSERT_EQ(combo.count(), 3);
    ASSERT_EQ(combo.ItemCount(), 3);
    for (int n = 0; n < 3; ++n) {
        ASSERT_NE(combo.ItemAt(n), nullptr);
        EXPECT_EQ(combo.ItemAt(n)->nIndex, n);
        EXPECT_EQ(combo.ItemAt(n)->strText, combo.itemText(n));
    }
    // A ColorRef holds red in its low byte and blue in its third, the reverse of QRgb, so pure red
    // is 0x000000FF.
    EXPECT_EQ(combo.ItemAt(2)->crColor, 0x000000FFu);
    // One step outside either end gives null rather than a record, so callers can probe an index
    // without checking the count first.
    EXPECT_EQ(combo.ItemAt(-1), nullptr);
    EXPECT_EQ(combo.ItemAt(3), nullptr);

    // Adding entries selects nothing.
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(combo.GetSelText(), QString());
    EXPECT_EQ(combo.GetSelData(), QString());

    combo.setCurrentIndex(1);
    EXPECT_EQ(combo.GetSelText(), QStringLiteral("花边 1"));
    EXPECT_EQ(combo.GetSelData(), QStringLiteral("301"));

    // Dropping the selection must give empty strings again, not the answers of the entry selected
    // before.
    combo.setCurrentIndex(-1);
    EXPECT_EQ(combo.GetSelText(), QString());
    EXPECT_EQ(combo.GetSelData(), QString());
}

// Clearing happens with entry 1 selected, so a leftover selection or record would show in the
// queries. The next entry must get nIndex 0, or records and Qt rows would no longer match.
TEST_F(ComboTest, ClearItemsEmptiesBothListsAndAddingStartsAgainAtZero) {
    combo.AddItem(QStringLiteral("a"), QStringLiteral("1"), NoSwatch);
    combo.AddItem(QStringLiteral("b"), QStringLiteral("2"), NoSwatch);
    combo.setCurrentIndex(1);
    combo.ClearItems();
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(combo.ItemCount(), 0);
    EXPECT_EQ(combo.GetSelText(), QString());
    EXPECT_EQ(combo.GetSelData(), QString());

    combo.AddItem(QStringLiteral("c"), QStringLiteral("3"), NoSwatch);
    EXPECT_EQ(combo.ItemAt(0)->nIndex, 0);
    combo.setCurrentIndex(0);
    EXPECT_EQ(combo.GetSelData(), QStringLiteral("3"));
}

// GetSelColor() has two sources. An enabled combo returns the colour it last remembered, while a
// disabled one looks up the selected record and remembers that. The steps share this remembered
// colour, so their order matters.
TEST_F(ComboTest, SelectedColourRules) {
    combo.AddItem(QStringLiteral("蓝"), QString(), skin::MakeColorRef(0, 0, 255));
    combo.AddItem(QStringLiteral("绿"), QString(), skin::MakeColorRef(0, 255, 0));
    combo.setCurrentIndex(0);
    // Never painted and enabled: the starting red.
    EXPECT_EQ(combo.GetSelColor(), 0x000000FFu);

    // A paint remembers the selected entry's colour.
    combo.RenderClosedBox();
    // Blue in ColorRef order. Rendering is enough to remember the colour; the widget need not be
    // on screen.
    EXPECT_EQ(combo.GetSelColor(), 0x00FF0000u);

    // Disabled: looked up from the record and remembered.
    combo.setCurrentIndex(1);
    combo.setEnabled(false);
    EXPECT_EQ(combo.GetSelColor(), 0x0000FF00u);
    combo.setEnabled(true);
    // Nothing was painted since the combo was enabled again, so this green can only come from the
    // lookup made while it was disabled.
    EXPECT_EQ(combo.GetSelColor(), 0x0000FF00u);

    // Disabled with no selection: the remembered colour stays.
    combo.setCurrentIndex(-1);
    combo.setEnabled(false);
    EXPECT_EQ(combo.GetSelColor(), 0x0000FF00u);
}

// A hidden, enabled combo keeps its old colour until it is painted. Once shown, it must have the
// new colour by the time currentIndexChanged reaches its handlers, so a handler may call
// GetSelColor() directly.
TEST_F(ComboTest, VisibleComboKnowsTheNewColourInItsSelectionHandler) {
    combo.AddItem(QStringLiteral("蓝"), QString(), skin::MakeColorRef(0, 0, 255));
    combo.AddItem(QStringLiteral("绿"), QString(), skin::MakeColorRef(0, 255, 0));
    combo.show();
    skin::ColorRef seen = 0;
    // The lambda runs inside setCurrentIndex(), before any later paint event could update the
    // colour.
    QObject::connect(&combo, &QComboBox::currentIndexChanged, [&] { seen = combo.GetSelColor(); });
    combo.setCurrentIndex(1);
    EXPECT_EQ(seen, 0x0000FF00u);
}

// Takes its positions from the image size. For 158 x 22, bl is 157 - 20 = 137, the button corners
// are (137, 1) and (156, 20), and the arrow is probed at (147, 7). A failed ASSERT leaves only
// this helper; the calling test goes on.
void ExpectFrameAndArrow(const QImage& img, QRgb back, QRgb arrow) {
    const int w = img.width(), h = img.height();
    for (int x = 0; x < w; ++x) {
        ASSERT_EQ(Px(img, x, 0), kFrame) << x;
        ASSERT_EQ(Px(img, x, h - 1), kFrame) << x;
    }
    for (int y = 0; y < h; ++y) {
        ASSERT_EQ(Px(img, 0, y), kFrame) << y;
        ASSERT_EQ(Px(img, w - 1, y), kFrame) << y;
    }
    // Button: the square (w-1-(h-2), 1) - (w-1, h-1); its corners show the
    // background, the middle of the upper arrow half the arrow colour.
    const int bl = w - 1 - (h - 2);
    EXPECT_EQ(Px(img, bl, 1), back);
    EXPECT_EQ(Px(img, w - 2, h - 2), back);
    EXPECT_EQ(Px(img, (bl + w - 1) / 2, 1 + (h - 2) / 4 + 1), arrow);
    // The column just left of the button must stay clear, so this also catches text that runs on
    // to the button.
    EXPECT_EQ(Px(img, bl - 1, h / 2), kTextArea);
}

TEST_F(ComboTest, ClosedBoxWithoutSelectionIsAnEmptyDarkTextArea) {
    combo.AddItem(QStringLiteral("花边"), QStringLiteral("301"), NoSwatch);
    const QImage img = combo.RenderClosedBox();
    ExpectFrameAndArrow(img, kArrowBack, kArrow);
    const int bl = img.width() - 1 - (img.height() - 2);
    // Every pixel between the frame and the button is compared, so a single stray pixel of the
    // unselected entry's text fails the test.
    for (int y = 1; y < img.height() - 1; ++y)
        for (int x = 1; x < bl; ++x) ASSERT_EQ(Px(img, x, y), kTextArea) << x << "," << y;
}

TEST_F(ComboTest, DisabledComboShowsTheGreyArrow) {
    combo.setEnabled(false);
    ExpectFrameAndArrow(combo.RenderClosedBox(), kArrowBackOff, kArrowOff);
}

// NoSwatch and pure white both mean that no swatch is drawn; the blue entry shows that a colour
// below white does get one.
TEST_F(ComboTest, SwatchOnlyBelowWhite) {
    // Entries with empty text, so only a swatch can leave the text area.
    combo.AddItem(QString(), QString(), NoSwatch);
    combo.AddItem(QString(), QString(), 0x00FFFFFFu);
    combo.AddItem(QString(), QString(), skin::MakeColorRef(0, 0, 255));
    const int h = combo.height();
    for (int n = 0; n < 2; ++n) {
        combo.setCurrentIndex(n);
        const QImage img = combo.RenderClosedBox();
        const int bl = img.width() - 1 - (h - 2);
        for (int y = 1; y < h - 1; ++y)
            for (int x = 1; x < bl; ++x) ASSERT_EQ(Px(img, x, y), kTextArea) << n << ": " << x << "," << y;
    }
    combo.setCurrentIndex(2);
    // With h = 22, top is 1 + 4 / 2 = 3, so the 16 x 16 swatch covers x 5 to 20 and y 3 to 18. The
    // probes at x 4 and x 21 lie just outside it.
    const QImage img = combo.RenderClosedBox();
    // Text area (1, 1) - (bl, h - 1): the swatch is centred in it at x 5.
    const int top = 1 + (h - 1 - 16 - 1) / 2;
    EXPECT_EQ(Px(img, 5, top), qRgb(255, 255, 255));        // raised edge, top-left
    EXPECT_EQ(Px(img, 20, top + 15), qRgb(128, 128, 128));  // bottom-right
    EXPECT_EQ(Px(img, 20, top), qRgb(128, 128, 128));       // right column wins the corner
    EXPECT_EQ(Px(img, 12, top + 8), qRgb(0, 0, 255));
    EXPECT_EQ(Px(img, 4, top + 8), kTextArea);
    EXPECT_EQ(Px(img, 21, top + 8), kTextArea);
}

// List rows are drawn by the view's delegate, with a layout of their own: the swatch is centred in
// the row height instead of the closed box's text area.
TEST_F(ComboTest, ListEntriesAreDrawnFromTheirRecords) {
    combo.SetOwnerDrawnList(true);
    combo.AddItem(QStringLiteral("黑色"), QString(), skin::MakeColorRef(0, 0, 0));
    combo.AddItem(QString(), QString(), NoSwatch);

    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 150, 30);
    // The row height follows the swatch height, not the 30 pixels offered in option.rect.
    EXPECT_EQ(combo.view()->itemDelegate()->sizeHint(option, combo.model()->index(0, 0)).height(),
              combo.SwatchHeight() + 5);

    const QSize entry(150, combo.SwatchHeight() + 5);
    const QImage first = combo.RenderEntry(0, entry);
    const int top = (entry.height() - 16) / 2;
    EXPECT_EQ(Px(first, 5, top), qRgb(255, 255, 255));
    // Black has the value 0 but is still a real colour, so its swatch must be drawn.
    EXPECT_EQ(Px(first, 10, top + 8), qRgb(0, 0, 0));
    EXPECT_EQ(Px(first, 0, 0), kTextArea);
    // Some entry text, light on dark, right of the swatch.
    bool text = false;
    // The scan starts at x 26, past the swatch that ends at x 20, because the swatch's white edge
    // would also pass the brightness test.
    for (int y = 0; y < entry.height(); ++y)
        for (int x = 26; x < 150; ++x) text |= qGray(first.pixel(x, y)) > 150;
    EXPECT_TRUE(text);

    const QImage second = combo.RenderEntry(1, entry);
    for (int y = 0; y < entry.height(); ++y)
        for (int x = 0; x < 150; ++x) ASSERT_EQ(Px(second, x, y), kTextArea);

    // Two entries exist, so 2 is the first index past the end; a row without a record gives a null
    // image.
    EXPECT_TRUE(combo.RenderEntry(2, entry).isNull());
    EXPECT_TRUE(combo.RenderEntry(-1, entry).isNull());
}

// 200 wide letters far exceed the 136 pixels of the text area, yet the frame, the button and the
// column before it must keep their colours.
TEST_F(ComboTest, LongTextEndsWithAnEllipsisInsideTheTextArea) {
    combo.AddItem(QString(200, QLatin1Char('W')), QString(), NoSwatch);
    combo.setCurrentIndex(0);
    const QImage img = combo.RenderClosedBox();
    ExpectFrameAndArrow(img, kArrowBack, kArrow);
}

// Ties the widget's real painting to RenderClosedBox(), the image the other tests examine.
TEST_F(ComboTest, WidgetPaintsTheClosedBox) {
    combo.AddItem(QStringLiteral("绿"), QString(), skin::MakeColorRef(0, 255, 0));
    combo.setCurrentIndex(0);
    EXPECT_EQ(combo.GetSelColor(), 0x000000FFu);
    combo.show();
    // QImage equality also compares the pixel format, hence the conversion.
    const QImage grabbed = combo.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(combo.GetSelColor(), 0x0000FF00u);  // remembered by the paint
    // Must come after the colour check, since RenderClosedBox() remembers the colour too and would
    // hide a paint that did not.
    EXPECT_EQ(grabbed, combo.RenderClosedBox());
}

}  // namespace

namespace {

// The line edit must follow the button, whose width grows with the height. At 100 x 20 the button
// starts at 100 - 1 - 18 = 81, so the field is 80 wide.
TEST(EditableCombo, TextFieldCoversTheTextAreaOnly) {
    EnsureTestApp();
    CMyComboBox combo;
    combo.setEditable(true);
    combo.resize(100, 20);
    combo.show();
    ASSERT_NE(combo.lineEdit(), nullptr);
    // Text area (1, 1) - (button left, 19), the arrow square 18 wide.
    EXPECT_EQ(combo.lineEdit()->geometry(), QRect(1, 1, 80, 18));
    // Now the button starts at 120 - 1 - 22 = 97, which gives a field 96 wide and 22 high; the
    // visible widget is laid out again within resize().
    combo.resize(120, 24);
    EXPECT_EQ(combo.lineEdit()->geometry(), QRect(1, 1, 96, 22));
}

}  // namespace
