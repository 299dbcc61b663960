// CVexlorApp: starts the program's one dialog, the editor, and ends the
// program when it ends.
#pragma once

class CVexlorApp {
public:
    // Sets up the toolkit's look, names the settings location and runs the
    // editor modally. Returns the program's exit code.
    int InitInstance();
};
