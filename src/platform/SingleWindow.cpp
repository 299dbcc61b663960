// SPDX-License-Identifier: MIT
#include "platform/SingleWindow.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QUrl>
#include <QVariantMap>

namespace {

const QString kApplicationInterface = QStringLiteral("org.freedesktop.Application");
// The socket carries one line per handing over: the file URI, or nothing
// to only raise the window, then a tab and the activation token when there
// is one (an encoded URI holds no tab); the window answers each line with
// kTaken.
const QByteArray kTaken = QByteArrayLiteral("ok\n");
// Longer than any path; a line that is not done by then is no path.
constexpr qint64 kMaxLine = 64 * 1024;

int Remaining(const QDeadlineTimer& deadline) {
    return static_cast<int>(std::clamp<qint64>(deadline.remainingTime(), 0, INT32_MAX));
}

// The connection to the address's bus under `name` (a private bus is
// reached by its own named connection); not connected when there is none.
QDBusConnection BusConnection(const WindowAddress& address, const QString& name) {
    switch (address.bus) {
    case WindowAddress::Bus::Session:
        return QDBusConnection::sessionBus();
    case WindowAddress::Bus::Private:
        return QDBusConnection::connectToBus(address.busAddress, name);
    case WindowAddress::Bus::None:
        break;
    }
    return QDBusConnection(QString());
}

// The token the desktop gave this start to bring a window of its forward
// (xdg-activation on Wayland); empty when it gave none.
QString ActivationToken() { return qEnvironmentVariable("XDG_ACTIVATION_TOKEN"); }

QString TokenOf(const QVariantMap& platformData) {
    return platformData.value(QStringLiteral("activation-token")).toString();
}

QStringList LocalPaths(const QStringList& uris) {
    QStringList paths;
    for (const QString& uri : uris) {
        const QUrl url(uri);
        if (url.isLocalFile()) paths << url.toLocalFile();
    }
    return paths;
}

// Passes on from the event loop, after the sender has had its answer.
void HandOnLater(WindowChannel* channel, const QStringList& paths, const QString& token) {
    QMetaObject::invokeMethod(
        channel, [channel, paths, token] { emit channel->Handed(paths, token); }, Qt::QueuedConnection);
}

bool HandOnBus(const WindowAddress& address, const QString& path, const QDeadlineTimer& deadline) {
    const QString name = QStringLiteral("vexlor-hand-") + address.busAddress;
    QDBusConnection bus = BusConnection(address, name);
    bool taken = false;
    if (bus.isConnected()) {
        // A name nobody owns is no window: it is not started by the bus and
        // not waited for.
        QDBusMessage owned = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
        owned << address.appId;
        const QDBusMessage owner = bus.call(owned, QDBus::Block, Remaining(deadline));
        if (owner.type() == QDBusMessage::ReplyMessage && owner.arguments().value(0).toBool()) {
            QDBusMessage call =
                QDBusMessage::createMethodCall(address.appId, ApplicationObjectPath(address.appId),
                                               kApplicationInterface, path.isEmpty() ? "Activate" : "Open");
            if (!path.isEmpty()) call << QStringList{QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)};
            // The desktop's way to let the running window come forward.
            QVariantMap platformData;
            const QString token = ActivationToken();
            if (!token.isEmpty()) platformData.insert(QStringLiteral("activation-token"), token);
            call << platformData;
            call.setAutoStartService(false);
            taken = bus.call(call, QDBus::Block, Remaining(deadline)).type() == QDBusMessage::ReplyMessage;
        }
    }
    if (address.bus == WindowAddress::Bus::Private) QDBusConnection::disconnectFromBus(name);
    return taken;
}

bool HandOnSocket(const QString& socketName, const QString& path, const QDeadlineTimer& deadline) {
    if (socketName.isEmpty()) return false;
    QLocalSocket socket;
    // A socket file with nobody behind it is refused at once.
    socket.connectToServer(socketName);
    if (!socket.waitForConnected(Remaining(deadline))) return false;
    QByteArray line = path.isEmpty() ? QByteArray() : QUrl::fromLocalFile(path).toEncoded();
    const QString token = ActivationToken();
    if (!token.isEmpty()) line += '\t' + token.toUtf8();
    socket.write(line + '\n');
    socket.flush();
    while (!socket.canReadLine()) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(Remaining(deadline))) return false;
    }
    return socket.readLine() == kTaken;
}

}  // namespace

// org.freedesktop.Application on the window's object path. The program has
// no actions of its own: one asked for raises the window, as Activate does.
class ApplicationAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    explicit ApplicationAdaptor(WindowChannel* channel) : QDBusAbstractAdaptor(channel), m_channel(channel) {}

public slots:
    void Activate(const QVariantMap& platformData) { HandOnLater(m_channel, {}, TokenOf(platformData)); }
    void Open(const QStringList& uris, const QVariantMap& platformData) {
        const QStringList paths = LocalPaths(uris);
        // Nothing local (a web address): the window is raised, nothing opened.
        HandOnLater(m_channel, paths, TokenOf(platformData));
    }
    void ActivateAction(const QString& actionName, const QVariantList& parameter, const QVariantMap& platformData) {
        HandOnLater(m_channel, {}, TokenOf(platformData));
    }

private:
    WindowChannel* m_channel;
};

WindowAddress UserWindowAddress(const QString& appId) {
    WindowAddress address;
    address.appId = appId;
    address.bus = WindowAddress::Bus::Session;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        address.socketName = runtime + QLatin1Char('/') + appId + QStringLiteral(".socket");
    else
        address.socketName = appId + QLatin1Char('-') + QString::number(getuid());
    return address;
}

QString ApplicationObjectPath(const QString& appId) {
    return QLatin1Char('/') + QString(appId).replace(QLatin1Char('.'), QLatin1Char('/')).replace(QLatin1Char('-'), QLatin1Char('_'));
}

bool HandToRunningWindow(const WindowAddress& address, const QString& path, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    // Relative to this process's working folder, which the window does not share.
    const QString absolute = path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
    return HandOnBus(address, absolute, deadline) || HandOnSocket(address.socketName, absolute, deadline);
}

WindowChannel::WindowChannel(const WindowAddress& address, QObject* parent) : QObject(parent), m_address(address) {
    new ApplicationAdaptor(this);
}

WindowChannel::~WindowChannel() {
    if (!m_onBus) return;
    QDBusConnection bus(m_busConnection);
    bus.unregisterObject(ApplicationObjectPath(m_address.appId));
    if (bus.interface()) bus.interface()->unregisterService(m_address.appId);
    if (m_address.bus == WindowAddress::Bus::Private) QDBusConnection::disconnectFromBus(m_busConnection);
}

bool WindowChannel::Listen() {
    // Where there is a bus the desktop reaches the window through it; the
    // socket is for sessions without one.
    return ListenOnBus() || ListenOnSocket();
}

bool WindowChannel::OnSocket() const { return m_server && m_server->isListening(); }

bool WindowChannel::ListenOnBus() {
    // A connection of this channel's own: another in the same process (a
    // test's) must not share, nor drop, it.
    const QString name = QStringLiteral("vexlor-window-%1-").arg(reinterpret_cast<quintptr>(this)) + m_address.busAddress;
    QDBusConnection bus = BusConnection(m_address, name);
    if (!bus.isConnected() || !bus.interface()) {
        if (m_address.bus == WindowAddress::Bus::Private) QDBusConnection::disconnectFromBus(name);
        return false;
    }
    const QString path = ApplicationObjectPath(m_address.appId);
    const bool registered = bus.registerObject(path, this, QDBusConnection::ExportAdaptors);
    const bool taken = registered && bus.interface()->registerService(m_address.appId,
                                                                      QDBusConnectionInterface::DontQueueService,
                                                                      QDBusConnectionInterface::DontAllowReplacement) ==
                                         QDBusConnectionInterface::ServiceRegistered;
    if (!taken) {
        if (registered) bus.unregisterObject(path);
        if (m_address.bus == WindowAddress::Bus::Private) QDBusConnection::disconnectFromBus(name);
        return false;
    }
    m_busConnection = bus.name();
    m_onBus = true;
    return true;
}

bool WindowChannel::ListenOnSocket() {
    const QString& name = m_address.socketName;
    if (name.isEmpty()) return false;
    // A socket with a window behind it is left to that window; one left by
    // a window that is gone refuses the probe at once and is replaced.
    // (Listening with access options puts the new socket in place over any
    // old one, so the probe is what keeps a live window's.)
    {
        QLocalSocket probe;
        probe.connectToServer(name);
        if (probe.waitForConnected(100)) return false;
    }
    QLocalServer::removeServer(name);
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(name)) {
        delete server;
        return false;
    }
    connect(server, &QLocalServer::newConnection, this, [this, server] {
        while (QLocalSocket* socket = server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadSocket(socket); });
            ReadSocket(socket);
        }
    });
    m_server = server;
    return true;
}

void WindowChannel::ReadSocket(QLocalSocket* socket) {
    while (socket->canReadLine()) {
        const QByteArray line = socket->readLine().chopped(1);
        socket->write(kTaken);
        socket->flush();
        const qsizetype tab = line.indexOf('\t');
        const QByteArray uri = tab < 0 ? line : line.left(tab);
        const QString token = tab < 0 ? QString() : QString::fromUtf8(line.mid(tab + 1));
        HandOnLater(this, uri.isEmpty() ? QStringList() : LocalPaths({QString::fromUtf8(uri)}), token);
    }
    if (socket->bytesAvailable() > kMaxLine) socket->abort();
}

#include "SingleWindow.moc"
