// SPDX-License-Identifier: MIT
// The window on a Wayland desktop: a weston of the test's own, headless, on
// a socket in a private runtime folder, with HOME and the XDG folders in a
// scratch folder and no session bus, so that nothing of the user's (settings,
// a running editor) is touched.
//
// Weston's headless output has no seat: nothing can be typed or clicked
// through it. The test drives the Qt side with QTest events sent to the
// window, which take the handlers real input takes, and uses the compositor
// for what it shows: the window it composites (screenshots), the windows it
// maps, and the parent a dialog's toplevel names.
//
// One program with its own main: it starts weston before the application
// connects to it and ends it on every way out (a crash included: weston
// dies with this process). Exit code 77 (a skip for CTest) when weston or
// Qt's Wayland plugin is not installed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "editor/EditorCommands.h"
#include "editor/VexlorDlg.h"
#include "image/support/ScratchFolder.h"
#include "platform/FakeShell.h"
#include "platform/QtShell.h"
#include "ui/SkinColours.h"

namespace {

constexpr int kSkip = 77;
const char kSocket[] = "wayland-vexlor-test";

// ---- the compositor -----------------------------------------------------------------

// Weston on its own socket, in a scratch folder that also holds the home and
// XDG folders of everything started under it.
class Weston {
public:
    ~Weston() { Stop(); }

    bool Start(const std::string& program) {
        char name[] = "/tmp/vexlor-wayland-XXXXXX";
        if (!mkdtemp(name)) return false;
        root = name;
        for (const char* sub : {"/run", "/home", "/config", "/shots"}) mkdir((root + sub).c_str(), 0700);
        runtime = root + "/run";
        log = root + "/weston.log";
        const pid_t parent = getpid();
        pid = fork();
        if (pid < 0) return false;
        if (pid == 0) {
            // Weston ends with the test however the test ends.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent) _exit(127);
            const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (out >= 0) {
                dup2(out, STDOUT_FILENO);
                dup2(out, STDERR_FILENO);
            }
            setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
            const std::string socket = std::string("--socket=") + kSocket;
            // --debug lets weston-screenshooter take the output's picture.
            execl(program.c_str(), "weston", "--backend=headless-backend.so", socket.c_str(), "--idle-time=0",
                  "--use-pixman", "--width=1280", "--height=800", "--debug", static_cast<char*>(nullptr));
            _exit(127);
        }
        // Ready once its socket is there; never waited for beyond ten seconds.
        const std::string socketPath = runtime + "/" + kSocket;
        for (int i = 0; i < 200; ++i) {
            struct stat st;
            if (stat(socketPath.c_str(), &st) == 0) return true;
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    void Stop() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            int status = 0;
            bool gone = false;
            for (int i = 0; i < 60 && !gone; ++i) {
                gone = waitpid(pid, &status, WNOHANG) == pid;
                if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            if (!gone) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
            }
            pid = -1;
        }
        if (!root.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(root, ec);
            root.clear();
        }
    }

    std::string Log() const {
        std::FILE* f = std::fopen(log.c_str(), "r");
        if (!f) return std::string();
        std::string text;
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
        std::fclose(f);
        return text;
    }

    pid_t pid = -1;
    std::string root, runtime, log;
};

Weston* g_weston = nullptr;

// The environment of everything started under the test's weston: its home
// and XDG folders, no X display and no session bus (so that a start of the
// editor finds no running one of the user's).
void SetDesktopEnvironment(const Weston& weston) {
    setenv("XDG_RUNTIME_DIR", weston.runtime.c_str(), 1);
    setenv("WAYLAND_DISPLAY", kSocket, 1);
    setenv("QT_QPA_PLATFORM", "wayland", 1);
    setenv("HOME", (weston.root + "/home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (weston.root + "/config").c_str(), 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + weston.root + "/no-bus").c_str(), 1);
    unsetenv("DISPLAY");
    unsetenv("XDG_CURRENT_DESKTOP");
    unsetenv("QT_QPA_PLATFORMTHEME");
    unsetenv("XDG_ACTIVATION_TOKEN");
    // Qt's Wayland text input asks the seat for its input device, which a
    // compositor without a seat never gives: Qt 6.4 then crashes drawing an
    // edit's cursor. No input method is used here at all.
    setenv("QT_IM_MODULE", "none", 1);
}

// What the output shows now; null when no picture could be taken.
QImage Screenshot() {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("weston-screenshooter"));
    if (program.isEmpty()) return QImage();
    QDir shots(QString::fromStdString(g_weston->root + "/shots"));
    for (const QString& old : shots.entryList({QStringLiteral("*.png")}, QDir::Files)) shots.remove(old);
    QProcess shooter;
    shooter.setWorkingDirectory(shots.path());
    shooter.start(program, {});
    // The compositor draws while this process waits: the picture holds what
    // the windows have committed so far.
    if (!shooter.waitForFinished(10000)) {
        shooter.kill();
        shooter.waitForFinished(2000);
        return QImage();
    }
    const QStringList taken = shots.entryList({QStringLiteral("*.png")}, QDir::Files);
    if (taken.isEmpty()) return QImage();
    return QImage(shots.filePath(taken.first())).convertToFormat(QImage::Format_RGB32);
}

// Where `band` (a window's caption band as the window paints it) stands in
// `shot`, pixel for pixel; a null point when nowhere.
QPoint FindBand(const QImage& shot, const QImage& band) {
    const QImage b = band.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y + b.height() <= shot.height(); ++y) {
        for (int x = 0; x + b.width() <= shot.width(); ++x) {
            bool same = true;
            for (int row = 0; row < b.height() && same; ++row) {
                const QRgb* s = reinterpret_cast<const QRgb*>(shot.constScanLine(y + row)) + x;
                const QRgb* w = reinterpret_cast<const QRgb*>(b.constScanLine(row));
                same = std::equal(w, w + b.width(), s, [](QRgb a, QRgb c) { return (a & 0xFFFFFF) == (c & 0xFFFFFF); });
            }
            if (same) return QPoint(x, y);
        }
    }
    return QPoint(-1, -1);
}

int CountColour(const QImage& image, const QRect& area, QRgb colour) {
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
}

// The caption band of `window` as it paints itself: the rows above the
// client area, which name the loaded file.
QImage CaptionBand(QWidget& window) {
    return window.grab().toImage().copy(0, 0, window.width(), kCyCaption + kCyFrame);
}

const PixelColor kMagenta{255, 0, 255};
const PixelColor kGreen{0, 200, 0};

// ---- the editor window under weston ---------------------------------------------------

// The editor, with the move it asks of the compositor counted.
class WatchedEditor : public CVexlorDlg {
public:
    int moveRequests = 0;
    bool moveTaken = false;

protected:
    bool StartSystemMove() override {
        ++moveRequests;
        moveTaken = CVexlorDlg::StartSystemMove();
        return moveTaken;
    }
};

class WaylandWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("wayland"));
        TemplateDialog::ResetQuit();
        // A dialog run from the window is shown (the compositor maps it),
        // its toplevel's parent noted, then cancelled.
        TemplateDialog::SetModalHook([this](TemplateDialog& d) {
            d.show();
            const bool exposed = QTest::qWaitForWindowExposed(&d, 10000);
            shownDialogs.push_back(
                {d.Template().id, exposed, d.windowHandle() ? d.windowHandle()->transientParent() : nullptr});
            if (onDialog) onDialog(d);
            d.EndDialog(IDCANCEL);
        });
    }
    void TearDown() override {
        TemplateDialog::SetModalHook(nullptr);
        TemplateDialog::ResetQuit();
    }

    // The editor shown on the compositor's output, once it has been mapped.
    std::unique_ptr<WatchedEditor> Shown() {
        auto dlg = std::make_unique<WatchedEditor>();
        EXPECT_TRUE(dlg->Create());
        dlg->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg.get(), 10000)) << "the compositor never mapped the window";
        return dlg;
    }

    struct ShownDialog {
        int templateId;
        bool exposed;
        QWindow* transientParent;
    };
    std::vector<ShownDialog> shownDialogs;
    std::function<void(TemplateDialog&)> onDialog;
    FakeShell shell;
    ScopedShell useShell{&shell};
    ScratchFolder folder;
};

TEST_F(WaylandWindowTest, TheEditorStartsWithItsCaptionAndThePhotoNamedOnItsCommandLine) {
    const std::string photo = folder.WriteSolid("photo.bmp", 640, 480, kMagenta);
    // The caption as the window paints it with that photo loaded.
    CVexlorDlg look;
    ASSERT_TRUE(look.Create());
    look.OpenPath(QString::fromStdString(photo));
    const QImage band = CaptionBand(look);
    const QSize windowSize = look.size();

    QProcess editor;
    editor.setProcessChannelMode(QProcess::ForwardedChannels);
    // In the language the window above was painted in: the source's, as a
    // Chinese desktop shows it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("zh_CN.UTF-8"));
    environment.remove(QStringLiteral("LANGUAGE"));
    editor.setProcessEnvironment(environment);
    editor.start(QStringLiteral(VEXLOR_EDITOR), {QString::fromStdString(photo)});
    ASSERT_TRUE(editor.waitForStarted(10000));
    QImage shot;
    QPoint at(-1, -1);
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired() && editor.state() == QProcess::Running) {
        shot = Screenshot();
        if (!shot.isNull()) {
            at = FindBand(shot, band);
            // Mapped with its caption; the photo in the frame once decoded.
            if (at.x() >= 0 && CountColour(shot, QRect(at, windowSize), qRgb(255, 0, 255)) > 10000) break;
        }
        QTest::qWait(300);
    }
    const bool running = editor.state() == QProcess::Running;
    editor.terminate();
    if (!editor.waitForFinished(5000)) {
        editor.kill();
        editor.waitForFinished(5000);
    }
    ASSERT_TRUE(running) << "vexlor-editor ended under weston";
    ASSERT_FALSE(shot.isNull()) << "weston-screenshooter took no picture";
    shot.save(QStringLiteral(VEXLOR_BINARY_DIR "/wayland-editor.png"));
    ASSERT_GE(at.x(), 0) << "the window's caption is nowhere on the output (" VEXLOR_BINARY_DIR "/wayland-editor.png)";
    EXPECT_GT(CountColour(shot, QRect(at, windowSize), qRgb(255, 0, 255)), 10000)
        << "the photo named on the command line is not in the window";
    // The whole window is on the output, framed by its own bands.
    EXPECT_TRUE(shot.rect().contains(QRect(at, windowSize)));
    EXPECT_EQ(QColor(shot.pixel(at + QPoint(1, windowSize.height() - 1))), skin::FrameColour());
}

TEST_F(WaylandWindowTest, ACaptionDragIsHandedToTheCompositorAndTheWindowNeverMovesItself) {
    auto dlg = Shown();
    QWindow* window = dlg->windowHandle();
    ASSERT_TRUE(window);
    const QPoint before = dlg->pos();
    // A point of the caption band that is no cell: the title's far end.
    const QPoint press(dlg->width() / 3, 6);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, press);
    QTest::mouseMove(window, press + QPoint(60, 40));
    QTest::mouseMove(window, press + QPoint(90, 50));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, press + QPoint(90, 50));
    QTest::qWait(100);
    EXPECT_EQ(dlg->moveRequests, 1) << "the drag must ask the compositor once, at its start";
    // Weston's headless output has no seat, so the request has no pointer
    // behind it and Qt does not send it; the window must then stay put
    // rather than set a position the compositor never takes.
    EXPECT_EQ(dlg->pos(), before);
    EXPECT_TRUE(shownDialogs.empty()) << "the release after a drag is no click on the caption";

    // The system menu's keyboard move: greyed, and asked for anyway it grabs
    // nothing; the arrow keys stay the editor's.
    bool moveEnabled = true;
    for (const SystemMenu::Item& item : dlg->GetSystemMenu().Items())
        if (item.id == SC_MOVE) moveEnabled = item.enabled;
    EXPECT_FALSE(moveEnabled);
    dlg->SendSysCommand(SC_MOVE);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
    EXPECT_EQ(dlg->pos(), before);
}

TEST_F(WaylandWindowTest, DropsAndKeysReachTheWindow) {
    const std::string first = folder.WriteSolid("first.bmp", 640, 480, kMagenta);
    const std::string second = folder.WriteSolid("second.bmp", 640, 480, kGreen);
    auto dlg = Shown();
    QWindow* window = dlg->windowHandle();

    // A file manager's drop, through the window's own drop handling.
    for (const std::string& path : {first, second}) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
        const QPoint at(dlg->width() / 2, dlg->height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(dlg.get(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(dlg.get(), &drop);
        EXPECT_EQ(dlg->m_session.LoadedPath(), path);
    }
    EXPECT_TRUE(shell.messages.empty());
    // Handed by a later start with the desktop's token: opened as a drop,
    // and the token, spent on bringing the window forward, is not left in
    // the environment for programs started later.
    dlg->OpenHanded({QString::fromStdString(first)}, QStringLiteral("weston-token-1"));
    EXPECT_EQ(dlg->m_session.LoadedPath(), first);
    EXPECT_FALSE(qEnvironmentVariableIsSet("XDG_ACTIVATION_TOKEN"));

    // Keys typed at the window: a small frame leaves the picture room to
    // move, the frame has the keys, Left and Right move the picture a pixel
    // (it starts at the frame's left edge, as far right as it may go).
    dlg->ClickDlgButton(1109);
    dlg->ClientWidget()->setFocus();
    const Rect before = dlg->m_session.PictureRect();
    QTest::keyClick(window, Qt::Key_Left);
    EXPECT_EQ(dlg->m_session.PictureRect().left, before.left - 1);
    QTest::keyClick(window, Qt::Key_Right);
    EXPECT_EQ(dlg->m_session.PictureRect(), before);
    // Alt+F4 closes the window as on any desktop.
    QTest::keyClick(window, Qt::Key_F4, Qt::AltModifier);
    EXPECT_TRUE(dlg->IsEnded());
}

TEST_F(WaylandWindowTest, TheWindowsDialogsAreItsTransientChildren) {
    const std::string photo = folder.WriteSolid("photo.bmp", 640, 480, kMagenta);
    auto dlg = Shown();
    dlg->OpenPath(QString::fromStdString(photo));
    ASSERT_EQ(dlg->m_session.LoadedPath(), photo);

    // The about box, the text dialog and the other-size dialog. Where a
    // child goes is the compositor's choice: GNOME and KDE centre a dialog
    // over its parent, weston's desktop shell puts every toplevel at a spot
    // of its own. The output while the about box is up is kept to look at.
    QImage withAbout;
    onDialog = [&](TemplateDialog&) {
        if (!withAbout.isNull()) return;
        QTest::qWait(300);
        withAbout = Screenshot();
        if (!withAbout.isNull()) withAbout.save(QStringLiteral(VEXLOR_BINARY_DIR "/wayland-about.png"));
    };
    dlg->SendSysCommand(IDM_ABOUTBOX);
    dlg->ClickDlgButton(kAddTextCommandId);
    dlg->ChooseOtherSize();
    ASSERT_EQ(shownDialogs.size(), 3u);
    for (const ShownDialog& shown : shownDialogs) {
        SCOPED_TRACE(shown.templateId);
        EXPECT_TRUE(shown.exposed);
        EXPECT_EQ(shown.transientParent, dlg->windowHandle());
    }
    EXPECT_FALSE(withAbout.isNull()) << "weston-screenshooter took no picture";

    // The desktop's own boxes and file dialogs, with the window shown but
    // never activated (weston's headless output has no keyboard to give).
    QtShell desktop;
    desktop.SetSettingsFile(QString::fromStdString(folder.path) + QStringLiteral("settings.ini"));
    ScopedShell useDesktop(&desktop);
    struct Seen {
        QString kind;
        QWindow* transientParent;
    };
    std::vector<Seen> seen;
    // Notes the modal dialog once it is shown and closes it; one that never
    // comes is given up after ten seconds.
    auto closeWhenShown = [&](const QString& kind) {
        auto* poll = new QTimer;
        auto started = std::make_shared<QDeadlineTimer>(10000);
        QObject::connect(poll, &QTimer::timeout, [&seen, poll, started, kind, main = dlg.get()] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal != main && modal->windowHandle() && modal->windowHandle()->isExposed()) {
                seen.push_back({kind, modal->windowHandle()->transientParent()});
                if (auto* box = qobject_cast<QDialog*>(modal)) box->reject();
                poll->deleteLater();
            } else if (started->hasExpired()) {
                seen.push_back({kind + QStringLiteral(" (never shown)"), nullptr});
                if (auto* box = qobject_cast<QDialog*>(modal)) box->reject();
                poll->deleteLater();
            }
        });
        poll->start(50);
    };
    closeWhenShown(QStringLiteral("message"));
    CurrentShell().MessageBox(QStringLiteral("文件无法读取"), QStringLiteral("霓影手机壁纸编辑器"));
    closeWhenShown(QStringLiteral("question"));
    CurrentShell().AskYesNo(QStringLiteral("确定吗？"), QStringLiteral("霓影手机壁纸编辑器"));
    closeWhenShown(QStringLiteral("folder"));
    CurrentShell().PickFolder(QStringLiteral("打开图片"), QString::fromStdString(folder.path));
    closeWhenShown(QStringLiteral("open"));
    CurrentShell().OpenFileName(QStringLiteral("打开"), QStringLiteral("GIF (*.gif)"), QStringLiteral("gif"));
    closeWhenShown(QStringLiteral("save"));
    CurrentShell().SaveFileName(QStringLiteral("导出"), QStringLiteral("JPEG (*.jpg)"), QStringLiteral("jpg"));
    ASSERT_EQ(seen.size(), 5u);
    for (const Seen& s : seen) EXPECT_EQ(s.transientParent, dlg->windowHandle()) << s.kind.toStdString();
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const std::string weston = QStandardPaths::findExecutable(QStringLiteral("weston")).toStdString();
    if (weston.empty()) {
        std::printf("weston is not installed: the Wayland test is skipped\n");
        return kSkip;
    }
    const QString plugin =
        QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqwayland-generic.so");
    if (!QFileInfo::exists(plugin)) {
        std::printf("Qt's Wayland plugin (qt6-wayland) is not installed: the Wayland test is skipped\n");
        return kSkip;
    }
    Weston compositor;
    if (!compositor.Start(weston)) {
        std::fprintf(stderr, "weston did not start:\n%s\n", compositor.Log().c_str());
        return 1;
    }
    g_weston = &compositor;
    SetDesktopEnvironment(compositor);
    int result = 1;
    {
        QApplication app(argc, argv);
        result = RUN_ALL_TESTS();
    }
    if (result != 0) std::fprintf(stderr, "weston's log:\n%s\n", compositor.Log().c_str());
    compositor.Stop();
    return result;
}
