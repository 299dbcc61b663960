// SPDX-License-Identifier: MIT
// CVexlorApp: starts the program's one dialog, the editor, and ends the
// program when it ends; or hands over to the user's editor already running.
#pragma once

#include <QString>
#include <QStringList>

class CVexlorApp {
public:
    // The file or folder to open, from the program's arguments (the first
    // being the program): the first argument, or empty for none.
    static QString PathArgument(const QStringList& arguments);

    // Hands the file or folder the arguments name to the window already
    // running, if there is one, and returns 0. Otherwise sets up the
    // toolkit's look, names the settings location and runs the editor
    // modally, opening that file or folder and whatever later starts hand
    // over. Returns the program's exit code.
    int InitInstance();
};
