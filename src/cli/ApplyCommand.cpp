// SPDX-License-Identifier: MIT
#include "cli/ApplyCommand.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <ostream>
#include <utility>

#include "cli/OperationParser.h"
#include "cli/OptionSyntax.h"
#include "image/ByteStream.h"
#include "image/ExifOrientation.h"
#include "image/Picture.h"
#include "image/PictureFileName.h"
#include "image/PictureSave.h"
#include "image/PictureTypes.h"
#include "posix/OutputPath.h"

namespace {

// Every message of the command starts with its name.
const char kProgram[] = "vexlor apply";

// Why a file could not be opened for reading, in the system's words.
std::string ReasonUnreadable(const std::string& path) {
    errno = 0;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f != nullptr) {
        std::fclose(f);
        return std::string();
    }
    return std::strerror(errno);
}

void ReportLoadFailure(std::ostream& err, const char* what, const std::string& path, const CPicture& picture) {
    // A folder opens for reading on Linux and then fails as a picture; its
    // own reason says more than the decoder's.
    struct stat st {};
    std::string reason;
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) reason = std::strerror(EISDIR);
    if (reason.empty()) reason = picture.LastError();
    if (reason.empty()) reason = ReasonUnreadable(path);
    err << kProgram << ": cannot open " << what << "'" << path << "'";
    if (!reason.empty()) err << ": " << reason;
    err << "\n";
}

void UsageHint(std::ostream& err) { err << kTryHelp << "\n"; }

// What `vexlor apply` was asked: its words sorted into options and operands.
struct ApplyArguments {
    std::string inPath;
    std::string outPath;
    bool quiet = false;              // -q, --quiet: no warnings
    bool toStandardOutput = false;   // OUT -
    uint32_t outType = kFormatNone;  // by OUT's name, or --format for OUT -
    std::vector<Operation> ops;
};

// Reads the options, IN, OUT and the operations; every operation is
// understood before any file is read or written. kExitOk, or the usage
// error's exit code. The options may stand anywhere before "--".
int ParseApplyArguments(const std::vector<std::string>& given, ApplyArguments& a, std::ostream& err) {
    CommandWords words = SplitCommandWords(given, {"--format"});
    std::string format;
    std::vector<std::string> args;
    for (size_t i = 0; i < words.options.size(); ++i) {
        const std::string& word = words.options[i];
        if (word == "-q" || word == "--quiet") {
            a.quiet = true;
        } else if (word == "--format") {
            if (i + 1 >= words.options.size()) {
                err << kProgram << ": --format needs jpg, bmp or png\n";
                UsageHint(err);
                return kExitUsage;
            }
            format = words.options[++i];
        } else {
            args.push_back(word);
        }
    }
    args.insert(args.end(), words.operands.begin(), words.operands.end());
    if (args.size() < 2) {
        err << kProgram << ": apply needs an input and an output file\n";
        UsageHint(err);
        return kExitUsage;
    }
    a.inPath = args[0];
    a.outPath = args[1];
    a.toStandardOutput = a.outPath == "-";
    if (a.toStandardOutput) {
        if (format == "jpg" || format == "jpeg" || format == "bmp" || format == "png")
            a.outType = PictureFormatForName("." + format);
        if (a.outType == kFormatNone) {
            err << kProgram << ": writing to standard output (OUT -) needs --format jpg, bmp or png\n";
            UsageHint(err);
            return kExitUsage;
        }
    } else {
        if (!format.empty()) {
            err << kProgram << ": --format is for OUT - (standard output); the name '" << a.outPath
                << "' ends in its own format\n";
            UsageHint(err);
            return kExitUsage;
        }
        a.outType = PictureFormatForName(a.outPath);
        if (a.outType == kFormatNone) {
            err << kProgram << ": cannot tell the output format of '" << a.outPath
                << "': the name must end in .bmp, .jpg, .jpeg or .png\n";
            UsageHint(err);
            return kExitUsage;
        }
    }

    a.ops.assign(args.size() - 2, Operation());
    for (size_t i = 2; i < args.size(); ++i) {
        std::string error;
        if (!ParseOperation(args[i], a.ops[i - 2], error)) {
            err << kProgram << ": " << error << "\n";
            UsageHint(err);
            return kExitUsage;
        }
    }
    return kExitOk;
}

// Reads IN and the pictures to mix in, and gives auto-orient the input's
// orientation. False once a failure has been reported.
bool LoadInputs(const std::string& inPath, std::vector<Operation>& ops, CPicture& picture,
                std::vector<std::unique_ptr<CPicture>>& mixSources, std::ostream& err) {
    if (!picture.Load(InputPath(inPath).c_str(), kFormatNone)) {
        ReportLoadFailure(err, "", inPath, picture);
        return false;
    }
    // The stored orientation is kept unless asked for; once turned upright
    // the picture has no orientation left for a second auto-orient. The
    // orientation is what the bytes just read record, whatever the input's
    // name or source.
    int orientation = picture.GetExifOrientation();
    for (Operation& op : ops) {
        if (op.kind != OperationKind::AutoOrient) continue;
        op.args = {orientation};
        orientation = 1;
    }
    mixSources.resize(ops.size());
    for (size_t i = 0; i < ops.size(); ++i) {
        if (ops[i].kind != OperationKind::Mix) continue;
        mixSources[i] = std::make_unique<CPicture>();
        if (!mixSources[i]->Load(ops[i].file.c_str(), kFormatNone)) {
            ReportLoadFailure(err, "the picture to mix ", ops[i].file, *mixSources[i]);
            return false;
        }
    }
    return true;
}

// Runs the operations in order. False once a failure has been reported.
bool RunOperations(const ApplyArguments& a, CPicture& picture, std::vector<std::unique_ptr<CPicture>>& mixSources,
                   std::ostream& err) {
    // An operation that refuses its arguments (an empty crop, a zero size)
    // leaves the picture untouched. Most refuse before they change anything
    // and run on the picture itself: the editor copies for its undo ring, but
    // here a copy would only cost a pass over the picture and its fresh
    // pages. The few that can fail halfway work on a copy that replaces the
    // picture only on success. One that fails for any other reason (memory,
    // the picture limit) ends the command: writing the unchanged picture
    // would pass for success.
    const std::vector<Operation>& ops = a.ops;
    for (size_t i = 0; i < ops.size(); ++i) {
        picture.SetLastError("");
        CPicture copy;
        const bool onCopy = MayChangePictureOnFailure(ops[i]);
        if (onCopy) {
            copy.Copy(picture, true, true);
            if (!copy.IsValid()) {
                err << kProgram << ": " << a.inPath << ": '" << ops[i].text << "' failed: " << copy.LastError() << "\n";
                return false;
            }
        }
        CPicture& work = onCopy ? copy : picture;
        const Outcome outcome = RunOperation(ops[i], work, mixSources[i].get());
        if (outcome.IsFailed()) {
            err << kProgram << ": " << a.inPath << ": '" << ops[i].text << "' failed: " << outcome.message << "\n";
            return false;
        }
        if (outcome.IsApplied()) {
            if (onCopy) picture = std::move(copy);
        } else if (!a.quiet) {
            err << kProgram << ": warning: '" << ops[i].text << "' did not apply to '" << a.inPath
                << "'; the picture is left as it was\n";
        }
        mixSources[i].reset();
    }
    return true;
}

// Writes OUT, or standard output. False once a failure has been reported.
bool WriteOutput(CPicture& picture, const ApplyArguments& a, std::ostream& out, std::ostream& err) {
    // Messages from earlier operations must not pass for the writer's.
    picture.SetLastError("");
    if (a.toStandardOutput) {
        // Encoded whole first: a picture the writer refuses sends no bytes.
        CMemStream encoded;
        if (!picture.Encode(encoded, a.outType)) {
            err << kProgram << ": cannot write standard output: " << picture.LastError() << "\n";
            return false;
        }
        const std::vector<uint8_t>& bytes = encoded.Data();
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            err << kProgram << ": cannot write standard output: " << std::strerror(errno) << "\n";
            return false;
        }
        return true;
    }
    const Outcome saved = SavePicture(picture, a.outPath.c_str(), a.outType);
    if (!saved.IsApplied()) {
        std::string reason = saved.message;
        if (reason.empty() && saved.systemError != 0) reason = std::strerror(saved.systemError);
        err << kProgram << ": cannot write '" << a.outPath << "'";
        if (!reason.empty()) err << ": " << reason;
        err << "\n";
        return false;
    }
    return true;
}

}  // namespace

std::string InputPath(const std::string& path) { return path == "-" ? "/dev/stdin" : path; }

bool CheckOutputFile(const char* command, const std::string& path, std::ostream& err) {
    OutputTarget target;
    std::string reason;
    if (ResolveOutputPath(path, target, reason)) return true;
    err << command << ": cannot write '" << path << "': " << reason << "\n";
    return false;
}

int RunApplyCommand(const std::vector<std::string>& given, std::ostream& out, std::ostream& err) {
    ApplyArguments a;
    const int parsed = ParseApplyArguments(given, a, err);
    if (parsed != kExitOk) return parsed;
    if (!a.toStandardOutput && !CheckOutputFile(kProgram, a.outPath, err)) return kExitFailure;

    CPicture picture;
    std::vector<std::unique_ptr<CPicture>> mixSources;
    if (!LoadInputs(a.inPath, a.ops, picture, mixSources, err)) return kExitFailure;
    if (!RunOperations(a, picture, mixSources, err)) return kExitFailure;
    return WriteOutput(picture, a, out, err) ? kExitOk : kExitFailure;
}
