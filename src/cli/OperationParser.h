// SPDX-License-Identifier: MIT
// The operations of `vexlor apply`: parsing their texts and running them.
//
// Every text is parsed before any file is touched, so a typing mistake in
// the fifth operation never leaves a half-made output behind.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "image/Outcome.h"

class CPicture;
struct EffectEntry;

enum class OperationKind {
    Effect,      // one of the editor's effects, by name or caption
    Crop,        // args: left, top, right, bottom
    Resample,    // args: width, height, mode
    Filter,      // args: k1..kn, divisor, offset (n a square)
    Noise,       // args: level
    Light,       // args: brightness, contrast
    Circle,      // args: type, rmax; real: koeff
    HuePalette,  // real: correction
    Mix,         // file; args: mode, dx, dy, alpha (0 or 1)
    AutoOrient,  // args: the input's EXIF orientation, set once the input is read
};

// The operation that turns a camera photo upright.
constexpr const char* kAutoOrientName = "auto-orient";

struct Operation {
    OperationKind kind = OperationKind::Effect;
    std::string text;                     // as typed, for messages
    const EffectEntry* effect = nullptr;  // Effect only
    std::vector<int32_t> args;
    float real = 0.0f;
    std::string file;  // Mix only

    // Filter only: the kernel's side (the square root of its length).
    int32_t KernelSize() const;
};

// Parses one operation text. On failure returns false and puts a one-line
// reason (without a program prefix) into `error`.
bool ParseOperation(std::string_view text, Operation& op, std::string& error);

// Runs the operation on the picture. `mixSource` is the picture loaded from
// the Mix operation's file (ignored by the other kinds). Returns the
// operation's own success flag; operations without one report true.
bool ApplyOperation(const Operation& op, CPicture& picture, const CPicture* mixSource);

// Runs the operation and says what it came to (see Outcome): refused
// arguments leave the picture as it was; a failure carries the operation's
// own message.
Outcome RunOperation(const Operation& op, CPicture& picture, const CPicture* mixSource);

// Whether a run of the operation that reports failure may still have changed
// the picture. The others refuse before they touch a pixel, or build their
// result aside and only swap it in once it is complete, so they can run on
// the picture itself; the pseudo-colour effect recolours the palette even
// when its grey conversion failed.
bool MayChangePictureOnFailure(const Operation& op);

// Strict number parsing: the whole text must be the number. Integers take an
// optional sign and decimal digits and must fit in 32 bits; reals must be
// finite and fit in single precision.
bool ParseInt32(std::string_view text, int32_t& value);
bool ParseFloat(std::string_view text, float& value);
