// SPDX-License-Identifier: MIT
// Why a file could not be written, in the user's language.
#pragma once

#include "session/UiMessage.h"

// A Chinese text (translated when the window shows it) for the system errors a user meets when saving (no
// permission, read-only file system, disk or quota full, missing folder,
// name too long); the system's own text for any other error number.
UiMessage SystemErrorText(int errorNumber);
