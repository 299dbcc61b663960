// SPDX-License-Identifier: MIT
// File names in the order a file manager shows them, by the user's locale.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// True when file name `a` (bytes, as the file system gives them) comes
// before `b`: compared by a collator of the current locale (Simplified
// Chinese in the C locale) without case and
// with runs of digits as numbers ("img2" before "img10"); names the
// collator ties keep their byte order, so the order is total.
std::function<bool(const std::string& a, const std::string& b)> FileManagerNameOrder();

// Sorts many file names in the same order at once: each name is decoded and
// given the collator's sort key once, instead of at every comparison (for a
// folder of 100,000 names, a few hundred milliseconds instead of seconds).
// Safe on any thread: each call has a collator of its own.
std::function<std::vector<size_t>(const std::vector<std::string>& names, const std::atomic<bool>& stop)>
FileManagerNameSort();
