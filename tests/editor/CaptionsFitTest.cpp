// SPDX-License-Identifier: MIT
// Every caption whole, in both languages, at 100 % (support/CaptionsFit.h).
#include "support/CaptionsFit.h"
