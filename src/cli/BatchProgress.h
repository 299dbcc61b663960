// SPDX-License-Identifier: MIT
// What a batch of wallpapers tells while it runs, on standard error: on a
// terminal one line redrawn in place (done/total, photos per second, time
// left, the current file); elsewhere a plain line per photo done, which logs
// and pipes keep; with --quiet nothing but failures and the summary.
#pragma once

#include <chrono>
#include <cstddef>
#include <iosfwd>
#include <string>

class BatchProgress {
public:
    BatchProgress(std::ostream& err, bool terminal, bool quiet, size_t total);

    void Started(const std::string& input);
    // One photo done: `what` says how ("written", a failure's own words).
    void Finished(const std::string& input, bool failed, const std::string& what);
    // The closing line: files written and skipped, photos failed, the time.
    void Summary(size_t written, size_t skipped, size_t failed, bool interrupted);

    // "1:05" for 65 seconds.
    static std::string Clock(double seconds);

private:
    void Redraw();
    void ClearLine();
    double Seconds() const;

    std::ostream& m_err;
    bool m_terminal, m_quiet;
    size_t m_total, m_done = 0;
    std::string m_current;
    bool m_lineShown = false;
    std::chrono::steady_clock::time_point m_start;
};
