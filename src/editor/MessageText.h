// SPDX-License-Identifier: MIT
// A session's message as the window shows it: the pattern translated, then
// the values put in (up to three), each a message translated the same way or
// plain text.
#pragma once

#include <QString>

#include "session/UiMessage.h"

QString MessageText(const UiMessage& message);
