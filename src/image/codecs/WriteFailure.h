// SPDX-License-Identifier: MIT
// The words for a file write that failed: a writer's own sentence, then the
// system's reason when there is one ("No space left on device"), so that a
// full disk is told apart from a file that went away.
#pragma once

#include <cstddef>

// Writes "<what>: <reason>" (or <what> alone when `systemError` is 0) into
// `text` of `size` bytes. No allocation: the PNG writer calls it just before
// a long jump.
void WriteFailureText(char* text, size_t size, const char* what, int systemError);
