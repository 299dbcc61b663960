// SPDX-License-Identifier: MIT
#include "posix/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {

bool g_namedOnly = false;

// ---- removal of the named file on signals -------------------------------
//
// Only one save runs at a time in this program; the path lives in a fixed
// buffer so the handler needs nothing but unlink and sigaction, both safe
// inside a signal handler.
const int kCleanupSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE};
constexpr int kSignalCount = sizeof kCleanupSignals / sizeof kCleanupSignals[0];
char g_pending[4096];
volatile sig_atomic_t g_armed = 0;
struct sigaction g_previous[kSignalCount];
bool g_installed[kSignalCount];

void RemovePendingAndResend(int signal) {
    if (g_armed) {
        unlink(g_pending);
        g_armed = 0;
    }
    for (int i = 0; i < kSignalCount; ++i)
        if (kCleanupSignals[i] == signal && g_installed[i]) sigaction(signal, &g_previous[i], nullptr);
    // Delivered again once this handler returns, now to whoever had it
    // before (for most programs: the default, which ends the process).
    raise(signal);
}

void ArmCleanup(const std::string& path) {
    if (path.size() >= sizeof g_pending) return;
    std::memcpy(g_pending, path.c_str(), path.size() + 1);
    for (int i = 0; i < kSignalCount; ++i) {
        g_installed[i] = false;
        struct sigaction current {};
        if (sigaction(kCleanupSignals[i], nullptr, &current) != 0) continue;
        // A signal the program ignores does not end it; leave it alone.
        if (current.sa_handler == SIG_IGN) continue;
        struct sigaction ours {};
        ours.sa_handler = RemovePendingAndResend;
        sigemptyset(&ours.sa_mask);
        g_installed[i] = sigaction(kCleanupSignals[i], &ours, &g_previous[i]) == 0;
    }
    g_armed = 1;
}

void DisarmCleanup() {
    g_armed = 0;
    for (int i = 0; i < kSignalCount; ++i) {
        if (g_installed[i]) sigaction(kCleanupSignals[i], &g_previous[i], nullptr);
        g_installed[i] = false;
    }
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// ".name.XXXXXX" beside the target, the name kept short enough for any
// file system.
std::string HiddenTemplate(const std::string& target) {
    const size_t slash = target.find_last_of('/');
    std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    if (base.size() > 200) base.resize(200);
    return FolderOf(target) + "/." + base + ".XXXXXX";
}

// A fresh hidden name for linking the finished file in; the link itself
// claims it, so a name that is taken meanwhile is just tried again.
std::string HiddenName(const std::string& target, unsigned attempt) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    uint64_t seed = static_cast<uint64_t>(now.tv_nsec) ^ (static_cast<uint64_t>(getpid()) << 20) ^
                    (static_cast<uint64_t>(attempt) * 0x9E3779B97F4A7C15ull);
    std::string name = HiddenTemplate(target);
    for (size_t i = name.size() - 6; i < name.size(); ++i) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        name[i] = kLetters[(seed >> 33) % (sizeof kLetters - 1)];
    }
    return name;
}

mode_t CurrentUmask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

}  // namespace

void AtomicFile::UseNamedFilesOnly(bool on) { g_namedOnly = on; }

// The target's name is the caller's to print; the reason is the system's.
void AtomicFile::Fail(std::string& error, int number) {
    m_errorNumber = number;
    error = std::strerror(number);
}

AtomicFile::~AtomicFile() { Discard(); }

bool AtomicFile::Open(const OutputTarget& target, std::string& error) {
    Discard();
    m_errorNumber = 0;
    m_target = target;
    const mode_t mode = target.exists ? (target.info.st_mode & 07777) : (0666 & ~CurrentUmask());
    const std::string folder = FolderOf(target.path);

    if (!g_namedOnly) {
        m_fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (m_fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            Fail(error, errno);
            return false;
        }
    }
    if (m_fd < 0 && !OpenNamed(error)) return false;

    fchmod(m_fd, mode);
    if (target.exists && fchown(m_fd, target.info.st_uid, target.info.st_gid) != 0) {
        // Only the superuser may give a file away; the file stays ours.
    }
    m_file = fdopen(m_fd, "wb");
    if (m_file == nullptr) {
        Fail(error, errno);
        Discard();
        return false;
    }
    return true;
}

bool AtomicFile::OpenNamed(std::string& error) {
    std::string name = HiddenTemplate(m_target.path);
    // The handler is armed before the name exists, so no signal can slip
    // in between.
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &old);
    m_fd = mkstemp(&name[0]);
    const int saved = errno;
    if (m_fd >= 0) {
        fcntl(m_fd, F_SETFD, FD_CLOEXEC);
        m_named = name;
        ArmCleanup(name);
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    if (m_fd < 0) {
        Fail(error, saved);
        return false;
    }
    return true;
}

bool AtomicFile::LinkInto(const std::string& name, bool takenOk, std::string& error) {
    // Linking an unnamed file in needs its /proc entry (or, without /proc,
    // the right to link by descriptor).
    const std::string self = "/proc/self/fd/" + std::to_string(m_fd);
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno == ENOENT && linkat(m_fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return true;
    if (!(takenOk && errno == EEXIST)) Fail(error, errno);
    return false;
}

bool AtomicFile::Commit(std::string& error) {
    if (m_file == nullptr) {
        Fail(error, EBADF);
        return false;
    }
    bool ok = std::fflush(m_file) == 0 && fsync(m_fd) == 0;
    int saved = errno;
    if (!ok) {
        Fail(error, saved);
        Discard();
        return false;
    }

    if (!m_named.empty()) {
        ok = std::rename(m_named.c_str(), m_target.path.c_str()) == 0;
        saved = errno;
        if (ok) {
            sigset_t all, old;
            sigfillset(&all);
            pthread_sigmask(SIG_BLOCK, &all, &old);
            DisarmCleanup();
            m_named.clear();
            pthread_sigmask(SIG_SETMASK, &old, nullptr);
        }
    } else if (!m_target.exists && LinkInto(m_target.path, true, error)) {
        ok = true;
    } else if (!error.empty()) {
        ok = false;
    } else {
        // Something is (or has meanwhile become) the target: link under a
        // hidden name and rename that over it, which replaces it in one step.
        ok = false;
        for (unsigned attempt = 0; attempt < 100 && !ok && error.empty(); ++attempt) {
            const std::string hidden = HiddenName(m_target.path, attempt);
            if (!LinkInto(hidden, true, error)) continue;
            ok = std::rename(hidden.c_str(), m_target.path.c_str()) == 0;
            if (!ok) {
                Fail(error, errno);
                unlink(hidden.c_str());
            }
        }
        if (!ok && error.empty()) Fail(error, EEXIST);
    }
    if (!ok && error.empty()) Fail(error, saved);
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    m_fd = -1;
    Discard();
    if (ok && !closed) {
        Fail(error, errno);
        return false;
    }
    return ok;
}

void AtomicFile::Discard() {
    if (m_file != nullptr) {
        std::fclose(m_file);
        m_file = nullptr;
        m_fd = -1;
    } else if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
    if (!m_named.empty()) {
        sigset_t all, old;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, &old);
        unlink(m_named.c_str());
        DisarmCleanup();
        m_named.clear();
        pthread_sigmask(SIG_SETMASK, &old, nullptr);
    }
}
