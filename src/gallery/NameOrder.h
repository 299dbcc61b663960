// SPDX-License-Identifier: MIT
// The order of the strip's file names: a file manager's order, in which
// "img2" comes before "img10" and case does not count.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// True when file name `a` comes before `b`. Names are the bytes the file
// system gives.
using NameOrder = std::function<bool(const std::string& a, const std::string& b)>;

// The natural order without a locale: ASCII letters compared without case,
// runs of digits by their value (fewer leading zeros first between names
// otherwise equal), every other byte by its value; names equal so far fall back to
// plain byte order, so the order is total. The window passes a collator of
// the user's locale instead; this order serves where there is none.
bool NaturalLess(const std::string& a, const std::string& b);

// Sorts many names at once: the indices of `names` in the order. An order
// whose single comparisons are dear (a collator's) prepares each name once
// instead of at every comparison. Called on the listing's own thread; it may
// give up, returning anything, once `stop` turns true.
using NameSort = std::function<std::vector<size_t>(const std::vector<std::string>& names, const std::atomic<bool>& stop)>;

// The indices of `names` in `order`, by `sort` when one is given.
std::vector<size_t> SortedIndices(const std::vector<std::string>& names, const NameOrder& order, const NameSort& sort,
                                  const std::atomic<bool>& stop);
