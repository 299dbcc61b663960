// SPDX-License-Identifier: MIT
// The versions of the coding libraries behind the picture library, for
// `vexlor --version` and bug reports.
#pragma once

#include <string>

// "2.1.5": libjpeg-turbo as built against; its JPEG interface offers no way
// to ask the loaded library.
std::string JpegLibraryVersion();

// "1.6.39": libpng as loaded at run time.
std::string PngLibraryVersion();
