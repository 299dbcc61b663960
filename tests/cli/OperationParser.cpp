// SPDX-License-Identifier: MIT
// Parsing the operation texts of `vexlor apply`.
#include "cli/OperationParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/effects/EffectRegistry.h"

namespace {

// One accepted text with the fields that ParseOperation must fill in for it. AcceptsEveryForm
// compares each row field by field, so a new row has to state every expected value, including
// those its operation leaves unset.
struct Good {
    const char* text;
    OperationKind kind;
    const char* effect;  // Effect only
    // Whole numbers in the order typed, with an omitted optional one filled in: "resample:176,208"
    // expects {176, 208, 1} and "mix:border.gif,9,0,0" expects a fourth value of 0. A filter keeps
    // its kernel, divisor and offset in this one list.
    std::vector<int32_t> args;
    // The fractional number of circle and huepalette, kept apart from args: "circle:4,10,1.5"
    // gives args {4, 10} and real 1.5. Rows of other kinds expect 0.
    float real;
    const char* file;
};

// The colon decides between namesakes: "noise" is the effect, "noise:50" the operation with an
// argument. An effect is found by its name or its Chinese caption, and both must lead to the same
// entry. In mix the file name runs up to the first comma, so it may hold spaces and further
// colons.
const Good kGood[] = {
    {"emboss", OperationKind::Effect, "emboss", {}, 0, ""},
    {"浮雕", OperationKind::Effect, "emboss", {}, 0, ""},
    {"noise", OperationKind::Effect, "noise", {}, 0, ""},
    {"噪点", OperationKind::Effect, "noise", {}, 0, ""},
    {"向左旋转", OperationKind::Effect, "rotate-left", {}, 0, ""},
    {"降低对比度", OperationKind::Effect, "contrast-down", {}, 0, ""},
    {"crop:1,2,3,4", OperationKind::Crop, nullptr, {1, 2, 3, 4}, 0, ""},
    {"crop:-5,+2,2147483647,-2147483648", OperationKind::Crop, nullptr, {-5, 2, 2147483647, INT32_MIN}, 0, ""},
    {"crop:007,0,0,0", OperationKind::Crop, nullptr, {7, 0, 0, 0}, 0, ""},
    {"resample:176,208", OperationKind::Resample, nullptr, {176, 208, 1}, 0, ""},
    {"resample:10,-20,2", OperationKind::Resample, nullptr, {10, -20, 2}, 0, ""},
    {"filter:1,2,3,4,5,6,7,8,9,16,-3", OperationKind::Filter, nullptr, {1, 2, 3, 4, 5, 6, 7, 8, 9, 16, -3}, 0, ""},
    {"filter:5,1,0", OperationKind::Filter, nullptr, {5, 1, 0}, 0, ""},
    {"filter:1,2,3,4,0,9", OperationKind::Filter, nullptr, {1, 2, 3, 4, 0, 9}, 0, ""},
    {"noise:50", OperationKind::Noise, nullptr, {50}, 0, ""},
    {"light:-20,0", OperationKind::Light, nullptr, {-20, 0}, 0, ""},
    {"circle:2,0,100", OperationKind::Circle, nullptr, {2, 0}, 100.0f, ""},
    {"circle:4,10,1.5", OperationKind::Circle, nullptr, {4, 10}, 1.5f, ""},
    {"circle:7,-3,-2.5e1", OperationKind::Circle, nullptr, {7, -3}, -25.0f, ""},
    {"huepalette:1.0", OperationKind::HuePalette, nullptr, {}, 1.0f, ""},
    {"huepalette:-.25", OperationKind::HuePalette, nullptr, {}, -0.25f, ""},
    {"mix:border.gif,9,0,0", OperationKind::Mix, nullptr, {9, 0, 0, 0}, 0, "border.gif"},
    {"mix:my pics/a:b.bmp,0,-3,4,1", OperationKind::Mix, nullptr, {0, -3, 4, 1}, 0, "my pics/a:b.bmp"},
};

TEST(OperationParser, AcceptsEveryForm) {
    for (const Good& g : kGood) {
        SCOPED_TRACE(g.text);
        // A fresh Operation for each row keeps the effect, args or file of the previous row from
        // passing for a result of this one.
        Operation op;
        std::string error;
        ASSERT_TRUE(ParseOperation(g.text, op, error)) << error;
        // The text stays as typed even when a caption was matched: "浮雕" remains in op.text while
        // the effect's name is "emboss".
        EXPECT_EQ(op.text, g.text);
        EXPECT_EQ(op.kind, g.kind);
        if (g.effect != nullptr) {
            // Must stop the test here, because the next line dereferences the pointer.
            ASSERT_NE(op.effect, nullptr);
            EXPECT_STREQ(op.effect->name, g.effect);
        } else {
            EXPECT_EQ(op.effect, nullptr);
        }
        EXPECT_EQ(op.args, g.args);
        // Exact comparison works because the reals in the table, such as 1.5, -25 and -0.25, have
        // exact float values.
        EXPECT_EQ(op.real, g.real);
        EXPECT_EQ(op.file, g.file);
    }
}

// The last two numbers are the divisor and the offset, so the kernel has two values fewer than
// args: 11 numbers leave 9, which makes a side of 3.
TEST(OperationParser, KernelSideIsTheSquareRootOfItsLength) {
    const std::pair<const char*, int32_t> cases[] = {
        {"filter:5,1,0", 1}, {"filter:1,2,3,4,0,9", 2}, {"filter:1,2,3,4,5,6,7,8,9,16,0", 3}};
    for (const auto& [text, side] : cases) {
        Operation op;
        std::string error;
        ASSERT_TRUE(ParseOperation(text, op, error)) << text;
        EXPECT_EQ(op.KernelSize(), side) << text;
    }
}

struct Bad {
    const char* text;
    const char* message;  // a part of the error
};

// Rows sit on the edges of the rules. 2147483648 is one past the largest int32, and 1e39 is beyond
// the float range. "filter:1,2,3,4,0" leaves 3 kernel values after divisor and offset, which is no
// square. An empty field is an error, not a zero, and a bare colon already counts as giving
// arguments, so "rotate-left:" is refused.
const Bad kBad[] = {
    {"blur", "unknown operation 'blur'"},
    {"Emboss", "unknown operation"},
    {"添加文字", "unknown operation"},  // a button, but not an effect
    {"", "unknown operation ''"},
    {":1", "unknown operation"},
    {"crop", "crop needs arguments (crop:L,T,R,B)"},
    {"crop:1,2,3", "crop takes 4 numbers"},
    {"crop:1,2,3,4,5", "crop takes 4 numbers"},
    {"crop:1,2,x,4", "'x' is not a whole number"},
    {"crop:1,2,3.0,4", "'3.0' is not a whole number"},
    {"crop:1,2,,4", "'' is not a whole number"},
    {"crop:1,2,3,4,", "crop takes 4 numbers"},
    {"crop:2147483648,0,1,1", "'2147483648' is not a whole number"},
    {"crop:-2147483649,0,1,1", "is not a whole number"},
    {"crop: 1,2,3,4", "' 1' is not a whole number"},
    {"crop:0x10,0,1,1", "'0x10' is not"},
    {"crop:++1,0,1,1", "'++1' is not"},
    {"crop:+-1,0,1,1", "'+-1' is not"},
    {"crop:-,0,1,1", "'-' is not"},
    {"resample:100", "resample takes 2 or 3 numbers"},
    {"resample:1,2,3,4", "resample takes 2 or 3 numbers"},
    {"resample:1e2,50", "'1e2' is not"},
    {"filter:1,2,3,4,0", "3 kernel values do not make a square"},
    {"filter:1,2,3,4,5,6,7,8,16,0", "8 kernel values do not make a square"},
    {"filter:1,0", "filter takes a kernel, a divisor and an offset"},
    {"filter:1,2,3,4,five,6,7,8,9,16,0", "'five' is not"},
    {"noise:", "'' is not a whole number"},
    {"noise:1,2", "noise takes 1 number"},
    {"light:20", "light takes 2 numbers"},
    {"circle:0,0", "circle takes 3 numbers"},
    {"circle:-1,0,1", "TYPE must be 0 or more"},
    {"circle:0,0,nan", "'nan' is not a finite number"},
    {"circle:0,0,inf", "'inf' is not a finite number"},
    {"circle:0,0,1e39", "'1e39' is not a finite number"},
    {"circle:0,0,0x1p3", "'0x1p3' is not"},
    {"circle:0,0,1.5f", "'1.5f' is not"},
    {"circle:0.5,0,1", "'0.5' is not a whole number"},
    {"huepalette:", "'' is not a finite number"},
    {"huepalette:.", "'.' is not"},
    {"huepalette:1,2", "huepalette takes 1 number"},
    {"mix:,9,0,0", "mix needs a file name"},
    {"mix:f.bmp,9,0", "mix takes a file and 3 or 4 numbers"},
    {"mix:f.bmp,9,0,0,2", "ALPHA must be 0 or 1"},
    {"mix:f.bmp,9,0,0,-1", "ALPHA must be 0 or 1"},
    {"mix:f.bmp", "mix takes a file"},
    {"mix", "mix needs arguments"},
    {"emboss:1", "emboss takes no arguments"},
    {"浮雕:1", "takes no arguments"},
    {"rotate-left:", "takes no arguments"},
};

TEST(OperationParser, RejectsMalformedTextsWithAReason) {
    for (const Bad& b : kBad) {
        SCOPED_TRACE(b.text);
        Operation op;
        std::string error;
        EXPECT_FALSE(ParseOperation(b.text, op, error));
        // Looks for a part only, so the wording around it may change without touching the table.
        EXPECT_NE(error.find(b.message), std::string::npos) << "error: " << error;
    }
}

TEST(OperationParser, NumbersAreParsedWhole) {
    const std::pair<const char*, float> goodReals[] = {
        {"1", 1.0f}, {"+2", 2.0f}, {"-0.25", -0.25f}, {"1e2", 100.0f}, {"3.", 3.0f}};
    for (const auto& [text, value] : goodReals) {
        // No row parses to -99, so a call that reports success without storing a value is noticed.
        float v = -99.0f;
        EXPECT_TRUE(ParseFloat(text, v)) << text;
        EXPECT_EQ(v, value) << text;
    }
    // Several of these would get past plain strtof, which skips leading blanks, accepts infinity
    // and nan, and stops quietly after the "1" of "1e" or "1,5". ParseFloat must refuse them all.
    for (const char* text : {"", " 1", "1 ", "1,5", "infinity", "-nan", "e5", "1e", "--1"}) {
        float v = -99.0f;
        EXPECT_FALSE(ParseFloat(text, v)) << text;
        EXPECT_EQ(v, -99.0f) << "a failed parse must not change the value: " << text;
    }
    int32_t i = 0;
    EXPECT_TRUE(ParseInt32("-0", i));
    EXPECT_EQ(i, 0);
    EXPECT_FALSE(ParseInt32("+", i));
    // The digits before the underscore must not be taken as 1 with the rest dropped.
    EXPECT_FALSE(ParseInt32("1_000", i));
    EXPECT_FALSE(ParseInt32("٣", i));  // only ASCII digits
}

}  // namespace
