// SPDX-License-Identifier: MIT
// The effect table that the command line and the effect buttons share.
#include "image/effects/EffectRegistry.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "cli/support/CliTestSupport.h"
#include "image/Picture.h"
#include "image/ops/Random.h"

namespace {

// Holds the effect table to its order and captions, its two lookups, the pixels each effect yields
// and its answer to an empty picture. The tests take entries from AllEffects, FindEffectByName and
// FindEffectByCaption and call an entry's apply on a CPicture, which it changes in place. kOrder
// and the fingerprint list each repeat the table, so adding, removing or renaming an effect means
// editing both. The random generator is shared state, so the pixel test reseeds it before each
// effect.
struct Expected {
    const char* name;
    const char* caption;
};

// The command handler compares captions in this order; the ids are not sorted.
const Expected kOrder[] = {
    {"emboss", "浮雕"},
    {"noise", "噪点"},
    {"negative", "反片"},
    {"soften", "柔和"},
    {"sharpen", "锐化"},
    {"pseudocolor", "伪彩"},
    {"pinch", "挤压"},
    {"bulge", "冲击"},
    {"glass", "浴镜"},
    {"swirl", "滚筒"},
    {"polar", "扭转"},
    {"grayscale", "黑白"},
    {"mirror", "镜像"},
    {"flip", "翻转"},
    {"rotate-left", "向左旋转"},
    {"rotate-right", "向右旋转"},
    {"brighten", "增加亮度"},
    {"darken", "降低亮度"},
    {"contrast-up", "增加对比度"},
    {"contrast-down", "降低对比度"},
};

TEST(EffectRegistry, HoldsTheTwentyEffectsInCommandOrder) {
    const auto& all = AllEffects();
    // Must stop the test on a mismatch: the loop below runs to the table's size and would index
    // past the end of kOrder if the table were longer.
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
        // Compares addresses, not contents: a lookup has to return the table's own entry, so
        // AllEffects must hand out the same storage on each call.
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
    // The first character of the real caption 浮雕, so a lookup that accepted prefixes would fail
    // here.
    EXPECT_EQ(FindEffectByCaption("浮"), nullptr);
}

// Each effect's result on one small fixture, as a fingerprint of its size,
// depth and every pixel: a changed kernel, argument or step shows as another
// number. The fixture is 37 x 23 (no symmetry, big enough for the circle
// effects to move pixels) with red, green and blue running different ways.
uint64_t Fingerprint(const CPicture& p) {
    uint64_t h = 1469598103934665603ull;
    // Xor followed by a multiply makes the order of the values count, so two swapped pixels change
    // the result. The unsigned product wraps at 64 bits by definition.
    auto mix = [&h](uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    // The size goes in as well as the pixels, so the same values laid out as 23 x 37 instead of 37
    // x 23 give another number.
    mix(p.GetWidth());
    mix(p.GetHeight());
    mix(p.GetBpp());
    for (uint32_t y = 0; y < p.GetHeight(); ++y)
        for (uint32_t x = 0; x < p.GetWidth(); ++x) {
            const PixelColor c = p.GetPixelColor(x, y, false);
            // Each channel keeps its own eight bits: red 1, green 2, blue 3 mix in as 0x010203.
            mix((uint64_t(c.red) << 16) | (uint64_t(c.green) << 8) | c.blue);
        }
    return h;
}

TEST(EffectRegistry, EachEffectGivesItsKnownPixels) {
    CPicture source;
    ASSERT_NE(source.Create(37, 23, 24, 0), nullptr);
    for (int y = 0; y < 23; ++y) {
        for (int x = 0; x < 37; ++x) {
            // The casts wrap red and green modulo 256: at x 36, y 22 red is 318, stored as 62, and
            // green is 278, stored as 22. Blue runs from 255 down to 31 and does not wrap.
            source.SetPixelColor(x, y,
                                 MakeColor(static_cast<uint8_t>(7 * x + 3 * y), static_cast<uint8_t>(11 * y + x),
                                           static_cast<uint8_t>(255 - 5 * x - 2 * y)));
        }
    }
    const struct {
        const char* name;
        uint64_t fingerprint;
    } cases[] = {
        {"emboss", 0x5cb75a97f938cc00ull},      {"noise", 0x917b126decadec9dull},
        {"negative", 0x44f0641979bc83c5ull},    {"soften", 0xf38008a11aebbb2eull},
        {"sharpen", 0x368c094fc77cea53ull},     {"pseudocolor", 0xf74f6b4a78953ac6ull},
        {"pinch", 0x3b21b74403ad6fecull},       {"bulge", 0x54d51f6fd35182fcull},
        {"glass", 0x4ac05995dbb951c2ull},       {"swirl", 0xdcca66642d6d5abaull},
        {"polar", 0x40d3045a7b675ed4ull},       {"grayscale", 0x54a2537dd2e20ccfull},
        {"mirror", 0x35af27bd8b81d462ull},      {"flip", 0x8a4a4a28c0fe948eull},
        {"rotate-left", 0x1a373d4f6a535ed6ull}, {"rotate-right", 0xd2d271a5f7bd7912ull},
        {"brighten", 0xa9bfd237afc6b8f1ull},    {"darken", 0x88e7251e48470772ull},
        {"contrast-up", 0x6a25734ffcb9c1a1ull}, {"contrast-down", 0x3ed5f4487934d685ull},
    };
    // An effect added to the table without a fingerprint here fails at this line.
    ASSERT_EQ(std::size(cases), AllEffects().size());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const EffectEntry* e = FindEffectByName(c.name);
        ASSERT_NE(e, nullptr);
        CPicture result;
        // A fresh copy for each effect, because apply overwrites its picture; source must stay
        // untouched for the next effect and for the comparison below.
        result.Copy(source);
        PictureSrand(1);
        EXPECT_TRUE(e->apply(result));
        EXPECT_EQ(Fingerprint(result), c.fingerprint) << std::hex << Fingerprint(result);
        // Catches an effect that does nothing, which a fingerprint recorded from unchanged pixels
        // would let through.
        EXPECT_FALSE(SamePixels(source, result)) << "the effect changed nothing";
    }
}

TEST(EffectRegistry, EffectsOnAnEmptyPictureReportFailure) {
    for (const EffectEntry& e : AllEffects()) {
        CPicture empty;
        // The picture was never created, so apply has to return false and must not leave a valid
        // picture behind.
        EXPECT_FALSE(e.apply(empty)) << e.name;
        EXPECT_FALSE(empty.IsValid()) << e.name;
    }
}

}  // namespace
