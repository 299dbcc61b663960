// SPDX-License-Identifier: MIT
// The window sorts a large folder's names with the collator's sort keys:
// the order must be the one its comparisons give, name for name, ties and
// names that are no UTF-8 included.
#include "platform/FileNameCollator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

namespace {

TEST(FileNameCollator, SortingManyNamesGivesTheOrderOfSingleComparisons) {
    const std::vector<std::string> names = {
        "img10.jpg", "img2.jpg",  "IMG3.jpg",   "img03.jpg", "img3.jpg",    "张三.jpg",   "李四.jpg",
        "a b.jpg",   "a_b.jpg",   "a-b.jpg",    "é.jpg",     "e.jpg",       "E.jpg",      "001.jpg",
        "1.jpg",     "~x.jpg",    "\xff.jpg",   "\xfe.jpg",  "DSC_0100.JPG", "DSC_100.JPG", "dsc_99.jpg",
        "照片10.png", "照片9.png", "Zebra.bmp",  "zebra.bmp", ".hidden.jpg", "img2.JPG",   "img2.jpeg"};
    const auto order = FileManagerNameOrder();
    std::vector<std::string> expected = names;
    std::sort(expected.begin(), expected.end(), order);

    const std::atomic<bool> stop{false};
    std::vector<std::string> sorted;
    for (size_t k : FileManagerNameSort()(names, stop)) sorted.push_back(names[k]);
    EXPECT_EQ(sorted, expected);
}

}  // namespace
