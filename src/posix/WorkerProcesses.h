// SPDX-License-Identifier: MIT
// Numbered tasks shared out to worker processes.
//
// Each worker is a child process of its own, forked before any task runs:
// whatever state a task leaves behind in its process (a random generator, a
// cache, a library's globals) cannot reach a task running beside it, so the
// results do not depend on how the tasks were scheduled. A worker takes its
// next task when it has sent the result of the last one; one that dies in
// the middle of a task (a crash, a kill) has that task reported as failed
// and is replaced by a new one.
#pragma once

#include <csignal>
#include <cstddef>
#include <functional>
#include <string>

struct TaskResult {
    int code = 0;
    std::string text;
    // The task's worker ended before it sent a result (a crash, a kill);
    // `text` then says how it ended, not what the task was.
    bool workerEnded = false;
};

struct WorkerPoolCalls {
    // In the worker, once, before its first task.
    std::function<void()> setUp;
    // In the worker: task number `index`.
    std::function<TaskResult(size_t index)> run;
    // In the calling process, as a worker takes task `index`.
    std::function<void(size_t index)> started;
    // In the calling process, as task `index` is done.
    std::function<void(size_t index, const TaskResult& result)> finished;
};

// Runs tasks 0 to count - 1 on at most `workers` processes. Returns early,
// with the workers ended (SIGTERM) and reaped, as soon as `*stop` is set
// (a signal handler's flag); the tasks then unfinished are reported neither
// way. Returns false when stopped or when no worker could be started at all
// (`error` then says why).
bool RunWorkerPool(size_t count, size_t workers, const WorkerPoolCalls& calls, const volatile std::sig_atomic_t* stop,
                   std::string& error);
