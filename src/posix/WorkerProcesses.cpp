// SPDX-License-Identifier: MIT
#include "posix/WorkerProcesses.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kNoTask = SIZE_MAX;

bool WriteAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// False at the end of the pipe or on an error.
bool ReadAll(int fd, void* data, size_t size) {
    char* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::read(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

struct Worker {
    pid_t pid = -1;
    int tasks = -1;    // we write task numbers here
    int results = -1;  // the worker writes its results here
    size_t task = kNoTask;
};

// The worker's side: tasks in, results out, until the task pipe closes.
[[noreturn]] void ServeTasks(int tasks, int results, const WorkerPoolCalls& calls) {
    // Interrupts end a worker at once; its files are whole or absent.
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGPIPE, SIG_DFL);
    if (calls.setUp) calls.setUp();
    uint64_t index = 0;
    while (ReadAll(tasks, &index, sizeof index)) {
        const TaskResult result = calls.run(static_cast<size_t>(index));
        const int32_t code = result.code;
        const uint64_t length = result.text.size();
        if (!WriteAll(results, &index, sizeof index) || !WriteAll(results, &code, sizeof code) ||
            !WriteAll(results, &length, sizeof length) || !WriteAll(results, result.text.data(), result.text.size()))
            break;
    }
    // Not exit(): the parent's atexit work and buffers are not ours to run.
    ::_exit(0);
}

void CloseWorker(Worker& w) {
    if (w.tasks >= 0) ::close(w.tasks);
    if (w.results >= 0) ::close(w.results);
    w.tasks = w.results = -1;
}

bool StartWorker(Worker& w, const std::vector<Worker>& all, const WorkerPoolCalls& calls, std::string& error) {
    int tasks[2], results[2];
    if (::pipe2(tasks, O_CLOEXEC) != 0) {
        error = std::string("cannot make a pipe: ") + std::strerror(errno);
        return false;
    }
    if (::pipe2(results, O_CLOEXEC) != 0) {
        error = std::string("cannot make a pipe: ") + std::strerror(errno);
        ::close(tasks[0]);
        ::close(tasks[1]);
        return false;
    }
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        error = std::string("cannot start a worker: ") + std::strerror(errno);
        for (int fd : {tasks[0], tasks[1], results[0], results[1]}) ::close(fd);
        return false;
    }
    if (pid == 0) {
        // A worker outlives no batch: when the batch is killed (and so
        // cannot end its workers), the kernel ends them. Checked once more
        // afterwards for a batch that died before the request was made.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(1);
        // The other workers' pipes stay open only in the parent, so that a
        // worker's end is seen as soon as it comes.
        for (const Worker& other : all) {
            if (other.tasks >= 0) ::close(other.tasks);
            if (other.results >= 0) ::close(other.results);
        }
        ::close(tasks[1]);
        ::close(results[0]);
        ServeTasks(tasks[0], results[1], calls);
    }
    ::close(tasks[0]);
    ::close(results[1]);
    w.pid = pid;
    w.tasks = tasks[1];
    w.results = results[0];
    w.task = kNoTask;
    return true;
}

// The words for how worker `pid` ended.
std::string EndOf(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status))
        return std::string("the worker ended on signal ") + std::to_string(WTERMSIG(status)) + " (" +
               strsignal(WTERMSIG(status)) + ")";
    return "the worker ended with status " + std::to_string(WEXITSTATUS(status));
}

}  // namespace

bool RunWorkerPool(size_t count, size_t workers, const WorkerPoolCalls& calls, const volatile std::sig_atomic_t* stop,
                   std::string& error) {
    if (count == 0) return true;
    if (workers < 1) workers = 1;
    if (workers > count) workers = count;
    // A worker gone before it reads its task must not end us by SIGPIPE.
    struct sigaction ignore {
    }, previousPipe{};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previousPipe);

    std::vector<Worker> pool(workers);
    size_t next = 0, done = 0;
    bool stopped = false;
    auto give = [&](Worker& w) {
        if (next >= count) {
            // Nothing left: the closed pipe tells the worker to leave.
            ::close(w.tasks);
            w.tasks = -1;
            return;
        }
        const uint64_t index = next++;
        w.task = static_cast<size_t>(index);
        if (calls.started) calls.started(w.task);
        // A failed write shows as the worker's end below.
        WriteAll(w.tasks, &index, sizeof index);
    };
    size_t running = 0;
    for (Worker& w : pool) {
        if (!StartWorker(w, pool, calls, error)) break;
        ++running;
    }
    if (running == 0) {
        ::sigaction(SIGPIPE, &previousPipe, nullptr);
        return false;
    }
    for (Worker& w : pool)
        if (w.pid > 0) give(w);

    while (done < count) {
        if (stop && *stop) {
            stopped = true;
            break;
        }
        std::vector<pollfd> fds;
        std::vector<Worker*> owners;
        for (Worker& w : pool)
            if (w.results >= 0) {
                fds.push_back(pollfd{w.results, POLLIN, 0});
                owners.push_back(&w);
            }
        if (fds.empty()) break;
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            error = std::string("cannot wait for the workers: ") + std::strerror(errno);
            stopped = true;
            break;
        }
        for (size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].revents == 0) continue;
            Worker& w = *owners[i];
            uint64_t index = 0;
            int32_t code = 0;
            uint64_t length = 0;
            TaskResult result;
            bool whole = ReadAll(w.results, &index, sizeof index) && ReadAll(w.results, &code, sizeof code) &&
                         ReadAll(w.results, &length, sizeof length) && index == w.task;
            if (whole) {
                result.code = code;
                result.text.resize(static_cast<size_t>(length));
                whole = ReadAll(w.results, result.text.data(), result.text.size());
            }
            if (whole) {
                ++done;
                w.task = kNoTask;
                if (calls.finished) calls.finished(static_cast<size_t>(index), result);
                give(w);
                continue;
            }
            // The worker is gone: its task failed, and a new worker takes
            // the rest of its share.
            const size_t lost = w.task;
            CloseWorker(w);
            const std::string how = EndOf(w.pid);
            w.pid = -1;
            if (stop && *stop) {
                stopped = true;
                break;
            }
            if (lost != kNoTask) {
                ++done;
                if (calls.finished) calls.finished(lost, TaskResult{1, how, true});
            }
            if (next < count) {
                std::string startError;
                if (StartWorker(w, pool, calls, startError)) give(w);
            }
        }
        if (stopped) break;
    }
    for (Worker& w : pool) {
        if (w.pid <= 0) continue;
        if (stopped) ::kill(w.pid, SIGTERM);
        CloseWorker(w);
        EndOf(w.pid);
    }
    ::sigaction(SIGPIPE, &previousPipe, nullptr);
    if (!stopped && done < count && error.empty()) error = "the workers ended before every task was done";
    return !stopped && done == count;
}
