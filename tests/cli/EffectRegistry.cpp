// The effect table that the command line and the effect buttons share.
#include "image/effects/EffectRegistry.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "cli/support/CliTestSupport.h"
#include "image/Picture.h"
#include "image/ops/Random.h"

namespace {

struct Expected {
    const char* name;
    const char* caption;
};

// The command handler compares captions in this order; the ids are not sorted.
const Expected kOrder[] = {
    {"emboss", "浮雕"},        {"noise", "噪点"},
    {"negative", "反片"},      {"soften", "柔和"},
    {"sharpen", "锐化"},       {"pseudocolor", "伪彩"},
    {"pinch", "挤压"},         {"bulge", "冲击"},
    {"glass", "浴镜"},         {"swirl", "滚筒"},
    {"polar", "扭转"},         {"grayscale", "黑白"},
    {"mirror", "镜像"},        {"flip", "翻转"},
    {"rotate-left", "向左旋转"}, {"rotate-right", "向右旋转"},
    {"brighten", "增加亮度"},  {"darken", "降低亮度"},
    {"contrast-up", "增加对比度"}, {"contrast-down", "降低对比度"},
};

TEST(EffectRegistry, HoldsTheTwentyEffectsInCommandOrder) {
    const auto& all = AllEffects();
    ASSERT_EQ(all.size(), std::size(kOrder));
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(all[i].name, kOrder[i].name);
        EXPECT_STREQ(all[i].caption, kOrder[i].caption);
        EXPECT_NE(all[i].apply, nullptr);
        EXPECT_NE(std::string(all[i].summary), "");
    }
}

TEST(EffectRegistry, NamesAndCaptionsAreUniqueAndLookUpTheirOwnEntry) {
    std::set<std::string> names, captions;
    for (const EffectEntry& e : AllEffects()) {
        SCOPED_TRACE(e.name);
        EXPECT_TRUE(names.insert(e.name).second);
        EXPECT_TRUE(captions.insert(e.caption).second);
        EXPECT_EQ(FindEffectByName(e.name), &e);
        EXPECT_EQ(FindEffectByCaption(e.caption), &e);
    }
}

TEST(EffectRegistry, LookupsMatchExactlyOrNotAtAll) {
    EXPECT_EQ(FindEffectByName("Emboss"), nullptr);
    EXPECT_EQ(FindEffectByName("emboss "), nullptr);
    EXPECT_EQ(FindEffectByName(""), nullptr);
    EXPECT_EQ(FindEffectByName("浮雕"), nullptr);  // a caption is not a name
    EXPECT_EQ(FindEffectByCaption("emboss"), nullptr);
    EXPECT_EQ(FindEffectByCaption("添加文字"), nullptr);
    EXPECT_EQ(FindEffectByCaption("撤销"), nullptr);
    EXPECT_EQ(FindEffectByCaption("浮"), nullptr);
}

// What each button does, written out independently of the table.
struct DirectCall {
    const char* name;
    std::function<void(CPicture&)> call;
};

const int32_t kEmboss[9] = {0, 0, -1, 0, 0, 0, 1, 0, 0};
const int32_t kSoften[9] = {1, 1, 1, 1, 8, 1, 1, 1, 1};
const int32_t kSharpen[9] = {-1, -1, -1, -1, 15, -1, -1, -1, -1};

const DirectCall kCalls[] = {
    {"emboss", [](CPicture& p) { p.Filter(kEmboss, 3, 0, 127); }},
    {"noise", [](CPicture& p) { p.Noise(50); }},
    {"negative", [](CPicture& p) { p.Negative(); }},
    {"soften", [](CPicture& p) { p.Filter(kSoften, 3, 16, 0); }},
    {"sharpen", [](CPicture& p) { p.Filter(kSharpen, 3, 7, 0); }},
    {"pseudocolor", [](CPicture& p) { p.GrayScale(); p.HuePalette(1.0f); }},
    {"pinch", [](CPicture& p) { p.CircleTransform(1, 0, 100.0f); }},
    {"bulge", [](CPicture& p) { p.CircleTransform(0, 0, 100.0f); }},
    {"glass", [](CPicture& p) { p.CircleTransform(4, 0, 1.0f); }},
    {"swirl", [](CPicture& p) { p.CircleTransform(2, 0, 100.0f); }},
    {"polar", [](CPicture& p) { p.CircleTransform(3, 0, 100.0f); }},
    {"grayscale", [](CPicture& p) { p.GrayScale(); }},
    {"mirror", [](CPicture& p) { p.Mirror(); }},
    {"flip", [](CPicture& p) { p.Flip(); }},
    {"rotate-left", [](CPicture& p) { p.RotateLeft(); }},
    {"rotate-right", [](CPicture& p) { p.RotateRight(); }},
    {"brighten", [](CPicture& p) { p.Light(20, 0); }},
    {"darken", [](CPicture& p) { p.Light(-20, 0); }},
    {"contrast-up", [](CPicture& p) { p.Light(10, 25); }},
    {"contrast-down", [](CPicture& p) { p.Light(10, -25); }},
};

TEST(EffectRegistry, EachEffectMakesTheEditorsCall) {
    // A picture big enough for the circle effects to move pixels around.
    CPicture source;
    ASSERT_NE(source.Create(37, 23, 24, 0), nullptr);
    for (int y = 0; y < 23; ++y) {
        for (int x = 0; x < 37; ++x) {
            source.SetPixelColor(x, y, MakeColor(static_cast<uint8_t>(7 * x + 3 * y),
                                                 static_cast<uint8_t>(11 * y + x),
                                                 static_cast<uint8_t>(255 - 5 * x - 2 * y)));
        }
    }
    for (const DirectCall& c : kCalls) {
        SCOPED_TRACE(c.name);
        const EffectEntry* e = FindEffectByName(c.name);
        ASSERT_NE(e, nullptr);
        CPicture viaTable, direct;
        viaTable.Copy(source);
        direct.Copy(source);
        PictureSrand(1);
        EXPECT_TRUE(e->apply(viaTable));
        PictureSrand(1);
        c.call(direct);
        EXPECT_TRUE(SamePixels(direct, viaTable));
        EXPECT_FALSE(SamePixels(source, viaTable)) << "the effect changed nothing";
    }
}

TEST(EffectRegistry, EffectsOnAnEmptyPictureReportFailure) {
    for (const EffectEntry& e : AllEffects()) {
        CPicture empty;
        EXPECT_FALSE(e.apply(empty)) << e.name;
        EXPECT_FALSE(empty.IsValid()) << e.name;
    }
}

}  // namespace
