#include "cli/ApplyCommand.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <ostream>

#include "cli/OperationParser.h"
#include "image/ExifOrientation.h"
#include "image/Picture.h"
#include "image/PictureFileName.h"
#include "image/PictureTypes.h"
#include "posix/OutputPath.h"

namespace {

const char kProgram[] = "vexlor";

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

void UsageHint(std::ostream& err) {
    err << "usage: " << kProgram << " apply IN OUT [OP ...]\n"
        << "Try '" << kProgram << " --help' for the list of operations.\n";
}

}  // namespace

std::string InputPath(const std::string& path) { return path == "-" ? "/dev/stdin" : path; }

bool CheckOutputFile(const std::string& path, std::ostream& err) {
    OutputTarget target;
    std::string reason;
    if (ResolveOutputPath(path, target, reason)) return true;
    err << kProgram << ": cannot write '" << path << "': " << reason << "\n";
    return false;
}

int RunApplyCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() < 2) {
        err << kProgram << ": apply needs an input and an output file\n";
        UsageHint(err);
        return kExitUsage;
    }
    const std::string& inPath = args[0];
    const std::string& outPath = args[1];
    const uint32_t outType = PictureFormatForName(outPath);
    if (outType == kFormatNone) {
        err << kProgram << ": cannot tell the output format of '" << outPath
            << "': the name must end in .bmp, .jpg, .jpeg or .png\n";
        UsageHint(err);
        return kExitUsage;
    }

    // Every operation is understood before any file is read or written.
    std::vector<Operation> ops(args.size() - 2);
    for (size_t i = 2; i < args.size(); ++i) {
        std::string error;
        if (!ParseOperation(args[i], ops[i - 2], error)) {
            err << kProgram << ": " << error << "\n";
            UsageHint(err);
            return kExitUsage;
        }
    }

    if (!CheckOutputFile(outPath, err)) return kExitFailure;

    CPicture picture;
    if (!picture.Load(InputPath(inPath).c_str(), kFormatNone)) {
        ReportLoadFailure(err, "", inPath, picture);
        return kExitFailure;
    }
    // The stored orientation is kept unless asked for; once turned upright
    // the picture has no orientation left for a second auto-orient.
    int orientation = picture.GetType() == kFormatJpeg ? ReadExifOrientation(inPath) : 1;
    for (Operation& op : ops) {
        if (op.kind != OperationKind::AutoOrient) continue;
        op.args = {orientation};
        orientation = 1;
    }
    std::vector<std::unique_ptr<CPicture>> mixSources(ops.size());
    for (size_t i = 0; i < ops.size(); ++i) {
        if (ops[i].kind != OperationKind::Mix) continue;
        mixSources[i] = std::make_unique<CPicture>();
        if (!mixSources[i]->Load(ops[i].file.c_str(), kFormatNone)) {
            ReportLoadFailure(err, "the picture to mix ", ops[i].file, *mixSources[i]);
            return kExitFailure;
        }
    }

    // An operation that refuses its arguments (an empty crop, a zero size)
    // leaves the picture untouched. Most refuse before they change anything
    // and run on the picture itself: the editor copies for its undo ring, but
    // here a copy would only cost a pass over the picture and its fresh
    // pages. The few that can fail halfway work on a copy that replaces the
    // picture only on success. One that fails for any other reason (memory,
    // the picture limit) ends the command: writing the unchanged picture
    // would pass for success.
    for (size_t i = 0; i < ops.size(); ++i) {
        picture.SetLastError("");
        CPicture copy;
        const bool onCopy = MayChangePictureOnFailure(ops[i]);
        if (onCopy) {
            copy.Copy(picture, true, true, true);
            if (!copy.IsValid()) {
                err << kProgram << ": '" << ops[i].text << "' failed: " << copy.LastError() << "\n";
                return kExitFailure;
            }
        }
        CPicture& work = onCopy ? copy : picture;
        const OperationOutcome outcome = RunOperation(ops[i], work, mixSources[i].get());
        if (outcome == OperationOutcome::Failed) {
            err << kProgram << ": '" << ops[i].text << "' failed: " << work.LastError() << "\n";
            return kExitFailure;
        }
        if (outcome == OperationOutcome::Applied) {
            if (onCopy) picture.Transfer(copy);
        } else {
            err << kProgram << ": warning: '" << ops[i].text << "' did not apply; the picture is left as it was\n";
        }
        mixSources[i].reset();
    }

    // Messages from earlier operations must not pass for the writer's.
    picture.SetLastError("");
    errno = 0;
    if (!picture.Save(outPath.c_str(), outType)) {
        const int savedErrno = errno;
        std::string reason = picture.LastError();
        if (reason.empty() && savedErrno != 0) reason = std::strerror(savedErrno);
        err << kProgram << ": cannot write '" << outPath << "'";
        if (!reason.empty()) err << ": " << reason;
        err << "\n";
        return kExitFailure;
    }
    (void)out;
    return kExitOk;
}
