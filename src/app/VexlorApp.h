// SPDX-License-Identifier: MIT
// CVexlorApp: starts the program's one dialog, the editor, and ends the
// program when it ends.
#pragma once

#include <QString>
#include <QStringList>

class CVexlorApp {
public:
    // The file or folder to open, from the program's arguments (the first
    // being the program): the first argument, or empty for none.
    static QString PathArgument(const QStringList& arguments);

    // Sets up the toolkit's look, names the settings location and runs the
    // editor modally, opening the file or folder the arguments name.
    // Returns the program's exit code.
    int InitInstance();
};
