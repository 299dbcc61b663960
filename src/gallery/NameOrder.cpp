// SPDX-License-Identifier: MIT
#include "gallery/NameOrder.h"

#include <algorithm>
#include <numeric>

namespace {

// Orders file names naturally. NaturalCompare walks two names in step, comparing runs of digits as
// numbers and other bytes with ASCII case folded. NaturalLess breaks its ties on the raw bytes,
// and SortedIndices returns positions in the sorted order, leaving the names where they are.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char Folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// <0, 0 or >0 as the natural order puts a before b, ties them, or after.
int NaturalCompare(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    // Leading zeros count only between names otherwise equal.
    int zeros = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            size_t si = i, sj = j;
            while (si < a.size() && a[si] == '0') ++si;
            while (sj < b.size() && b[sj] == '0') ++sj;
            size_t ei = si, ej = sj;
            while (ei < a.size() && IsDigit(a[ei])) ++ei;
            while (ej < b.size() && IsDigit(b[ej])) ++ej;
            // Without leading zeros, a longer run is a larger number.
            if (ei - si != ej - sj) return ei - si < ej - sj ? -1 : 1;
            // Runs of equal length compare digit by digit, so a run too long for an integer type
            // cannot overflow.
            for (size_t k = 0; k < ei - si; ++k)
                if (a[si + k] != b[sj + k]) return a[si + k] < b[sj + k] ? -1 : 1;
            // Only the first difference counts: "a01b1" against "a1b01" sets 1 at the first run,
            // and the second leaves it.
            if (zeros == 0 && ei - i != ej - j) zeros = ei - i < ej - j ? -1 : 1;
            i = ei;
            j = ej;
            continue;
        }
        // Unsigned, so bytes above 0x7F sort after ASCII even where char is signed.
        const unsigned char ca = static_cast<unsigned char>(Folded(a[i]));
        const unsigned char cb = static_cast<unsigned char>(Folded(b[j]));
        if (ca != cb) return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    // A name that runs out first comes first, whatever zeros holds: "a01" precedes "a1b".
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return zeros;
}

}  // namespace

bool NaturalLess(const std::string& a, const std::string& b) {
    const int c = NaturalCompare(a, b);
    return c != 0 ? c < 0 : a < b;
}

std::vector<size_t> SortedIndices(const std::vector<std::string>& names, const NameOrder& order, const NameSort& sort,
                                  const std::atomic<bool>& stop) {
    if (sort) {
        std::vector<size_t> sorted = sort(names, stop);
        // Once stop is set the result may be incomplete, so check stop before using the indices.
        // Otherwise a result of the wrong length is dropped and the names are sorted below.
        if (sorted.size() == names.size() || stop) return sorted;
    }
    std::vector<size_t> sorted(names.size());
    std::iota(sorted.begin(), sorted.end(), size_t{0});
    std::sort(sorted.begin(), sorted.end(), [&](size_t a, size_t b) { return order(names[a], names[b]); });
    return sorted;
}
