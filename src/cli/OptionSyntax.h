// SPDX-License-Identifier: MIT
// The option conventions both commands share, read in one place before each
// command looks at its words: "--name=value" is "--name value", and "--"
// ends the options, so that every later word is an operand even when it
// starts with "-" (a file called "-x.png"). The word after an option that
// takes a value is that value, whatever it looks like (--text -- is the
// text "--").
#pragma once

#include <set>
#include <string>
#include <vector>

struct CommandWords {
    // The words before "--", each "--name=value" split into "--name" and
    // "value".
    std::vector<std::string> options;
    // The words after "--", untouched.
    std::vector<std::string> operands;
};

// `valueOptions`: the options that take a value, such as "--size".
CommandWords SplitCommandWords(const std::vector<std::string>& args, const std::set<std::string>& valueOptions);

// The one closing line of every usage error.
constexpr const char* kTryHelp = "Try 'vexlor --help'.";
