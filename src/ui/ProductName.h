// SPDX-License-Identifier: MIT
// The product's name as the user sees it: the editor's caption, its message
// boxes and the About box all take it from here.
#pragma once

#include "image/TranslationMark.h"

inline constexpr char kProductName[] = VEXLOR_TR_NOOP("Vexlor", "霓影手机壁纸编辑器");
// The version the editor's caption shows after the name.
inline constexpr char kProductCaptionVersion[] = "V2.0";
