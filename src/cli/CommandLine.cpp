// SPDX-License-Identifier: MIT
#include "cli/CommandLine.h"

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/ApplyCommand.h"
#include "cli/WallpaperCommand.h"
#include "image/CodecVersions.h"
#include "image/effects/EffectRegistry.h"

#ifndef VEXLOR_VERSION
// Turns the words after the program's name into the run of one command and an exit code, and
// builds the help and version texts. The overload with two streams does the work; the shorter one
// only binds it to std::cout and std::cerr. Help and version are answered first; apply and
// wallpaper then get the remaining words without their own name, and what they return becomes the
// exit code unchanged. IsCommandName repeats the command words for the editor launcher, so a new
// command has to be added both there and in the dispatch.
#define VEXLOR_VERSION "unknown"
#endif

// Builds the text line by line, each part ending in its own newline, so the caller prints it as it
// stands. The codec lines come from functions, while the program and Qt versions are macros fixed
// when this file is compiled.
std::string VersionText() {
    std::string text = std::string("vexlor ") + VEXLOR_VERSION + "\n";
    text += "libjpeg-turbo " + JpegLibraryVersion() + "\n";
    text += "libpng " + PngLibraryVersion() + "\n";
    text += "libheif " + HeifLibraryVersion() + "\n";
    text += "libwebp " + WebpLibraryVersion() + "\n";
    text += "lcms2 " + ColourLibraryVersion() + "\n";
#if defined(VEXLOR_EDITOR_QT_VERSION) && defined(VEXLOR_HAVE_TEXT)
    // The text step of `vexlor wallpaper` draws with the editor's text code,
    // so both programs link Qt.
    text += "Qt " VEXLOR_EDITOR_QT_VERSION " (vexlor and vexlor-editor)\n";
#elif defined(VEXLOR_EDITOR_QT_VERSION)
    // The version is joined to its neighbours as adjacent string literals, so the macro has to
    // expand to a quoted string; a bare number would not compile.
    text += "Qt " VEXLOR_EDITOR_QT_VERSION " (vexlor-editor)\n";
#endif
    return text;
}

// Exact, case-sensitive match. IsEditorPathArgument asks this before it looks at the disk, so a
// folder called "apply" in the current directory does not hide the command. Options such as --help
// are left out because the launcher already turns away words that start with a dash.
bool IsCommandName(const std::string& word) { return word == "apply" || word == "wallpaper" || word == "help"; }

std::string HelpText() {
    std::ostringstream s;
    s << "Usage:\n"
         "  vexlor                          open the wallpaper editor window\n"
         "  vexlor FILE | FOLDER            open a picture, or a folder of pictures, in it\n"
         "  vexlor apply IN OUT [OP ...]    apply operations to a picture file\n"
         "               [-q | --quiet] [--format jpg|bmp|png]\n"
         "  vexlor wallpaper IN OUT --size WxH [...]\n"
         "                                  make a phone wallpaper as the editor does\n"
         "  vexlor --help | -h              show this help\n"
         "  vexlor --version                show the version and the libraries' versions\n"
         "  vexlor wallpaper --border list  list the built-in decorations by name\n"
         "\n"
         "apply reads IN (BMP, JPEG, PNG or GIF, recognised by content; - reads\n"
         "standard input), runs each OP in the order given and writes OUT by its\n"
         "extension: .bmp as BMP, .jpg or .jpeg as JPEG (quality 90), .png as PNG\n"
         "(lossless); OUT - writes to standard output in the format --format names.\n"
         "With no OP it converts the file. It needs no display. An OP\n"
         "that refuses its arguments (an empty crop, a zero size) leaves the picture\n"
         "as it was and the others still run; one that fails otherwise (such as a\n"
         "picture beyond the memory limit of VEXLOR_MAX_PICTURE_MB, 1024 by default)\n"
         "ends the command. -q (--quiet) leaves out the warnings of OPs that did\n"
         "not apply.\n"
         "\n"
         "Effects, exactly as the editor's buttons (the Chinese caption works too):\n";
    // The effects are read from the registry, so a new one shows up here by itself. resize pads a
    // short name to a 16-character column ("sharpen" gets 9 spaces) but also cuts a longer one, so
    // names need to stay below 16 characters to remain whole and apart from the summary.
    for (const EffectEntry& e : AllEffects()) {
        std::string name = e.name;
        name.resize(16, ' ');
        s << "  " << name << e.summary << "  [" << e.caption << "]\n";
    }
    // Unlike the effects, these operations are written by hand: a change to kForms or to the
    // argument rules in OperationParser.cpp has to be repeated here. The wallpaper options are put
    // in from WallpaperUsage.
    s << "\n"
         "Operations with arguments (whole numbers unless noted):\n"
         "  crop:L,T,R,B                    keep columns L..R-1 and rows T..B-1, rows\n"
         "                                  counted from the top\n"
         "  resample:W,H[,MODE]             resize to W x H; MODE 1 nearest pixel (the\n"
         "                                  default), 2 bicubic, other values bilinear\n"
         "  filter:K1,...,Kn,DIV,OFF        convolution with an n-value square kernel,\n"
         "                                  first row weighing the row below the pixel;\n"
         "                                  DIV 0 means no division\n"
         "  noise:LEVEL                     random noise of the given width\n"
         "  light:B,C                       brightness B, contrast C percent\n"
         "  circle:TYPE,RMAX,KOEFF          circle distortion TYPE 0-4 (bulge, pinch,\n"
         "                                  swirl, polar, glass), RMAX 0 = to the corners,\n"
         "                                  KOEFF a decimal number (swirl only)\n"
         "  huepalette:C                    hue palette with correction C (decimal)\n"
         "  mix:FILE,MODE,DX,DY[,ALPHA]     combine with the picture in FILE (read like\n"
         "                                  IN) in MODE 0-9, its pixels offset by DX, DY;\n"
         "                                  ALPHA 1 mixes the alpha channel too\n"
         "\n"
         "Other operations:\n"
         "  auto-orient                     turn a JPEG photo upright by its EXIF\n"
         "                                  orientation; without it the stored\n"
         "                                  orientation is kept\n"
         "\n"
         "\n"
         "wallpaper runs the editor's own steps without a window: choose the screen\n"
         "size, load IN, apply the effects, type the zoom percentage, drag the picture\n"
         "with the left button, lay the decoration and drag it with the right button,\n"
         "then export the framed area at exactly WxH pixels.\n"
      << WallpaperUsage()
      << "\n"
         "Exit status: 0 done, 1 a file could not be read or written or an operation\n"
         "failed, 2 usage error.\n"
         "\n"
         "Examples:\n"
         "  vexlor apply photo.jpg wall.jpg crop:100,50,452,466 sharpen\n"
         "  vexlor apply photo.jpg wall.bmp resample:176,208 浮雕\n"
         "  vexlor wallpaper photo.jpg wall.jpg --size 240x320 --zoom 60 --move -40,-25\n"
         "  vexlor wallpaper photo.jpg wall.bmp --size 176x208 --border \"边框二  176×208\"\n"
         "  vexlor wallpaper photo.jpg wall-{size}.png --size 176x208 --size 240x320\n";
    return s.str();
}

// Writes only to the streams it is given or hands them on to the command, so a caller can capture
// everything. A missing command is a usage error here; opening the editor window is not tried.
int RunCommandLine(int argc, char** argv, std::ostream& out, std::ostream& err) {
    if (argc < 2 || argv[1] == nullptr) {
        err << "vexlor: no command given\n"
            << "Try 'vexlor --help'.\n";
        return kExitUsage;
    }
    const std::string command = argv[1];
    std::vector<std::string> rest;
    // A null entry becomes an empty word instead of being dropped, so the words after it keep
    // their positions.
    for (int i = 2; i < argc; ++i) rest.emplace_back(argv[i] != nullptr ? argv[i] : "");

    if (command == "--help" || command == "-h" || command == "help") {
        out << HelpText();
        return kExitOk;
    }
    if (command == "--version") {
        out << VersionText();
        return kExitOk;
    }
    if (command == "apply") {
        // Help is given only when it is the sole word. In "apply --help x.jpg" the words go to the
        // command, which judges them itself.
        if (rest.size() == 1 && (rest[0] == "--help" || rest[0] == "-h")) {
            out << HelpText();
            return kExitOk;
        }
        return RunApplyCommand(rest, out, err);
    }
    if (command == "wallpaper") {
        if (rest.size() == 1 && (rest[0] == "--help" || rest[0] == "-h")) {
            out << HelpText();
            return kExitOk;
        }
        return RunWallpaperCommand(rest, out, err);
    }
    err << "vexlor: unknown command '" << command << "'\n"
        << "Try 'vexlor --help'.\n";
    return kExitUsage;
}

// The command runs to its end first; then whatever std::cout still buffers is pushed out before
// the caller gets the code. std::cerr needs no such step, as it is flushed after each output.
int RunCommandLine(int argc, char** argv) {
    const int code = RunCommandLine(argc, argv, std::cout, std::cerr);
    std::cout.flush();
    return code;
}
