// SPDX-License-Identifier: MIT
// Template 140: the controls of the 其他尺寸… dialog in dialog units.
#pragma once

#include "platform/DialogTemplate.h"

constexpr int IDD_OTHER_SIZE = 140;

const DialogTemplate& OtherSizeDialogTemplate();
