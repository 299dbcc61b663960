// SPDX-License-Identifier: MIT
#include "platform/FileNameCollator.h"

#include <QCollator>
#include <QFile>
#include <QLocale>
#include <algorithm>
#include <memory>
#include <numeric>

namespace {

// Orders file names by locale, ignoring case and reading digit runs as numbers. The two public
// functions return closures built on MakeCollator: the comparing one shares a single collator
// among its copies, while the sorting one makes its own at every call and returns indices into the
// input, not names.
std::shared_ptr<QCollator> MakeCollator() {
    // The C locale has no collation rules (and no numeric mode): the
    // program's own language stands in for it.
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
    auto collator = std::make_shared<QCollator>(locale);
    collator->setNumericMode(true);
    collator->setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

}  // namespace

std::function<bool(const std::string& a, const std::string& b)> FileManagerNameOrder() {
    auto collator = MakeCollator();
    return [collator](const std::string& a, const std::string& b) {
        const int c = collator->compare(QFile::decodeName(QByteArray::fromStdString(a)),
                                        QFile::decodeName(QByteArray::fromStdString(b)));
        // "A" and "a" tie without case, so the bytes decide and "A" (0x41) comes first; only
        // identical names stay equivalent.
        return c != 0 ? c < 0 : a < b;
    };
}

std::function<std::vector<size_t>(const std::vector<std::string>& names, const std::atomic<bool>& stop)>
FileManagerNameSort() {
    return [](const std::vector<std::string>& names, const std::atomic<bool>& stop) {
        const std::shared_ptr<QCollator> collator = MakeCollator();
        std::vector<QCollatorSortKey> keys;
        keys.reserve(names.size());
        for (const std::string& name : names) {
            // Stopping gives an empty list, just as empty input does. The flag is read only while
            // keys are built, not during the sort.
            if (stop) return std::vector<size_t>();
            keys.push_back(collator->sortKey(QFile::decodeName(QByteArray::fromStdString(name))));
        }
        // Holds positions in names: {"b10", "b2"} gives {1, 0}.
        std::vector<size_t> sorted(names.size());
        std::iota(sorted.begin(), sorted.end(), size_t{0});
        // Ties fall back to the bytes, as FileManagerNameOrder's do.
        std::sort(sorted.begin(), sorted.end(), [&](size_t a, size_t b) {
            const int c = keys[a].compare(keys[b]);
            return c != 0 ? c < 0 : names[a] < names[b];
        });
        return sorted;
    };
}
