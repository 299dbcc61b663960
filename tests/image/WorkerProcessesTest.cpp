// SPDX-License-Identifier: MIT
// Worker processes: every task reported once, a worker that dies costs only
// its own task, and a stop ends the pool at once.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <map>
#include <string>

#include "posix/WorkerProcesses.h"

namespace {

// What each worker's process had done before a task: state left by one task
// must not show in a task beside it on another worker, only in later tasks of
// the same worker.
int g_tasksHere = 0;

}  // namespace

TEST(WorkerProcesses, EveryTaskOnceEvenWhenAWorkerDies) {
    std::map<size_t, TaskResult> results;
    WorkerPoolCalls calls;
    calls.run = [](size_t index) {
        // Task 3 takes its worker down, as a crash on a hostile photo would.
        if (index == 3) ::raise(SIGKILL);
        ++g_tasksHere;
        return TaskResult{static_cast<int>(index % 2), "task " + std::to_string(index)};
    };
    calls.finished = [&](size_t index, const TaskResult& r) { EXPECT_TRUE(results.emplace(index, r).second) << index; };
    std::string error;
    EXPECT_TRUE(RunWorkerPool(9, 2, calls, nullptr, error)) << error;
    ASSERT_EQ(results.size(), 9u);
    for (size_t i = 0; i < 9; ++i) {
        if (i == 3) {
            EXPECT_EQ(results[i].code, 1);
            EXPECT_NE(results[i].text.find("signal 9"), std::string::npos) << results[i].text;
            continue;
        }
        EXPECT_EQ(results[i].code, static_cast<int>(i % 2)) << i;
        EXPECT_EQ(results[i].text, "task " + std::to_string(i));
    }
    // The tasks ran in the workers, not here.
    EXPECT_EQ(g_tasksHere, 0);
}

TEST(WorkerProcesses, AStopEndsThePoolAndItsWorkers) {
    static volatile std::sig_atomic_t stop = 0;
    stop = 0;
    size_t finished = 0;
    WorkerPoolCalls calls;
    calls.run = [](size_t index) {
        if (index >= 2) ::pause();  // would wait for ever
        return TaskResult{};
    };
    calls.finished = [&](size_t, const TaskResult&) {
        if (++finished == 2) stop = 1;
    };
    std::string error;
    EXPECT_FALSE(RunWorkerPool(6, 2, calls, &stop, error));
    EXPECT_EQ(finished, 2u);
}
