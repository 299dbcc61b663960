// SPDX-License-Identifier: MIT
// Measuring what a read costs, and feeding a reader a stream that does not
// end: for the tests that a small or endless input stays cheap.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace hostile {

// Memory figures are left out under AddressSanitizer, whose quarantine
// keeps freed blocks resident.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMeasuresMemory = false;
#else
constexpr bool kMeasuresMemory = true;
#endif

inline uint64_t StatusKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, length, field) == 0) return std::stoull(line.substr(length + 1));
    return 0;
}

// How far the resident memory of a process rose above where it started
// while it ran `work` (in a child process of its own, so that nothing the
// work leaves behind reaches the test), in bytes. `result` gets what work
// returned.
inline uint64_t PeakGrowth(const std::function<bool()>& work, bool* result = nullptr) {
    int ends[2];
    if (pipe(ends) != 0) return UINT64_MAX;
    const pid_t pid = fork();
    if (pid == 0) {
        close(ends[0]);
        // The high-water mark starts again from what is resident now.
        std::ofstream("/proc/self/clear_refs") << "5";
        const uint64_t before = StatusKilobytes("VmRSS:");
        const bool ok = work();
        const uint64_t peak = StatusKilobytes("VmHWM:");
        const uint64_t report[2] = {(peak > before ? peak - before : 0) * 1024, ok ? 1u : 0u};
        if (write(ends[1], report, sizeof report) != sizeof report) _exit(1);
        _exit(0);
    }
    close(ends[1]);
    uint64_t report[2] = {UINT64_MAX, 0};
    const bool got = read(ends[0], report, sizeof report) == sizeof report;
    close(ends[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (result) *result = got && report[1] == 1;
    return got ? report[0] : UINT64_MAX;
}

// A pipe whose reading end is /proc/self/fd/N (Path()): `head`, then zeros
// for as long as anybody reads, as `cat head /dev/zero` gives.
class EndlessPipe {
public:
    explicit EndlessPipe(std::vector<uint8_t> head) {
        signal(SIGPIPE, SIG_IGN);
        int ends[2];
        if (pipe(ends) != 0) return;
        m_read = ends[0];
        m_writer = std::thread([head = std::move(head), fd = ends[1]] {
            std::vector<uint8_t> zeros(1 << 16, 0);
            bool open = write(fd, head.data(), head.size()) == static_cast<ssize_t>(head.size());
            while (open) open = write(fd, zeros.data(), zeros.size()) > 0;
            close(fd);
        });
    }
    ~EndlessPipe() {
        Close();
        if (m_writer.joinable()) m_writer.join();
    }
    std::string Path() const { return "/proc/self/fd/" + std::to_string(m_read); }
    // Ends the reading side: the writer stops.
    void Close() {
        if (m_read >= 0) close(m_read);
        m_read = -1;
    }

private:
    int m_read = -1;
    std::thread m_writer;
};

}  // namespace hostile
