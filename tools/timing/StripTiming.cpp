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
// own are neither read nor written.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <functional>

#include "editor/VexlorDlg.h"
#include "platform/FakeShell.h"

namespace {

QElapsedTimer g_clock;

// Counts the client area's paints and keeps the time of the last one.
class PaintWatch : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            ++paints;
            lastPaintMs = g_clock.nsecsElapsed() / 1e6;
        }
        return false;
    }
    int paints = 0;
    double lastPaintMs = 0;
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
double TimePage(CVexlorDlg& dlg, PaintWatch& watch, Heartbeat& beat, const std::function<void()>& act) {
    beat.Reset();
    const double start = g_clock.nsecsElapsed() / 1e6;
    act();
    // The paint that follows the last thumbnail's arrival.
    RunUntil([&] { return !dlg.m_session.ThumbnailsPending(); });
    const int seen = watch.paints;
    RunUntil([&] { return watch.paints > seen; });
    return watch.lastPaintMs - start;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: strip_timing FOLDER [OTHER_FOLDER]\n");
        return 2;
    }
    FakeShell shell;
    ScopedShell useShell(&shell);
    shell.settings[QStringLiteral("ParaInfo/InitDir")] = QString::fromLocal8Bit(argv[1]);

    PaintWatch watch;
    Heartbeat beat;
    g_clock.start();
    CVexlorDlg dlg;
    if (!dlg.Create()) return 1;
    dlg.ClientWidget()->installEventFilter(&watch);
    dlg.show();
    RunUntil([&] { return watch.paints > 0; });
    const double firstPaint = watch.lastPaintMs;
    RunUntil([&] { return !dlg.m_session.ThumbnailsPending(); });
    const int seen = watch.paints;
    RunUntil([&] { return watch.paints > seen; });
    std::printf("start to first paint: %.1f ms\n", firstPaint);
    std::printf("start to page 0 filled on screen: %.1f ms (longest stall %.1f ms)\n", watch.lastPaintMs,
                beat.longestMs);

    const double next = TimePage(dlg, watch, beat, [&] { dlg.ClickDlgButton(1009); });
    std::printf("page 1, clicked as page 0 filled (prefetch under way): %.1f ms (longest stall %.1f ms)\n", next,
                beat.longestMs);
    // Time for the prefetch of page 2.
    QElapsedTimer idle;
    idle.start();
    RunUntil([&] { return idle.elapsed() > 2000; });
    const double prefetched = TimePage(dlg, watch, beat, [&] { dlg.ClickDlgButton(1009); });
    std::printf("page 2 after 2 s idle (prefetched): %.1f ms (longest stall %.1f ms)\n", prefetched, beat.longestMs);
    const double back = TimePage(dlg, watch, beat, [&] { dlg.ClickDlgButton(1005); });
    std::printf("back to page 1 (kept): %.1f ms\n", back);
    if (argc > 2) {
        shell.QueueFolder(QString::fromLocal8Bit(argv[2]));
        const double opened = TimePage(dlg, watch, beat, [&] { dlg.ClickDlgButton(1008); });
        std::printf("another folder opened, page 0 cold: %.1f ms (longest stall %.1f ms)\n", opened, beat.longestMs);
    }
    return 0;
}
