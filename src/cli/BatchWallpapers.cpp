// SPDX-License-Identifier: MIT
#include "cli/BatchWallpapers.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "cli/ApplyCommand.h"
#include "cli/BatchInputs.h"
#include "cli/BatchProgress.h"
#include "cli/OperationParser.h"
#include "cli/OptionSyntax.h"
#include "cli/PlaceKeys.h"
#include "cli/WallpaperCommand.h"
#include "image/ops/Random.h"
#include "image/ops/RowBands.h"
#include "posix/AvailableCores.h"
#include "posix/WorkerProcesses.h"

namespace {

const char kPrefix[] = "vexlor wallpaper: ";
constexpr int kExitInterrupted = 130;
// More workers than this only queue for the same cores and memory.
constexpr int32_t kMaxJobs = 256;

struct BatchOptions {
    std::string pattern;
    size_t jobs = 0;
    Shard shard;
    bool recursive = false, skipExisting = false, quiet = false;
    std::vector<std::string> paths;   // as given: files and folders
    std::vector<std::string> sizes;   // WxH as the lone run names its files
    std::vector<std::string> shared;  // every other word, passed on to each run
};

std::set<std::string> BatchValueOptions() {
    std::set<std::string> values = WallpaperValueOptions();
    values.insert({"--out", "--jobs", "--shard"});
    return values;
}

// "0240x320" as the lone run writes it into a name: "240x320".
std::string SizeText(const std::string& value) {
    const size_t x = value.find('x');
    int32_t w = 0, h = 0;
    if (x == std::string::npos || !ParseInt32(std::string_view(value).substr(0, x), w) ||
        !ParseInt32(std::string_view(value).substr(x + 1), h))
        return value;
    return std::to_string(w) + "x" + std::to_string(h);
}

// The words of one lone run: IN, OUT with {name} filled in, the sizes to make.
std::vector<std::string> LoneRun(const BatchOptions& o, const std::string& input,
                                 const std::vector<std::string>& sizes) {
    std::vector<std::string> words = o.shared;
    for (const std::string& size : sizes) words.insert(words.end(), {"--size", size});
    words.insert(words.end(), {"--", input, WithName(o.pattern, InputStem(input))});
    return words;
}

std::string ParseBatch(const std::vector<std::string>& args, BatchOptions& o) {
    const std::set<std::string> values = BatchValueOptions();
    const CommandWords words = SplitCommandWords(args, values);
    const std::vector<std::string>& a = words.options;
    bool hasOut = false;
    for (size_t i = 0; i < a.size(); ++i) {
        const bool hasValue = i + 1 < a.size();
        if (a[i] == "--out") {
            if (!hasValue || a[i + 1].empty()) return "--out needs a PATTERN such as walls/{name}-{size}.jpg";
            o.pattern = a[++i];
            hasOut = true;
        } else if (a[i] == "--jobs") {
            int32_t jobs = 0;
            if (!hasValue || !ParseInt32(a[i + 1], jobs) || jobs < 1 || jobs > kMaxJobs)
                return "--jobs needs a number of workers from 1 to " + std::to_string(kMaxJobs);
            o.jobs = static_cast<size_t>(jobs);
            ++i;
        } else if (a[i] == "--shard") {
            if (!hasValue || !ParseShard(a[i + 1], o.shard))
                return "--shard needs K/N, the K-th of N slices (1 <= K <= N), e.g. 2/4";
            ++i;
        } else if (a[i] == "--recursive") {
            o.recursive = true;
        } else if (a[i] == "--skip-existing") {
            o.skipExisting = true;
        } else if (a[i] == "--quiet") {
            o.quiet = true;
        } else if (a[i] == "--size") {
            if (!hasValue) return "--size needs WxH";
            o.sizes.push_back(a[++i]);
        } else if (a[i].size() > 1 && a[i][0] == '-' && a[i][1] == '-') {
            o.shared.push_back(a[i]);
            if (values.count(a[i]) && hasValue) o.shared.push_back(a[++i]);
        } else {
            o.paths.push_back(a[i]);
        }
    }
    o.paths.insert(o.paths.end(), words.operands.begin(), words.operands.end());
    if (!hasOut) return "--out needs a PATTERN";
    if (o.pattern == "-") return "--out - (standard output) cannot take several inputs; name a PATTERN";
    if (o.paths.empty()) return "wallpaper --out needs at least one input: a picture or a folder";
    for (const std::string& path : o.paths)
        if (path == "-") return "standard input (-) cannot be one of the inputs of --out";
    // Everything a lone run would refuse (sizes, the format of the names,
    // the options together) is refused here, once, before any work.
    const std::string check = WallpaperArgumentsError(LoneRun(o, "input.jpg", o.sizes));
    if (!check.empty()) return check;
    for (std::string& size : o.sizes) size = SizeText(size);
    return std::string();
}

// One photo to make: the sizes whose files are still to be written.
struct Job {
    std::string input;
    std::vector<std::string> sizes;
};

volatile std::sig_atomic_t g_stop = 0;
void RequestStop(int) { g_stop = 1; }

// Ctrl+C, hang-up or a kill stop the workers and leave the summary; the
// previous handlers come back when the batch ends.
class StopOnSignals {
public:
    StopOnSignals() {
        g_stop = 0;
        struct sigaction ours {};
        ours.sa_handler = RequestStop;
        sigemptyset(&ours.sa_mask);
        for (size_t i = 0; i < kCount; ++i) ::sigaction(kSignals[i], &ours, &m_previous[i]);
    }
    ~StopOnSignals() {
        for (size_t i = 0; i < kCount; ++i) ::sigaction(kSignals[i], &m_previous[i], nullptr);
    }

private:
    static constexpr size_t kCount = 3;
    static constexpr int kSignals[kCount] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction m_previous[kCount] {};
};

// The file a photo's run writes for one size: the pattern with {name} and
// {size} filled in.
std::string OutputFor(const BatchOptions& o, const std::string& input, const std::string& size) {
    return WithSize(WithName(o.pattern, InputStem(input)), size);
}

// Which file a path names. A wallpaper is written beside its name and
// renamed over it, so a name whose file changed while a photo was being
// made was written whole by that photo's run.
struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    bool operator!=(const FileIdentity& other) const {
        return exists != other.exists || device != other.device || inode != other.inode;
    }
};

FileIdentity IdentityOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return {};
    return {true, info.st_dev, info.st_ino};
}

}  // namespace

bool IsWallpaperBatch(const std::vector<std::string>& args) {
    const std::set<std::string> values = BatchValueOptions();
    const CommandWords words = SplitCommandWords(args, values);
    for (size_t i = 0; i < words.options.size(); ++i) {
        if (words.options[i] == "--out") return true;
        // A value that reads "--out" (--text --out) is no option.
        if (values.count(words.options[i])) ++i;
    }
    return false;
}

size_t RowBandsPerWorker(size_t jobs, size_t cores, size_t photos) {
    // --jobs N is the batch's share of the machine: N cores, one worker on
    // each. Only when there are fewer photos than that do the spare cores
    // split the workers' rows; more threads than the share would take cores
    // another batch beside it (a shard, say) was counting on.
    const size_t share = std::max<size_t>(1, std::min(jobs, cores));
    const size_t busy = std::max<size_t>(1, std::min(jobs, photos));
    return std::max<size_t>(1, share / busy);
}

int RunWallpaperBatch(const std::vector<std::string>& args, std::ostream& err) {
    BatchOptions o;
    const std::string usage = ParseBatch(args, o);
    if (!usage.empty()) {
        err << kPrefix << usage << "\n" << kTryHelp << "\n";
        return kExitUsage;
    }
    std::vector<uint8_t> plainFiles;
    const std::vector<std::string> all = ListBatchInputs(o.paths, o.recursive, &plainFiles);
    if (all.empty()) {
        err << kPrefix << "no picture (JPEG, PNG, BMP, HEIC, HEIF, AVIF or WebP) was found in the inputs given\n";
        return kExitFailure;
    }

    // Collisions are looked for over every slice, so that each machine of a
    // shared batch refuses the same command line. Each folder is resolved
    // and read once: a folder of many photos costs no walk per file.
    PlaceKeys places;
    std::unordered_map<std::string, const std::string*> inputAt;  // place -> input
    inputAt.reserve(all.size());
    for (size_t i = 0; i < all.size(); ++i) {
        const std::string& input = all[i];
        const auto [at, fresh] = inputAt.emplace(places.Key(input, plainFiles[i] != 0), &input);
        if (!fresh) {
            err << kPrefix << "'" << input << "' is given twice (also as '" << *at->second
                << "', the same file through a link or another path); give each photo once; nothing was written\n";
            return kExitUsage;
        }
    }
    std::unordered_map<std::string, const std::string*> writer;  // place -> input
    writer.reserve(all.size() * o.sizes.size());
    for (const std::string& input : all) {
        for (const std::string& size : o.sizes) {
            const std::string path = OutputFor(o, input, size);
            std::string place = places.Key(path);
            const auto in = inputAt.find(place);
            if (in != inputAt.end()) {
                err << kPrefix << "'" << path << "' would overwrite the input '" << *in->second
                    << "'; nothing was written\n";
                return kExitUsage;
            }
            const auto [at, fresh] = writer.emplace(std::move(place), &input);
            if (!fresh) {
                err << kPrefix << "'" << *at->second << "' and '" << input << "' would both write '" << path
                    << "'; put {name} in --out; nothing was written\n";
                return kExitUsage;
            }
        }
    }

    std::vector<Job> jobs;
    size_t skipped = 0;
    for (const std::string& input : ShardInputs(all, o.shard)) {
        Job job{input, {}};
        for (const std::string& size : o.sizes) {
            const std::string path = OutputFor(o, input, size);
            if (o.skipExisting && places.Exists(path))
                ++skipped;
            else
                job.sizes.push_back(size);
        }
        if (!job.sizes.empty()) jobs.push_back(std::move(job));
    }
    // The folders of the names are made before the work; the lone run
    // would refuse a name whose folder is missing. Many names share a
    // folder: each is looked at once.
    std::unordered_set<std::string> foldersThere;
    for (const Job& job : jobs) {
        for (const std::string& size : job.sizes) {
            const std::filesystem::path folder =
                std::filesystem::path(OutputFor(o, job.input, size)).parent_path();
            std::error_code ec;
            if (folder.empty() || foldersThere.count(folder.native())) continue;
            foldersThere.insert(folder.native());
            if (std::filesystem::is_directory(folder, ec)) continue;
            std::filesystem::create_directories(folder, ec);
            if (ec) {
                err << kPrefix << "cannot make the folder '" << folder.string() << "': " << ec.message()
                    << "; nothing was written\n";
                return kExitFailure;
            }
        }
    }

    const size_t cores = AvailableCores();
    const size_t workers = o.jobs ? o.jobs : cores;
    const bool terminal = &err == &std::cerr && ::isatty(STDERR_FILENO);
    BatchProgress progress(err, terminal, o.quiet, jobs.size());
    size_t written = 0, failed = 0;
    std::string usageError;
    // Each photo's noise starts where a lone run's would: at the state the
    // program starts with, whatever the worker made before it.
    const unsigned randomStart = PictureRandState();

    // The files of the photos under way, as they were before: a run that is
    // interrupted or whose worker ends may have written some of its files.
    std::map<size_t, std::vector<FileIdentity>> underWay;
    auto pathsOf = [&](const Job& job) {
        std::vector<std::string> paths;
        for (const std::string& size : job.sizes) paths.push_back(OutputFor(o, job.input, size));
        return paths;
    };
    auto writtenSince = [&](size_t index) {
        size_t count = 0;
        const std::vector<std::string> paths = pathsOf(jobs[index]);
        const std::vector<FileIdentity>& before = underWay[index];
        for (size_t i = 0; i < paths.size(); ++i) {
            const FileIdentity now = IdentityOf(paths[i]);
            if (now.exists && now != before[i]) ++count;
        }
        underWay.erase(index);
        return count;
    };

    StopOnSignals signals;
    WorkerPoolCalls calls;
    calls.setUp = [&] { rowbands::SetBands(static_cast<unsigned>(RowBandsPerWorker(workers, cores, jobs.size()))); };
    calls.run = [&](size_t index) {
        PictureSrand(randomStart);
        std::ostringstream out, words;
        const int code = RunWallpaperCommand(LoneRun(o, jobs[index].input, jobs[index].sizes), out, words);
        return TaskResult{code, words.str()};
    };
    calls.started = [&](size_t index) {
        std::vector<FileIdentity>& before = underWay[index];
        for (const std::string& path : pathsOf(jobs[index])) before.push_back(IdentityOf(path));
        progress.Started(jobs[index].input);
    };
    calls.finished = [&](size_t index, const TaskResult& result) {
        const Job& job = jobs[index];
        if (result.workerEnded) {
            written += writtenSince(index);
            ++failed;
            progress.Finished(job.input, true,
                              std::string(kPrefix) + "cannot make the wallpapers of '" + job.input + "': " + result.text);
            return;
        }
        underWay.erase(index);
        if (result.code == kExitOk) {
            written += job.sizes.size();
            progress.Finished(job.input, false,
                              job.sizes.size() == 1 ? "written" : std::to_string(job.sizes.size()) + " files written");
            return;
        }
        if (result.code == kExitUsage) {
            // A decoration or a face that does not exist: every photo would
            // be refused the same way, before writing anything.
            if (usageError.empty()) usageError = result.text;
            g_stop = 1;
            return;
        }
        ++failed;
        progress.Finished(job.input, true,
                          result.text.empty() ? std::string(kPrefix) + "cannot make the wallpapers of '" + job.input +
                                                    "': " + "the worker gave no reason"
                                              : result.text);
    };
    std::string poolError;
    const bool finished = RunWorkerPool(jobs.size(), workers, calls, &g_stop, poolError);
    if (!usageError.empty()) {
        err << usageError;
        return kExitUsage;
    }
    const bool interrupted = !finished && g_stop;
    // What the photos still under way had written when they were stopped.
    while (!underWay.empty()) written += writtenSince(underWay.begin()->first);
    if (!finished && !interrupted) err << kPrefix << poolError << "\n";
    progress.Summary(written, skipped, failed, interrupted);
    if (interrupted) return kExitInterrupted;
    return finished && failed == 0 ? kExitOk : kExitFailure;
}
