#include "core/singleapplication.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <QtDebug>
#include <memory>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {
constexpr int ProbeConnectMs = 500;
constexpr int ProbeWriteMs = 1000;
constexpr int RequestTimeoutMs = 1000;
} // namespace

const QByteArray SingleApplication::ActivateMessage = QByteArrayLiteral("activate");

QString SingleApplication::socketPathFor(const QString& key)
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty() && QDir().mkpath(runtime))
        return QDir(runtime).absoluteFilePath(key + QStringLiteral(".sock"));

    // A shared temporary folder: keep users apart by name.
    QString user;
#ifdef Q_OS_UNIX
    user = QString::number(::getuid());
#else
    user = qEnvironmentVariable("USERNAME");
#endif
    return QDir(QDir::tempPath()).absoluteFilePath(key + QLatin1Char('-') + user + QStringLiteral(".sock"));
}

SingleApplication::SingleApplication(int& argc, char** argv, const QString& key)
    : QApplication(argc, argv)
    , m_serverName(socketPathFor(key))
{
    if (notifyRunningInstance(m_serverName)) {
        m_running = true;
        return;
    }

    if (startServer())
        return;

    qWarning().noquote() << "SingleApplication: Failed to start LocalServer:" << m_server->errorString();

    if (notifyRunningInstance(m_serverName)) {
        qDebug() << "SingleApplication: activated existing instance after listen failure";
        m_running = true;
        return;
    }

    qWarning() << "SingleApplication: activation unavailable after listen failure, retry stale server cleanup";
    m_server->close();
    QLocalServer::removeServer(m_serverName);
    delete m_server;
    m_server = nullptr;
    if (startServer())
        return;

    // Going on without a server would let any number of instances run: refuse, and say so.
    qCritical().noquote() << "SingleApplication: LocalServer unavailable after stale cleanup, exit secondary instance"
                          << m_server->errorString();
    m_running = true;
    m_guardFailed = true;
}

SingleApplication::~SingleApplication()
{
    if (m_server)
        m_server->close();
}

bool SingleApplication::notifyRunningInstance(const QString& serverName)
{
    QLocalSocket socket;
    socket.connectToServer(serverName, QIODevice::ReadWrite);
    if (!socket.waitForConnected(ProbeConnectMs))
        return false;
    socket.write(ActivateMessage);
    socket.waitForBytesWritten(ProbeWriteMs);
    socket.disconnectFromServer();
    return true;
}

bool SingleApplication::startServer()
{
    if (!m_server) {
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
    }
    // Whatever is left under our name was not answering: a crashed instance's file.
    QLocalServer::removeServer(m_serverName);
    if (!m_server->listen(m_serverName))
        return false;
    connect(m_server, &QLocalServer::newConnection, this, &SingleApplication::onNewConnection);
    return true;
}

void SingleApplication::onNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection())
        watchRequest(socket);
}

// Reads the request as it arrives, without blocking the GUI thread. Only a request that
// starts with the word activates; anything else, or nothing within the time limit, just
// closes the connection.
void SingleApplication::watchRequest(QLocalSocket* socket)
{
    struct Request {
        QByteArray received;
        bool done = false;
    };
    auto request = std::make_shared<Request>();
    auto* timer = new QTimer(socket);
    timer->setSingleShot(true);

    auto finish = [this, socket, timer, request]() {
        if (request->done)
            return;
        request->done = true;
        timer->stop();
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    };
    auto check = [this, socket, request, finish]() {
        if (request->done)
            return;
        request->received += socket->read(ActivateMessage.size() - request->received.size());
        if (request->received == ActivateMessage) {
            finish();
            emit instanceActivated();
        } else if (!ActivateMessage.startsWith(request->received)) {
            finish();
        }
    };

    connect(socket, &QLocalSocket::readyRead, this, check);
    connect(socket, &QLocalSocket::disconnected, this, [check, finish]() {
        check();    // what arrived with the close
        finish();
    });
    connect(timer, &QTimer::timeout, this, finish);
    timer->start(RequestTimeoutMs);
    check();
}
