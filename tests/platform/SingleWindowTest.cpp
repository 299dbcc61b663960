// SPDX-License-Identifier: MIT
// The channel between a later start of the program and the window already
// running: a path (or a bare raise) handed over the bus or the socket
// reaches the window; a window that is gone, or does not answer, is never
// waited for beyond the timeout. Every bus is a dbus-daemon of the test's
// own and every socket lies in a scratch folder: no user's running editor
// is reached.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QCoreApplication>
#include <QDir>
#include <QLocalServer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <cstring>
#include <memory>
#include <vector>

#include "image/support/ScratchFolder.h"
#include "platform/SingleWindow.h"

namespace {

const QString kAppId = QStringLiteral("io.github.vexlor.VexlorTest");

// A session bus of the test's own, ended with it.
class PrivateBus {
public:
    PrivateBus() {
        daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                     QStringLiteral("--print-address")});
        if (!daemon.waitForStarted()) return;
        while (!daemon.canReadLine() && daemon.waitForReadyRead(10000)) {
        }
        address = QString::fromUtf8(daemon.readLine().trimmed());
    }
    ~PrivateBus() {
        daemon.kill();
        daemon.waitForFinished();
    }
    QProcess daemon;
    QString address;
};

// A window's end of the channel, listening on a thread of its own, as the
// running window listens in a process of its own: the sender blocks this one.
class ListeningWindow {
public:
    explicit ListeningWindow(const WindowAddress& address) {
        thread.start();
        channel = new WindowChannel(address);
        channel->moveToThread(&thread);
        QObject::connect(
            channel, &WindowChannel::Handed, &here,
            [this](const QStringList& paths, const QString& token) {
                handed.push_back(paths);
                tokens.push_back(token);
            },
            Qt::QueuedConnection);
        QMetaObject::invokeMethod(
            channel,
            [this] {
                listening = channel->Listen();
                onBus = channel->OnBus();
                onSocket = channel->OnSocket();
            },
            Qt::BlockingQueuedConnection);
    }
    ~ListeningWindow() {
        QMetaObject::invokeMethod(channel, [this] { delete channel; }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }
    // The next handing over once it has reached this thread.
    QStringList Next() {
        QTimer guard;  // wakes the loop should nothing come
        guard.setSingleShot(true);
        guard.start(10000);
        while (handed.empty() && guard.isActive()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (handed.empty()) return {QStringLiteral("<nothing handed>")};
        const QStringList first = handed.front();
        handed.erase(handed.begin());
        lastToken = tokens.front();
        tokens.erase(tokens.begin());
        return first;
    }

    QThread thread;
    WindowChannel* channel = nullptr;
    QObject here;
    std::vector<QStringList> handed;
    // The activation token of each handing over, and of the one Next gave.
    std::vector<QString> tokens;
    QString lastToken;
    bool listening = false, onBus = false, onSocket = false;
};

struct Way {
    const char* name;
    bool bus;
};
const Way kWays[] = {{"bus", true}, {"socket", false}};

class SingleWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed";
        ASSERT_FALSE(bus.address.isEmpty());
    }
    // The bus way or the socket way alone.
    WindowAddress Address(bool onBus) const {
        WindowAddress a;
        a.appId = kAppId;
        if (onBus) {
            a.bus = WindowAddress::Bus::Private;
            a.busAddress = bus.address;
        } else {
            a.socketName = QString::fromStdString(scratch.path) + QStringLiteral("window.socket");
        }
        return a;
    }

    PrivateBus bus;
    ScratchFolder scratch;
};

TEST_F(SingleWindowTest, EachWayHandsAnAbsolutePathOrABareRaise) {
    const QString path = QStringLiteral("/tmp/壁纸 #1/照片%20 100%.jpg");
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.name);
        const WindowAddress address = Address(way.bus);
        EXPECT_FALSE(HandToRunningWindow(address, path)) << "no window yet";
        ListeningWindow window(address);
        ASSERT_TRUE(window.listening);
        EXPECT_EQ(window.onBus, way.bus);
        EXPECT_EQ(window.onSocket, !way.bus);

        EXPECT_TRUE(HandToRunningWindow(address, path));
        EXPECT_EQ(window.Next(), QStringList{path});
        EXPECT_TRUE(HandToRunningWindow(address, QString()));
        EXPECT_EQ(window.Next(), QStringList());
        // A folder, as a file manager names it.
        EXPECT_TRUE(HandToRunningWindow(address, QStringLiteral("/home/me/图片")));
        EXPECT_EQ(window.Next(), QStringList{QStringLiteral("/home/me/图片")});
        // A relative path, from the sender's working folder: the window has
        // its own.
        const QString here = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(scratch.path)));
        const bool taken = HandToRunningWindow(address, QStringLiteral("相册/a.jpg"));
        QDir::setCurrent(here);
        EXPECT_TRUE(taken);
        EXPECT_EQ(window.Next(), QStringList{QString::fromStdString(scratch.path) + QStringLiteral("相册/a.jpg")});

        // A second window finds the address taken and leaves it to the first.
        ListeningWindow second(address);
        EXPECT_FALSE(second.listening);
        EXPECT_TRUE(HandToRunningWindow(address, path));
        EXPECT_EQ(window.Next(), QStringList{path});
        EXPECT_TRUE(second.handed.empty());
    }
}

// The token the desktop gave the later start goes with what it hands over,
// so that the window may come forward on Wayland; a start without one hands
// none.
TEST_F(SingleWindowTest, EachWayCarriesTheActivationTokenOfTheStart) {
    const QByteArray saved = qgetenv("XDG_ACTIVATION_TOKEN");
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.name);
        const WindowAddress address = Address(way.bus);
        ListeningWindow window(address);
        ASSERT_TRUE(window.listening);
        qputenv("XDG_ACTIVATION_TOKEN", "gnome-shell/Files/2671-3-host_TIME1234");
        EXPECT_TRUE(HandToRunningWindow(address, QStringLiteral("/a b.jpg")));
        EXPECT_EQ(window.Next(), QStringList{QStringLiteral("/a b.jpg")});
        EXPECT_EQ(window.lastToken, QStringLiteral("gnome-shell/Files/2671-3-host_TIME1234"));
        EXPECT_TRUE(HandToRunningWindow(address, QString()));
        EXPECT_EQ(window.Next(), QStringList());
        EXPECT_EQ(window.lastToken, QStringLiteral("gnome-shell/Files/2671-3-host_TIME1234"));
        qunsetenv("XDG_ACTIVATION_TOKEN");
        EXPECT_TRUE(HandToRunningWindow(address, QStringLiteral("/a.jpg")));
        EXPECT_EQ(window.Next(), QStringList{QStringLiteral("/a.jpg")});
        EXPECT_EQ(window.lastToken, QString());
    }
    if (!saved.isNull()) qputenv("XDG_ACTIVATION_TOKEN", saved);
}

TEST_F(SingleWindowTest, TheBusIsTriedFirstAndTheSocketServesWithoutOne) {
    WindowAddress both = Address(true);
    both.socketName = Address(false).socketName;
    ListeningWindow window(both);
    EXPECT_TRUE(window.onBus);
    EXPECT_FALSE(window.onSocket);

    WindowAddress noBus = both;
    noBus.bus = WindowAddress::Bus::None;
    ListeningWindow busless(noBus);
    EXPECT_TRUE(busless.onSocket);
    EXPECT_TRUE(HandToRunningWindow(both, QStringLiteral("/a.jpg")));
    EXPECT_EQ(window.Next(), QStringList{QStringLiteral("/a.jpg")});
    EXPECT_TRUE(busless.handed.empty());
    EXPECT_TRUE(HandToRunningWindow(noBus, QStringLiteral("/b.jpg")));
    EXPECT_EQ(busless.Next(), QStringList{QStringLiteral("/b.jpg")});
}

// A socket file whose window is gone.
void LeaveStaleSocket(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray bytes = path.toLocal8Bit();
    std::memcpy(addr.sun_path, bytes.constData(), static_cast<size_t>(bytes.size()));
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);
}

TEST_F(SingleWindowTest, AWindowThatIsGoneIsNeverWaitedForAndItsPlaceIsTaken) {
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.name);
        const WindowAddress address = Address(way.bus);
        if (!way.bus) LeaveStaleSocket(address.socketName);
        // On the bus the name simply has no owner: the bus must not be asked
        // to start one either.
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(HandToRunningWindow(address, QStringLiteral("/a.jpg"), 60000));
        EXPECT_LT(clock.elapsed(), 30000) << "waited for a window that is gone";

        ListeningWindow window(address);
        EXPECT_TRUE(window.listening);
        EXPECT_TRUE(HandToRunningWindow(address, QStringLiteral("/a.jpg")));
        EXPECT_EQ(window.Next(), QStringList{QStringLiteral("/a.jpg")});
    }
}

TEST_F(SingleWindowTest, AWindowThatDoesNotAnswerIsGivenUpAfterTheTimeout) {
    // Listening, but its thread (this one) never gets to answer.
    const WindowAddress address = Address(false);
    QLocalServer hung;
    ASSERT_TRUE(hung.listen(address.socketName));
    EXPECT_FALSE(HandToRunningWindow(address, QStringLiteral("/a.jpg"), 200));
}

TEST(UserWindowAddressTest, TheSocketIsTheUsersOwn) {
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    ScratchFolder scratch;
    const std::string runtime = scratch.path.substr(0, scratch.path.size() - 1);
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime));
    const WindowAddress inRuntime = UserWindowAddress(QStringLiteral("io.github.vexlor.Vexlor"));
    EXPECT_EQ(inRuntime.socketName, QString::fromStdString(runtime) + QStringLiteral("/io.github.vexlor.Vexlor.socket"));
    EXPECT_EQ(inRuntime.bus, WindowAddress::Bus::Session);
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(UserWindowAddress(QStringLiteral("io.github.vexlor.Vexlor")).socketName,
              QStringLiteral("io.github.vexlor.Vexlor-") + QString::number(getuid()));
    if (!saved.isNull()) qputenv("XDG_RUNTIME_DIR", saved);
    EXPECT_EQ(ApplicationObjectPath(QStringLiteral("io.github.vexlor.Vexlor")), QStringLiteral("/io/github/vexlor/Vexlor"));
}

}  // namespace
