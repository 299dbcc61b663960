// SPDX-License-Identifier: MIT
// The pictures a monkey run browses: one folder of small files that differ
// in every way the loader cares about, and the decoration GIFs it offers.
#pragma once

#include <string>
#include <vector>

#include "editor/support/EditorDriver.h"

namespace monkey {

struct MonkeyFixtures {
    editortest::ScratchFolder pictures;  // more than one page of the strip
    editortest::ScratchFolder empty;     // a folder with no picture in it
    editortest::ScratchFolder gifs;      // decorations of the user's own
    editortest::ScratchFolder exports;   // where exports go; removed with the run
    std::vector<std::string> decorationFiles;

    // Writes every file; false when one could not be written.
    bool Make();
};

}  // namespace monkey
