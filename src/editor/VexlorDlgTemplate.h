// SPDX-License-Identifier: MIT
// Template 102: the editor dialog's controls in dialog units.
#pragma once

#include "platform/DialogTemplate.h"

constexpr int IDD_VEXLOR_DIALOG = 102;

const DialogTemplate& EditorDialogTemplate();
