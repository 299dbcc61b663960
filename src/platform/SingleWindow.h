// SPDX-License-Identifier: MIT
// One editor window per user. A later start of the program (a file
// manager's "open with", a second `vexlor-editor FILE`) hands its file or
// folder to the window already running instead of opening a window of its
// own over it: on the session bus, through the desktop's
// org.freedesktop.Application interface under the application id, or where
// there is no bus, through a local socket named per user.
//
// A window that is gone (a bus name nobody owns, a socket file left behind)
// is never waited for: the handing over fails at once and the new start
// opens its own window.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// Where the running window is found.
struct WindowAddress {
    // The bus name, e.g. io.github.vexlor.Vexlor; the object path follows
    // from it (/io/github/vexlor/Vexlor).
    QString appId;
    // Which bus: none, the user's session bus, or the bus at `busAddress`.
    enum class Bus { None, Session, Private };
    Bus bus = Bus::None;
    QString busAddress;
    // The local socket's name (a path, or a name Qt places in the temporary
    // folder); empty for no socket.
    QString socketName;
};

// The address a window of `appId` uses: the session bus, and the socket
// $XDG_RUNTIME_DIR/<appId>.socket, or <appId>-<user id> without that folder.
WindowAddress UserWindowAddress(const QString& appId);

// The object path the desktop derives from an application id.
QString ApplicationObjectPath(const QString& appId);

// Hands `path` (empty to only raise the window; a relative one is made
// absolute here, where the working folder is known) to the window running at
// `address`, trying the bus first, then the socket. The activation token the
// desktop gave this start (XDG_ACTIVATION_TOKEN) goes with it: on Wayland
// the running window may come forward only with it. True once a window has
// taken it; false when none answers within `timeoutMs`, at once when there is
// none.
bool HandToRunningWindow(const WindowAddress& address, const QString& path, int timeoutMs = 1000);

// The running window's end: listens at an address and passes on what later
// starts hand over.
class WindowChannel : public QObject {
    Q_OBJECT

public:
    explicit WindowChannel(const WindowAddress& address, QObject* parent = nullptr);
    ~WindowChannel() override;

    // Takes the bus name when there is a bus, else listens on the socket (a
    // socket file left by a window that is gone is replaced). False when
    // neither could be had, as when another window holds them.
    bool Listen();
    bool OnBus() const { return m_onBus; }
    bool OnSocket() const;

signals:
    // Files or folders handed over, as local paths; empty: only raise the
    // window. `activationToken` is the sender's token to bring the window
    // forward (empty: none). Sent from the event loop after the sender has
    // had its answer, so that a question the window asks keeps no sender
    // waiting.
    void Handed(const QStringList& paths, const QString& activationToken);

private:
    bool ListenOnBus();
    bool ListenOnSocket();
    void ReadSocket(class QLocalSocket* socket);

    WindowAddress m_address;
    QString m_busConnection;
    bool m_onBus = false;
    class QLocalServer* m_server = nullptr;
};
