// SPDX-License-Identifier: MIT
// What an operation on a picture, or a save, came to: applied; refused,
// leaving the picture as it was, with the reason where there is one; or
// failed, with a message and, when the failure was the system's (a missing
// folder, a permission, a full disk), its error number.
//
// CPicture's operations keep their success flag and their last error; this
// is the one place that reads the two together, so callers never have to.
#pragma once

#include <string>
#include <utility>

#include "image/Picture.h"

struct Outcome {
    enum class Kind { kApplied, kRefused, kFailed };

    Kind kind = Kind::kApplied;
    std::string message;  // refused: the reason (may be empty); failed: what went wrong
    int systemError = 0;  // failed at the system's level: its errno; otherwise 0

    static Outcome Applied() { return Outcome(); }
    static Outcome Refused(std::string reason = std::string()) { return {Kind::kRefused, std::move(reason), 0}; }
    static Outcome Failed(std::string message, int systemError = 0) {
        return {Kind::kFailed, std::move(message), systemError};
    }

    bool IsApplied() const { return kind == Kind::kApplied; }
    bool IsRefused() const { return kind == Kind::kRefused; }
    bool IsFailed() const { return kind == Kind::kFailed; }
};

// What an operation that returned `ok` on `picture` came to, by the
// operations' contract: one that fails for a reason of its own (memory, the
// picture limit) leaves that reason in the last error or leaves the picture
// without pixels; one that returns false with neither refused its arguments
// (an empty crop, a zero size) before touching a pixel. Read the last error
// only after clearing it before the operation: RunPictureOperation does both.
Outcome OutcomeOf(bool ok, const CPicture& picture);

// Clears the picture's last error, so that an earlier step's message cannot
// pass for this one's, runs `operation(picture)` and says what it came to.
template <class Operation>
Outcome RunPictureOperation(CPicture& picture, Operation&& operation) {
    picture.SetLastError("");
    const bool ok = std::forward<Operation>(operation)(picture);
    return OutcomeOf(ok, picture);
}
