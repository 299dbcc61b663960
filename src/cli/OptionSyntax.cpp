// SPDX-License-Identifier: MIT
#include "cli/OptionSyntax.h"

#include <cstddef>

// Goes through the words once with a single index, which also marks where the operands start.
CommandWords SplitCommandWords(const std::vector<std::string>& args, const std::set<std::string>& valueOptions) {
    CommandWords words;
    size_t i = 0;
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--") {
            ++i;
            break;
        }
        if (valueOptions.count(a) != 0) {
            words.options.push_back(a);
            // An option that ends the list is kept without a value, so the parser reading these
            // words can report it.
            if (i + 1 < args.size()) words.options.push_back(args[++i]);
            continue;
        }
        const size_t equals = a.find('=');
        // Only the first "=" splits: "--text=a=b" gives "--text" and "a=b".
        if (a.size() > 2 && a[0] == '-' && a[1] == '-' && equals != std::string::npos &&
            valueOptions.count(a.substr(0, equals)) != 0) {
            words.options.push_back(a.substr(0, equals));
            words.options.push_back(a.substr(equals + 1));
        } else {
            words.options.push_back(a);
        }
    }
    // Without a "--", i equals args.size() and operands stays empty.
    words.operands.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
    return words;
}
