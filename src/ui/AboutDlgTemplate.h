// SPDX-License-Identifier: MIT
// Template 100: the About box's controls in dialog units.
#pragma once

#include "platform/DialogTemplate.h"

constexpr int IDD_ABOUTBOX = 100;

const DialogTemplate& AboutDialogTemplate();
