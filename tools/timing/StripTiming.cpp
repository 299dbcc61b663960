// SPDX-License-Identifier: MIT
// Times the strip as a user meets it, on a real display (run it under
// xvfb-run): from show() to the window's first paint with a remembered
// folder, from a click to a page of six thumbnails on screen, and the
// longest time the event loop went without turning meanwhile.
//
//   strip_timing FOLDER [OTHER_FOLDER]
//
// FOLDER should hold at least 18 pictures (three pages), OTHER_FOLDER
// others still: it is opened through the folder button, a page that no
// earlier look has made. Settings come from a scripted shell: the user's
// own are neither read nor written. The desktop's shared thumbnails are the
// ones XDG_CACHE_HOME names: point it at an empty folder for a first look
// at the photos, and run again for a desktop that has seen them.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <functional>

#include "editor/VexlorDlg.h"
#include "platform/FakeShell.h"

namespace {

QElapsedTimer g_clock;

// Times the client area's first paint, and the first paint that shows the
// strip's page whole.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(const EditingSession& session) : m_session(session) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::Paint) return false;
        const double now = g_clock.nsecsElapsed() / 1e6;
        if (firstPaintMs < 0) firstPaintMs = now;
        if (wholePageMs < 0 && !m_session.ThumbnailsPending()) wholePageMs = now;
        return false;
    }
    double firstPaintMs = -1;
    double wholePageMs = -1;

private:
    const EditingSession& m_session;
};

// A timer every 2 ms: the longest gap between its turns is how long the
// window could not have answered a key or a click.
class Heartbeat {
public:
    Heartbeat() {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const double now = g_clock.nsecsElapsed() / 1e6;
            if (m_last > 0 && now - m_last > longestMs) longestMs = now - m_last;
            m_last = now;
        });
        m_timer.start(2);
    }
    void Reset() {
        longestMs = 0;
        m_last = 0;
    }
    double longestMs = 0;

private:
    QTimer m_timer;
    double m_last = 0;
};

void RunUntil(const std::function<bool()>& done) {
    while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Clicks through `act` and waits until a paint shows the whole page.
double TimePage(PaintWatch& watch, Heartbeat& beat, const std::function<void()>& act) {
    beat.Reset();
    watch.wholePageMs = -1;
    const double start = g_clock.nsecsElapsed() / 1e6;
    act();
    RunUntil([&] { return watch.wholePageMs >= 0; });
    return watch.wholePageMs - start;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (argc < 2) {
        std::fprintf(stderr, "usage: strip_timing FOLDER [OTHER_FOLDER]\n");
        return 2;
    }
    FakeShell shell;
    ScopedShell useShell(&shell);
    shell.settings[QStringLiteral("ParaInfo/InitDir")] = QString::fromLocal8Bit(argv[1]);

    Heartbeat beat;
    g_clock.start();
    CVexlorDlg dlg;
    PaintWatch watch(dlg.m_session);
    if (!dlg.Create()) return 1;
    if (dlg.m_session.PathList().size() < 18) {
        std::fprintf(stderr, "%s: fewer than 18 pictures\n", argv[1]);
        return 2;
    }
    dlg.ClientWidget()->installEventFilter(&watch);
    dlg.show();
    RunUntil([&] { return watch.wholePageMs >= 0; });
    std::printf("start to first paint: %.1f ms\n", watch.firstPaintMs);
    std::printf("start to page 0 whole on screen: %.1f ms (longest stall %.1f ms)\n", watch.wholePageMs,
                beat.longestMs);

    const double next = TimePage(watch, beat, [&] { dlg.ClickDlgButton(1009); });
    std::printf("page 1, clicked as page 0 filled (prefetch under way): %.1f ms (longest stall %.1f ms)\n", next,
                beat.longestMs);
    // Time for the prefetch of page 2.
    QElapsedTimer idle;
    idle.start();
    RunUntil([&] { return idle.elapsed() > 2000; });
    const double prefetched = TimePage(watch, beat, [&] { dlg.ClickDlgButton(1009); });
    std::printf("page 2 after 2 s idle (prefetched): %.1f ms (longest stall %.1f ms)\n", prefetched, beat.longestMs);
    const double back = TimePage(watch, beat, [&] { dlg.ClickDlgButton(1005); });
    std::printf("back to page 1 (kept): %.1f ms\n", back);
    if (argc > 2) {
        shell.QueueFolder(QString::fromLocal8Bit(argv[2]));
        const double opened = TimePage(watch, beat, [&] { dlg.ClickDlgButton(1008); });
        std::printf("another folder opened, page 0 cold: %.1f ms (longest stall %.1f ms)\n", opened, beat.longestMs);
    }
    return 0;
}
