// SPDX-License-Identifier: MIT
// `vexlor`: with a command, the headless command line; without one, or with
// a file or folder to open, the editor window, which is a program of its own.
#include <iostream>

#include "cli/CommandLine.h"
#include "cli/EditorLauncher.h"
#include "posix/MemoryTuning.h"

int main(int argc, char** argv) {
    if (argc <= 1 || IsEditorPathArgument(argv[1])) {
        return LaunchEditor(ProgramFolder(argc > 0 ? argv[0] : nullptr), argc, argv, std::cerr);
    }
    TunePictureMemory();
    return RunCommandLine(argc, argv);
}
