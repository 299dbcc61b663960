// SPDX-License-Identifier: MIT
// The strip's name order without a locale: natural and case-insensitive.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gallery/NameOrder.h"

// Sorts names with NaturalLess and compares them with a fixed order, then checks over pairs of
// distinct names that exactly one direction is less.
TEST(NaturalLess, SortsNamesAsAFileManagerDoes) {
    std::vector<std::string> names = {"img10.jpg", "IMG2.jpg", "img1.jpg",    "banana.png",   "Apple.bmp",
                                      "img02.jpg", "img2.jpg", "photo 9.jpg", "photo 10.jpg", "Img2b.jpg"};
    std::sort(names.begin(), names.end(), NaturalLess);
    // Digit runs compare as numbers, so 2 comes before 10. Spellings that are otherwise equal
    // still get a fixed place: IMG2, img2, img02.
    const std::vector<std::string> expected = {"Apple.bmp", "banana.png", "img1.jpg",  "IMG2.jpg",    "img2.jpg",
                                               "img02.jpg", "Img2b.jpg",  "img10.jpg", "photo 9.jpg", "photo 10.jpg"};
    EXPECT_EQ(names, expected);
}

TEST(NaturalLess, IsAStrictTotalOrder) {
    // Several names differ only in case or leading zeros, where a tie is likeliest.
    const std::vector<std::string> names = {"a", "A", "a0", "a00", "a1", "a01", "b", "", "9", "10", "\xe5\x9b\xbe"};
    for (const std::string& a : names) {
        EXPECT_FALSE(NaturalLess(a, a)) << a;
        for (const std::string& b : names) {
            if (a != b) {
                EXPECT_NE(NaturalLess(a, b), NaturalLess(b, a)) << a << " / " << b;
            }
        }
    }
}
