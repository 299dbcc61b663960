// SPDX-License-Identifier: MIT
#include "cli/BatchProgress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

namespace {

const char kPrefix[] = "vexlor wallpaper: ";

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string Count(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

// The clock starts at construction, so rates and the summary's time count from there; a steady
// clock is unaffected by changes to the system time.
BatchProgress::BatchProgress(std::ostream& err, bool terminal, bool quiet, size_t total)
    : m_err(err), m_terminal(terminal), m_quiet(quiet), m_total(total), m_start(std::chrono::steady_clock::now()) {}

double BatchProgress::Seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
}

std::string BatchProgress::Clock(double seconds) {
    // Rounding comes before the split, so 59.6 gives "1:00" and not "0:60". Minutes are not
    // carried into hours: 3725 gives "62:05".
    const long whole = std::lround(std::max(0.0, seconds));
    const long minutes = whole / 60, rest = whole % 60;
    return std::to_string(minutes) + (rest < 10 ? ":0" : ":") + std::to_string(rest);
}

void BatchProgress::ClearLine() {
    // Escape codes are sent only if a progress line is showing, which keeps them out of a
    // redirected log.
    if (!m_lineShown) return;
    m_err << "\r\x1b[K";
    m_lineShown = false;
}

void BatchProgress::Redraw() {
    if (!m_terminal || m_quiet) return;
    const double seconds = Seconds();
    std::string line = "[" + std::to_string(m_done) + "/" + std::to_string(m_total) + "]";
    // Until one photo is done there is no rate to divide by. With 5 of 20 done in 10 s the rate is
    // 0.5, and the remaining 15 need 30 s: "[5/20] 0.5 photos/s, 0:30 left".
    if (m_done > 0 && seconds > 0) {
        const double rate = static_cast<double>(m_done) / seconds;
        line += " " + Fixed(rate, 1) + " photos/s, " + Clock(static_cast<double>(m_total - m_done) / rate) + " left";
    }
    if (!m_current.empty()) line += ", " + m_current;
    m_err << "\r\x1b[K" << line << std::flush;
    m_lineShown = true;
}

void BatchProgress::Started(const std::string& input) {
    m_current = input;
    Redraw();
}

void BatchProgress::Finished(const std::string& input, bool failed, const std::string& what) {
    ++m_done;
    if (failed) {
        // A failure is always told, in the lone command's own words, on a
        // line of its own above the progress line.
        ClearLine();
        m_err << what;
        // The message may already end its line; a second newline would leave a blank one.
        if (!what.empty() && what.back() != '\n') m_err << "\n";
    } else if (!m_terminal && !m_quiet) {
        // On a terminal a success shows only as the count in the redrawn line.
        m_err << kPrefix << "[" << m_done << "/" << m_total << "] " << input << ": " << what << "\n";
    }
    Redraw();
}

void BatchProgress::Summary(size_t written, size_t skipped, size_t failed, bool interrupted) {
    // The summary takes the progress line's place, and is printed even when quiet.
    ClearLine();
    m_err << kPrefix << (interrupted ? "interrupted: " : "") << Count(written, "file", "files") << " written, "
          << skipped << " skipped, " << Count(failed, "photo", "photos") << " failed, " << Fixed(Seconds(), 1) << " s\n"
          << std::flush;
}
