// SPDX-License-Identifier: MIT
// The decoration list, built-in borders decoded from memory, and the private
// temporary folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <system_error>

#include "image/support/GeometryFixtures.h"
#include "image/support/TestPictures.h"
#include "posix/PrivateTempFolder.h"
#include "session/Decorations.h"

namespace {

// A 2 x 1 GIF: two-colour global table, one frame, minimum code size 2,
// codes clear, 0, 1, end packed least significant bit first.
std::vector<uint8_t> MakeTinyGif() {
    return {'G', 'I',  'F', '8', '9', 'a', 2, 0, 1, 0, 0x80, 0, 0, 255,  0,    0, 0,   0,
            255, 0x2C, 0,   0,   0,   0,   2, 0, 1, 0, 0,    2, 2, 0x44, 0x0A, 0, 0x3B};
}

}  // namespace

TEST(BorderList, NinetyEntriesInOrder) {
    const std::vector<BorderListEntry>& list = BorderList();
    ASSERT_EQ(list.size(), static_cast<size_t>(kBorderListSize));
    EXPECT_EQ(list[0].text, "无装饰");
    EXPECT_EQ(list[1].text, "自定义框饰");
    EXPECT_EQ(list[2].text, "框饰1");
    EXPECT_EQ(list[4].data, "258");
    EXPECT_EQ(list[5].text, "边框一  101×80");
    EXPECT_EQ(list[5].data, "173");
    EXPECT_EQ(list[89].text, "边框五  352×416");
    EXPECT_EQ(list[89].data, "238");
    ASSERT_NE(FindBorderEntry("边框二  240×320"), nullptr);
    EXPECT_EQ(FindBorderEntry("边框二  240×320")->data, "196");
    EXPECT_EQ(FindBorderEntry("边框一  352×416")->data, "181");
    // The 85 border numbers and 3 ornaments are 165..258 without 250..255, each once.
    std::set<int> numbers;
    for (size_t i = 2; i < list.size(); ++i) numbers.insert(std::atoi(list[i].data.c_str()));
    EXPECT_EQ(numbers.size(), 88u);
    EXPECT_EQ(*numbers.begin(), 165);
    EXPECT_EQ(numbers.count(250), 0u);
}

// At each of the seventeen preset sizes the list is the ninety entries; at
// any other size it offers the five styles at that size, to be drawn.
TEST(BorderList, PresetSizesKeepTheNinetyAndOtherSizesOfferTheStylesThere) {
    for (const BorderSize& size : kBorderSizes) {
        const std::vector<BorderListEntry> list = BorderListFor(size.width, size.height);
        ASSERT_EQ(list.size(), BorderList().size()) << size.text;
        for (size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i].text, BorderList()[i].text);
            EXPECT_EQ(list[i].data, BorderList()[i].data);
            EXPECT_FALSE(list[i].Drawn()) << list[i].text;
        }
    }
    const std::vector<BorderListEntry> list = BorderListFor(1080, 2400);
    ASSERT_EQ(list.size(), 10u);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(list[i].text, BorderList()[i].text);
    EXPECT_EQ(list[2].data, "256");
    const char* const styles[] = {"边框一  1080×2400", "边框二  1080×2400", "边框三  1080×2400", "边框四  1080×2400",
                                  "边框五  1080×2400"};
    for (int style = 0; style < kBorderStyleCount; ++style) {
        const BorderListEntry& e = list[5 + style];
        EXPECT_EQ(e.text, styles[style]);
        EXPECT_TRUE(e.Drawn());
        EXPECT_EQ(e.style, style);
        EXPECT_EQ(e.width, 1080);
        EXPECT_EQ(e.height, 2400);
    }
    ASSERT_TRUE(FindBorderEntryFor(1080, 2400, "边框三  1080×2400"));
    EXPECT_EQ(FindBorderEntryFor(1080, 2400, "边框三  1080×2400")->style, 2);
    EXPECT_FALSE(FindBorderEntryFor(1080, 2400, "边框三  240×320"));
    EXPECT_EQ(FindBorderEntryFor(240, 320, "边框三  240×320")->data, "213");
    // A built-in entry keeps its style and size too.
    EXPECT_EQ(FindBorderEntry("边框二  176×208")->style, 1);
    EXPECT_EQ(FindBorderEntry("边框二  176×208")->width, 176);
    EXPECT_EQ(BorderStyleEntry(4, 101, 80).text, "边框五  101×80");
    EXPECT_EQ(BorderStyleEntry(4, 101, 80).data, "234");
}

TEST(BorderList, StyleNamesAndTexts) {
    EXPECT_EQ(BorderStyleNamed("边框二"), 1);
    EXPECT_EQ(BorderStyleNamed("边框五"), 4);
    for (const char* other : {"边框二  240×320", "边框六", "框饰1", "", "2"}) EXPECT_EQ(BorderStyleNamed(other), -1);

    const struct {
        const char* text;
        int style, width, height;
        const char* data;  // the built-in picture's number, "" when drawn
    } good[] = {
        {"边框二  240×320", 1, 240, 320, "196"},
        {"边框二  1080×2400", 1, 1080, 2400, ""},
        {"边框一  1×16384", 0, 1, 16384, ""},
    };
    for (const auto& g : good) {
        const std::optional<BorderListEntry> e = ParseBorderStyleText(g.text);
        ASSERT_TRUE(e) << g.text;
        EXPECT_EQ(e->text, g.text);
        EXPECT_EQ(e->style, g.style);
        EXPECT_EQ(e->width, g.width);
        EXPECT_EQ(e->height, g.height);
        EXPECT_EQ(e->data, g.data);
    }
    for (const char* bad : {"边框二", "边框六  10×10", "边框二  0×5", "边框二  16385×5", "边框二  0240×320",
                            "边框二 240×320", "边框二  240x320", "边框二  240×", "边框二  240×320 ", "框饰1"})
        EXPECT_FALSE(ParseBorderStyleText(bad)) << bad;
}

// A style's picture at run time: a preset size decodes the built-in picture,
// any other size draws the style there.
TEST(BorderList, StylePictureIsBuiltInOrDrawn) {
    const std::unique_ptr<CPicture> builtIn = BorderStylePicture(*FindBorderEntry("边框四  128×160"));
    ASSERT_NE(builtIn, nullptr);
    ASSERT_TRUE(builtIn->IsValid()) << builtIn->LastError();
    EXPECT_EQ(builtIn->GetWidth(), 128u);
    EXPECT_EQ(builtIn->GetHeight(), 160u);

    const std::unique_ptr<CPicture> drawn = BorderStylePicture(*FindBorderEntryFor(150, 90, "边框四  150×90"));
    ASSERT_NE(drawn, nullptr);
    ASSERT_TRUE(drawn->IsValid()) << drawn->LastError();
    EXPECT_EQ(drawn->GetWidth(), 150u);
    EXPECT_EQ(drawn->GetHeight(), 90u);
    EXPECT_TRUE(drawn->IsTransparent(75, 45));
    EXPECT_FALSE(drawn->IsTransparent(0, 0));

    EXPECT_EQ(BorderStylePicture(BorderList()[2]), nullptr);  // an ornament is no style
}

// The window's border styles at its size: each drawn once while the size
// stays, the same pixels as drawing it, drawn again at another size; the
// built-in pictures are decoded each time, never kept.
TEST(BorderList, DrawnStylesAreKeptForTheirSize) {
    DrawnBorders borders;
    const BorderListEntry lace = BorderStyleEntry(2, 150, 90), mat = BorderStyleEntry(3, 150, 90);
    const struct {
        BorderListEntry entry;
        int drawings;  // after asking
    } asked[] = {{lace, 1},
                 {mat, 2},
                 {lace, 2},
                 {mat, 2},
                 {BorderStyleEntry(2, 90, 150), 3},
                 {lace, 4},
                 {BorderStyleEntry(2, 240, 320), 4},
                 {BorderStyleEntry(2, 240, 320), 4}};
    for (const auto& a : asked) {
        SCOPED_TRACE(a.entry.text);
        const std::unique_ptr<CPicture> got = borders.Picture(a.entry);
        ASSERT_NE(got, nullptr);
        ASSERT_TRUE(got->IsValid()) << got->LastError();
        EXPECT_EQ(borders.Drawings(), a.drawings);
        EXPECT_TRUE(geomtest::SamePixels(*got, *BorderStylePicture(a.entry)));
        EXPECT_EQ(got->TransparentIndex(), 0);
    }
    EXPECT_EQ(borders.Picture(BorderList()[2]), nullptr);  // an ornament is no style
}

TEST(BuiltInBorder, DecodesFromMemoryWithoutAnyFile) {
    // Neither a runtime folder nor a temporary folder can be had: decorations
    // must not depend on one, and nothing may land in the folders there are.
    char name[] = "/tmp/vexlor-tmp-XXXXXX";
    const std::string base = mkdtemp(name);
    const std::string blocker = base + "/not-a-folder";
    std::fclose(std::fopen(blocker.c_str(), "w"));
    setenv("XDG_RUNTIME_DIR", blocker.c_str(), 1);
    setenv("TMPDIR", blocker.c_str(), 1);
    ASSERT_EQ(PrivateTempFolder(), "");

    const std::vector<uint8_t> gif = MakeTinyGif();
    std::unique_ptr<CPicture> border = LoadBuiltInBorder(gif);
    ASSERT_NE(border, nullptr);
    ASSERT_TRUE(border->IsValid()) << border->LastError();
    EXPECT_EQ(border->GetWidth(), 2u);
    EXPECT_EQ(border->GetHeight(), 1u);
    EXPECT_EQ(border->GetType(), static_cast<uint32_t>(kFormatGif));

    // Bytes that are no GIF give a picture without pixels that says why.
    std::unique_ptr<CPicture> bad = LoadBuiltInBorder({'x', 'y'});
    ASSERT_NE(bad, nullptr);
    EXPECT_FALSE(bad->IsValid());
    EXPECT_EQ(LoadBuiltInBorder({}), nullptr);
    std::unique_ptr<CPicture> cut = LoadBuiltInBorder(std::vector<uint8_t>(gif.begin(), gif.begin() + 20));
    EXPECT_FALSE(cut->IsValid());
    EXPECT_STRNE(cut->LastError(), "");

    unsetenv("TMPDIR");
    unsetenv("XDG_RUNTIME_DIR");
    std::error_code ignored;
    std::filesystem::remove_all(base, ignored);
}

TEST(PrivateTempFolder, IsPrivateAndOurs) {
    char name[] = "/tmp/vexlor-tmp-XXXXXX";
    const std::string base = mkdtemp(name);
    setenv("XDG_RUNTIME_DIR", base.c_str(), 1);
    const std::string folder = PrivateTempFolder();
    ASSERT_EQ(folder, base + "/vexlor");
    struct stat st;
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A folder of ours left open to others is tightened before use; one
    // that belongs to someone else is not used.
    chmod(folder.c_str(), 0777);
    EXPECT_EQ(PrivateTempFolder(), folder);
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    if (chown(folder.c_str(), 65534, 65534) == 0) {
        EXPECT_NE(PrivateTempFolder(), folder);
    }
    std::error_code ignored;
    std::filesystem::remove_all(base, ignored);
    unsetenv("XDG_RUNTIME_DIR");
}
