// SPDX-License-Identifier: MIT
// File names in the order a file manager shows them, by the user's locale.
#pragma once

#include <functional>
#include <string>

// True when file name `a` (bytes, as the file system gives them) comes
// before `b`: compared by a collator of the current locale (Simplified
// Chinese in the C locale) without case and
// with runs of digits as numbers ("img2" before "img10"); names the
// collator ties keep their byte order, so the order is total.
std::function<bool(const std::string& a, const std::string& b)> FileManagerNameOrder();
