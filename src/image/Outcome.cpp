// SPDX-License-Identifier: MIT
#include "image/Outcome.h"

Outcome OutcomeOf(bool ok, const CPicture& picture) {
    // Tested before ok, so even an operation that returned true counts as failed if it left an
    // error.
    if (!picture.IsValid() || picture.LastError()[0] != '\0') return Outcome::Failed(picture.LastError());
    return ok ? Outcome::Applied() : Outcome::Refused();
}
