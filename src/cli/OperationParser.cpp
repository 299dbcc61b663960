// SPDX-License-Identifier: MIT
#include "cli/OperationParser.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "image/ExifOrientation.h"
#include "image/Picture.h"
#include "image/effects/EffectRegistry.h"

namespace {

// Turns the text of one operation, such as "crop:0,0,10,10", into an Operation and later carries
// that Operation out on a picture. ParseOperation splits at the colon, finds the name among the
// effects or in kForms, and lets ParseArguments check and store the values. ApplyOperation then
// reads those values by position without checking their number, so the layout ParseArguments
// leaves for a kind and the indexes used there must change together. RunOperation wraps that call
// to turn its yes or no into an Outcome.
struct ParametricForm {
    const char* name;
    OperationKind kind;
    const char* synopsis;
};

// Operations that take arguments after a colon. The name is matched exactly, and the synopsis is
// what error messages show the user. A new row also needs a case in ParseArguments and one in
// ApplyOperation.
const ParametricForm kForms[] = {
    {"crop", OperationKind::Crop, "crop:L,T,R,B"},
    {"resample", OperationKind::Resample, "resample:W,H[,MODE]"},
    {"filter", OperationKind::Filter, "filter:K1,...,Kn,DIV,OFF"},
    {"noise", OperationKind::Noise, "noise:LEVEL"},
    {"light", OperationKind::Light, "light:B,C"},
    {"circle", OperationKind::Circle, "circle:TYPE,RMAX,KOEFF"},
    {"huepalette", OperationKind::HuePalette, "huepalette:C"},
    {"mix", OperationKind::Mix, "mix:FILE,MODE,DX,DY[,ALPHA]"},
};

const ParametricForm* FindForm(std::string_view name) {
    for (const ParametricForm& f : kForms) {
        if (name == f.name) return &f;
    }
    return nullptr;
}

// Keeps empty fields, so "1,,2" gives three and an empty text gives one empty field; the number
// parsers then refuse them. The fields are views into `text` and are valid only as long as its
// characters are.
std::vector<std::string_view> SplitFields(std::string_view text) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) {
            fields.push_back(text.substr(start));
            return fields;
        }
        fields.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
}

std::string Quote(std::string_view s) { return "'" + std::string(s) + "'"; }

// Reads every field as a 32-bit integer, or names the first one that is not.
bool ParseInts(const std::vector<std::string_view>& fields, size_t first, size_t count, std::vector<int32_t>& out,
               std::string& error) {
    // The caller has to check the number of fields first, as the index is not tested here. Values
    // read before a bad field stay in `out`.
    for (size_t i = first; i < first + count; ++i) {
        int32_t v = 0;
        if (!ParseInt32(fields[i], v)) {
            error = Quote(fields[i]) + " is not a whole number in the 32-bit range";
            return false;
        }
        out.push_back(v);
    }
    return true;
}

bool ParseReal(std::string_view field, float& out, std::string& error) {
    if (!ParseFloat(field, out)) {
        error = Quote(field) + " is not a finite number";
        return false;
    }
    return true;
}

// Side of the square that n values fill, or -1 when they fill none: 9 gives 3, 8 gives -1. The
// floating-point root is only a first guess; the two loops move it to the exact whole root, so
// rounding cannot decide the answer.
int32_t SquareSide(size_t n) {
    auto side = static_cast<size_t>(std::sqrt(static_cast<double>(n)));
    while (side * side > n) --side;
    while ((side + 1) * (side + 1) <= n) ++side;
    return side * side == n ? static_cast<int32_t>(side) : -1;
}

bool ParseArguments(const ParametricForm& form, std::string_view rest, Operation& op, std::string& error) {
    std::vector<std::string_view> fields = SplitFields(rest);
    const size_t n = fields.size();
    auto wrongCount = [&](const char* expected) {
        error = std::string(form.name) + " takes " + expected + " (" + form.synopsis + ")";
        return false;
    };

    switch (form.kind) {
        case OperationKind::Crop:
            if (n != 4) return wrongCount("4 numbers");
            return ParseInts(fields, 0, 4, op.args, error);
        case OperationKind::Resample:
            if (n != 2 && n != 3) return wrongCount("2 or 3 numbers");
            if (!ParseInts(fields, 0, n, op.args, error)) return false;
            // The default is stored as a third value, so ApplyOperation can read a mode from
            // args[2] whichever form was typed.
            if (n == 2) op.args.push_back(1);  // nearest pixel, the editor's mode
            return true;
        case OperationKind::Filter: {
            if (n < 3) return wrongCount("a kernel, a divisor and an offset");
            // The last two fields are the divisor and the offset, the rest the kernel. With 11
            // fields, 9 are kernel values and the side is 3; with 12, 10 remain and the operation
            // is refused.
            if (SquareSide(n - 2) < 1) {
                error = std::to_string(n - 2) + " kernel values do not make a square (" + form.synopsis + ")";
                return false;
            }
            return ParseInts(fields, 0, n, op.args, error);
        }
        case OperationKind::Noise:
            if (n != 1) return wrongCount("1 number");
            return ParseInts(fields, 0, 1, op.args, error);
        case OperationKind::Light:
            if (n != 2) return wrongCount("2 numbers");
            return ParseInts(fields, 0, 2, op.args, error);
        case OperationKind::Circle:
            if (n != 3) return wrongCount("3 numbers");
            // Only TYPE and RMAX are whole numbers and go into args; KOEFF may have decimals and
            // goes into op.real.
            if (!ParseInts(fields, 0, 2, op.args, error)) return false;
            if (op.args[0] < 0) {
                error = "circle TYPE must be 0 or more (" + std::string(form.synopsis) + ")";
                return false;
            }
            return ParseReal(fields[2], op.real, error);
        case OperationKind::HuePalette:
            if (n != 1) return wrongCount("1 number");
            return ParseReal(fields[0], op.real, error);
        case OperationKind::Mix:
            // The file name ends at the first comma; the numbers follow it.
            if (n != 4 && n != 5) return wrongCount("a file and 3 or 4 numbers");
            if (fields[0].empty()) {
                error = "mix needs a file name (" + std::string(form.synopsis) + ")";
                return false;
            }
            op.file = std::string(fields[0]);
            if (!ParseInts(fields, 1, n - 1, op.args, error)) return false;
            // The four fields FILE,MODE,DX,DY leave three numbers in args, and this adds ALPHA 0
            // as the fourth. The check below and ApplyOperation both rely on args[3] being there.
            if (n == 4) op.args.push_back(0);
            if (op.args[3] != 0 && op.args[3] != 1) {
                error = "mix ALPHA must be 0 or 1 (" + std::string(form.synopsis) + ")";
                return false;
            }
            return true;
        case OperationKind::Effect:
        case OperationKind::AutoOrient:  // named alone, like an effect: no arguments to parse
            // No row of kForms has these kinds, so parsing does not get here. Naming them instead
            // of using a default lets a compiler warn about a kind that was forgotten.
            break;
    }
    return false;
}

}  // namespace

// Meaningful for Filter only, where args ends with the divisor and the offset. Too few values give
// 0, a count that makes no square -1.
int32_t Operation::KernelSize() const { return args.size() >= 3 ? SquareSide(args.size() - 2) : 0; }

// Accepts the text only if all of it is a decimal number that fits: "0240" gives 240, while "12x",
// " 5" and "3000000000" are refused. `value` is written on success alone, so a caller's default
// survives a failure.
bool ParseInt32(std::string_view text, int32_t& value) {
    // from_chars takes a minus sign but not a plus sign.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') {
        // The plus is dropped only when no second sign follows; otherwise "+-5" would pass as -5.
        text.remove_prefix(1);
    }
    if (text.empty()) return false;
    int32_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, 10);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    value = v;
    return true;
}

bool ParseFloat(std::string_view text, float& value) {
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') {
        text.remove_prefix(1);
    }
    if (text.empty()) return false;
    // Only decimal digits, a point and an exponent: no "inf", "nan" or hex.
    for (char c : text) {
        bool ok = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
        if (!ok) return false;
    }
    float v = 0.0f;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    // A number too large for a float, such as "1e99", is reported through ec. Comparing `end`
    // refuses leftovers such as the second point in "1.2.3", which the character test lets
    // through.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) {
        return false;
    }
    value = v;
    return true;
}

// On failure `error` holds a message for the user and `op` may be partly filled, so it should not
// be run. On success an effect is kept as a pointer to its registry entry, not as a copy.
bool ParseOperation(std::string_view text, Operation& op, std::string& error) {
    op = Operation();
    op.text = std::string(text);

    // Only the first colon separates, so a file name in mix may contain others. Without a colon,
    // substr takes the whole text as the name.
    const size_t colon = text.find(':');
    const std::string_view name = text.substr(0, colon);
    const EffectEntry* effect = FindEffectByName(name);
    if (effect == nullptr) effect = FindEffectByCaption(name);
    const ParametricForm* form = FindForm(name);

    // The colon settles which meaning is tried first: a bare name is looked up as an effect before
    // a form, a name with a colon as a form before an effect. The other lookup then serves to give
    // a more helpful error than "unknown operation".
    if (colon == std::string_view::npos) {
        if (name == kAutoOrientName) {
            op.kind = OperationKind::AutoOrient;
            return true;
        }
        if (effect != nullptr) {
            op.kind = OperationKind::Effect;
            op.effect = effect;
            return true;
        }
        if (form != nullptr) {
            error = std::string(form->name) + " needs arguments (" + form->synopsis + ")";
            return false;
        }
    } else {
        if (form != nullptr) {
            op.kind = form->kind;
            if (!ParseArguments(*form, text.substr(colon + 1), op, error)) {
                error = Quote(text) + ": " + error;
                return false;
            }
            return true;
        }
        if (effect != nullptr) {
            error = Quote(text) + ": " + std::string(name) + " takes no arguments";
            return false;
        }
    }
    error = "unknown operation " + Quote(text);
    return false;
}

bool MayChangePictureOnFailure(const Operation& op) {
    // Compares registry entries rather than op.text, because the user may have typed the caption
    // instead of the name.
    return op.kind == OperationKind::Effect && op.effect == FindEffectByName("pseudocolor");
}

// Expects an Operation filled as ParseOperation does it. `mixSource` matters to Mix alone and may
// be null for the other kinds; Mix returns false without it, as op.file is not loaded here.
bool ApplyOperation(const Operation& op, CPicture& picture, const CPicture* mixSource) {
    const std::vector<int32_t>& a = op.args;
    switch (op.kind) {
        case OperationKind::Effect: return op.effect != nullptr && op.effect->apply(picture);
        case OperationKind::Crop: return picture.Crop(a[0], a[1], a[2], a[3]);
        case OperationKind::Resample: return picture.Resample(a[0], a[1], static_cast<ResampleMode>(a[2]));
        case OperationKind::Filter: {
            // n is the number of kernel values, which come first in args; a[n] is therefore the
            // divisor and a[n + 1] the offset. For a 3 x 3 kernel these are a[9] and a[10].
            const size_t n = a.size() - 2;
            return picture.Filter(a.data(), op.KernelSize(), a[n], a[n + 1]);
        }
        case OperationKind::Noise: return picture.Noise(a[0]);
        case OperationKind::Light: return picture.Light(a[0], a[1]);
        case OperationKind::Circle: return picture.CircleTransform(static_cast<CircleKind>(a[0]), a[1], op.real);
        case OperationKind::HuePalette:
            // The result of HuePalette is not used, so an invalid picture has to be caught before
            // the call to be reported as a failure.
            if (!picture.IsValid()) return false;
            picture.HuePalette(op.real);
            return true;
        case OperationKind::Mix:
            if (mixSource == nullptr || !picture.IsValid()) return false;
            picture.Mix(*mixSource, static_cast<MixMode>(a[0]), a[1], a[2], a[3] != 0);
            // Mix has no flag of its own; a refused alpha plane leaves a message.
            return picture.LastError()[0] == '\0';
        // ParseOperation leaves args empty for this kind, so 1 is passed unless a caller has put a
        // value there.
        case OperationKind::AutoOrient: return picture.IsValid() && AutoOrient(picture, a.empty() ? 1 : a[0]);
    }
    return false;
}

Outcome RunOperation(const Operation& op, CPicture& picture, const CPicture* mixSource) {
    // The lambda works on the picture it is handed, not on `picture` directly, which leaves
    // RunPictureOperation to choose the object that is changed.
    return RunPictureOperation(picture, [&](CPicture& p) { return ApplyOperation(op, p, mixSource); });
}
