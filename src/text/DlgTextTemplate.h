// SPDX-License-Identifier: MIT
// Template 130: the Add-Text dialog's controls in dialog units.
#pragma once

#include "platform/DialogTemplate.h"

constexpr int IDD_DIALOG_TEXT = 130;

const DialogTemplate& TextDialogTemplate();
