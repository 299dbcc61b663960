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

// "1.15.1": libheif as loaded at run time (HEIC and AVIF).
std::string HeifLibraryVersion();

// "1.2.4": libwebp's decoder as loaded at run time.
std::string WebpLibraryVersion();

// "2.14": lcms2 as loaded at run time (colour profiles).
std::string ColourLibraryVersion();
