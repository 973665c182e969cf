#include "core/singleapplication.h"

#include "core/instancelock.h"
#include "sysapi/hotkeys.h"
#include "sysapi/savedfile.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <QtDebug>
#include <algorithm>
#include <memory>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {
constexpr int ProbeConnectMs = 500;
constexpr int ProbeWriteMs = 1000;
constexpr int RequestTimeoutMs = 1000;
// How long a start waits for the running copy's acknowledgement before it asks whether a live
// copy is behind the socket at all.
constexpr int AcknowledgeWaitMs = 1000;
constexpr int AnswerPollMs = 100;
constexpr int LiveLockRetryMs = 250;
// Marks a request connection that has had its answer.
constexpr char AnsweredProperty[] = "sflAnswered";

// Makes the folder at path; the folders it made for that, deepest first, go into made.
bool makeFolder(const QString& path, QStringList* made)
{
    QStringList missing;
    for (QDir folder(path); !folder.exists() && !folder.isRoot(); folder.setPath(QFileInfo(folder.path()).path()))
        missing << folder.absolutePath();
    if (!QDir().mkpath(path))
        return false;
    if (made)
        *made += missing;
    return true;
}

// A folder that is provably ours: a real directory (not a link), owned by us, open to us only.
// Empty when it cannot be made so.
QString privateFolder(const QString& path, QStringList* made)
{
    if (path.isEmpty() || !makeFolder(path, made))
        return {};
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isDir())
        return {};
#ifdef Q_OS_UNIX
    if (info.ownerId() != ::geteuid())
        return {};
#endif
    const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    if (!QFile::setPermissions(path, ownerOnly))
        return {};
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                        | QFile::ExeOther;
    if (QFileInfo(path).permissions() & others)
        return {};
    return info.absoluteFilePath();
}

// Another copy may be writing our files while this one starts (the running copy that a second
// start finds, or one on its way out), and what the application object builds at its start (the
// displays) removes leftovers of them: they wait until this copy holds the live lock.
int& holdingLeftovers(int& argc)
{
    sysapi::files::holdLeftovers();
    return argc;
}

QString lockFileOf(const QString& socketPath)
{
    return socketPath + QStringLiteral(".lock");
}

QString liveLockFileOf(const QString& socketPath)
{
    return socketPath + QStringLiteral(".live");
}

QString listenLockFileOf(const QString& socketPath)
{
    return socketPath + QStringLiteral(".listen");
}

// A path that fits a socket address: the one given, or a hash of it in a folder of our own
// under /tmp, a short place every copy finds again (owner and access checked, as above).
QString shortSocketPath(const QString& path, QStringList* made)
{
    if (path.isEmpty() || QFile::encodeName(path).size() <= SingleApplication::MaxSocketPathBytes)
        return path;
    QString owner = QStringLiteral("user");
#ifdef Q_OS_UNIX
    owner = QString::number(::geteuid());
#endif
    const QString folder = privateFolder(QStringLiteral("/tmp/sfl-") + owner, made);
    if (folder.isEmpty())
        return {};
    const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    return QDir(folder).absoluteFilePath(QString::fromLatin1(hash) + QStringLiteral(".sock"));
}
} // namespace

const QByteArray SingleApplication::ActivateMessage = QByteArrayLiteral("activate");
const QByteArray SingleApplication::AcknowledgeMessage = QByteArrayLiteral("activated");

QString SingleApplication::socketPathFor(const QString& key)
{
    return socketPathFor(key, nullptr);
}

QString SingleApplication::socketPathFor(const QString& key, QStringList* made)
{
    // The system checks the runtime folder's owner and access before it names it.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty() && makeFolder(runtime, made)) {
        const QString path = shortSocketPath(QDir(runtime).absoluteFilePath(key + QStringLiteral(".sock")), made);
        // Empty when the path is too long and the short folder under /tmp is not ours (another
        // user made it first): the private route below then.
        if (!path.isEmpty())
            return path;
    }

    // Never the shared temporary folder: another user could hold the name there first.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    const QString folder = cache.isEmpty() ? QString() : privateFolder(QDir(cache).absoluteFilePath(key), made);
    if (folder.isEmpty())
        return {};
    return shortSocketPath(QDir(folder).absoluteFilePath(key + QStringLiteral(".sock")), made);
}

QString SingleApplication::lockPathFor(const QString& key)
{
    const QString socket = socketPathFor(key);
    return socket.isEmpty() ? QString() : lockFileOf(socket);
}

QString SingleApplication::liveLockPathFor(const QString& key)
{
    const QString socket = socketPathFor(key);
    return socket.isEmpty() ? QString() : liveLockFileOf(socket);
}

QString SingleApplication::listenLockPathFor(const QString& key)
{
    const QString socket = socketPathFor(key);
    return socket.isEmpty() ? QString() : listenLockFileOf(socket);
}

SingleApplication::SingleApplication(int& argc, char** argv, const QString& key)
    : SingleApplication(argc, argv, key, Waits())
{
}

SingleApplication::SingleApplication(int& argc, char** argv, const QString& key, const Waits& waits)
    : QApplication(holdingLeftovers(argc), argv)
    , m_waits(waits)
    , m_serverName(socketPathFor(key, &m_foldersMade))
    , m_listenLock(listenLockFileOf(m_serverName))
    , m_liveLock(liveLockFileOf(m_serverName))
{
    if (m_serverName.isEmpty()) {
        qCritical() << "SingleApplication: no private folder for the instance socket";
        m_running = true;
        m_guardFailed = true;
        return;
    }
    // Probe, clean-up and listen as one step: a copy started at the same moment waits here
    // until this one serves, then finds it. Longer than any of that takes, unless the start
    // ahead waits on a copy that does not answer: then this one gives up, and says so.
    InstanceLock lock(lockFileOf(m_serverName));
    bool locked = lock.acquire(m_waits.startLockMs);
    // A copy that quit just now removed the folder it had made, once empty: make it again.
    const QString folder = QFileInfo(m_serverName).path();
    for (int again = 0; !locked && !lock.timedOut() && !QFileInfo::exists(folder) && again < 3; ++again)
        locked = !privateFolder(folder, &m_foldersMade).isEmpty() && lock.acquire(m_waits.startLockMs);
    if (!locked) {
        qCritical().noquote() << startLockRefusal(lock);
        m_running = true;
        m_guardFailed = true;
        return;
    }
    guard();
    if (m_liveLock.isHeld())
        sysapi::files::releaseLeftovers();
    // Also when the loop is left without a quit event (exit()).
    connect(this, &QCoreApplication::aboutToQuit, this, &SingleApplication::stopServing);
}

void SingleApplication::guard()
{
    if (notifyLiveInstance()) {
        m_running = true;
        return;
    }

    if (startServer())
        return;

    qWarning().noquote() << "SingleApplication: Failed to start LocalServer:" << serverError();

    if (notifyLiveInstance()) {
        qDebug() << "SingleApplication: activated existing instance after listen failure";
        m_running = true;
        return;
    }

    qWarning() << "SingleApplication: activation unavailable after listen failure, retry stale server cleanup";
    // startServer removes what is left under the name, once no copy listens there.
    m_server->close();
    delete m_server;
    m_server = nullptr;
    if (startServer())
        return;

    // Going on without a server would let any number of instances run: refuse, and say so.
    qCritical().noquote() << "SingleApplication: LocalServer unavailable after stale cleanup, exit secondary instance"
                          << serverError();
    m_running = true;
    m_guardFailed = true;
}

QString SingleApplication::startLockRefusal(const InstanceLock& lock) const
{
    const QString what = QStringLiteral("%1 cannot start").arg(applicationName());
    if (!lock.timedOut())
        return QStringLiteral("%1: its start-up lock %2 cannot be opened: %3")
            .arg(what, lockFileOf(m_serverName), lock.errorString());
    const qint64 pid = unansweringCopy();
    if (pid == 0)
        return QStringLiteral("%1: the running copy does not answer; end it or wait for it").arg(what);
    return QStringLiteral("%1: the running copy (pid %2) does not answer; end it (kill %2) or wait for it")
        .arg(what)
        .arg(pid);
}

QString SingleApplication::busyNotice() const
{
    const QString what = QStringLiteral("%1 waits its turn").arg(applicationName());
    const qint64 pid = unansweringCopy();
    if (pid == 0)
        return QStringLiteral("%1: the running copy does not answer yet; this start goes on once it answers or ends")
            .arg(what);
    return QStringLiteral("%1: the running copy (pid %2) does not answer yet; this start goes on once it answers or ends")
        .arg(what)
        .arg(pid);
}

qint64 SingleApplication::unansweringCopy() const
{
    // A start waits for the copy that holds its request (the listener); without one, for the
    // copy on its way out, or for the start ahead, stalled itself.
    for (const QString& path : {listenLockFileOf(m_serverName), liveLockFileOf(m_serverName), lockFileOf(m_serverName)}) {
        if (const qint64 pid = InstanceLock::holderOf(path))
            return pid;
    }
    return 0;
}

SingleApplication::~SingleApplication()
{
    if (m_server)
        m_server->close();
    removeRunTimeFiles();
}

void SingleApplication::removeRunTimeFiles()
{
    // A start that handed its request over leaves them to the copy it found.
    if (!m_served)
        return;
    // Each only while no other copy holds it: never one that a copy serving now uses.
    m_listenLock.remove();
    InstanceLock(lockFileOf(m_serverName)).remove();
    // Last: a start waiting for this copy to end goes on from here.
    m_liveLock.remove();
    // Deepest first; a folder that holds anything (another copy's files) stays.
    std::sort(m_foldersMade.begin(), m_foldersMade.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& folder : std::as_const(m_foldersMade))
        QDir().rmdir(folder);
}

bool SingleApplication::notifyLiveInstance()
{
    if (notifyRunningInstance(m_serverName))
        return true;
    // Nobody listens, or the listener hung up unanswered: a copy on its way out stops listening
    // first and lets go of its live lock only when it has exited. Wait for it, then serve in its
    // place. Without any copy the lock is free at once.
    if (!m_liveLock.acquire(m_waits.quitMs))
        qWarning() << "SingleApplication: an instance that stopped serving has not ended; starting anyway,"
                      " and taking over from it once it has";
    return false;
}

bool SingleApplication::notifyRunningInstance(const QString& serverName)
{
    QLocalSocket socket;
    socket.connectToServer(serverName, QIODevice::ReadWrite);
    if (!socket.waitForConnected(ProbeConnectMs))
        return false;
    socket.write(ActivateMessage);
    socket.waitForBytesWritten(ProbeWriteMs);
    // A connection alone proves nothing: a listening copy may quit before it reads it. Such a
    // copy hangs up, also when it ends; one that is busy or stalled keeps the connection and
    // answers later. Until one or the other, the request is in its hands: wait for it.
    QByteArray answer;
    const QDeadlineTimer firstWait(AcknowledgeWaitMs);
    const QDeadlineTimer busyNoticeDue(m_waits.busyNoticeMs);
    bool noticed = false;
    while (answer.size() < AcknowledgeMessage.size()) {
        if (socket.bytesAvailable() > 0) {
            answer += socket.read(AcknowledgeMessage.size() - answer.size());
            continue;
        }
        if (socket.state() != QLocalSocket::ConnectedState)
            return false;
        // A listener that no copy stands behind (its listen lock is free) never answers.
        if (firstWait.hasExpired() && m_listenLock.acquire(0))
            return false;
        if (!noticed && busyNoticeDue.hasExpired()) {
            noticed = true;
            m_busy.tell(busyNotice());
        }
        socket.waitForReadyRead(AnswerPollMs);
    }
    socket.abort();
    return answer == AcknowledgeMessage;
}

bool SingleApplication::startServer()
{
    if (!m_server) {
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
    }
    // The socket file is ours to replace only while no copy listens on it.
    if (!m_listenLock.acquire(0))
        return false;
    // Whatever is left under our name was not answering: a crashed instance's file.
    QLocalServer::removeServer(m_serverName);
    if (!m_server->listen(m_serverName))
        return false;
    m_served = true;
    connect(m_server, &QLocalServer::newConnection, this, &SingleApplication::onNewConnection);
    // Held for as long as this copy lives; the system lets go of it however the copy ends. Not
    // held yet when this copy serves past one on its way out: taken, and that copy's last acts
    // answered, in the event loop, also when that copy ended in the meantime.
    if (!m_liveLock.isHeld())
        takeLiveLockOnceFree();
    return true;
}

QString SingleApplication::serverError() const
{
    if (!m_listenLock.isHeld())
        return QStringLiteral("another instance listens on %1 (%2)").arg(m_serverName, m_listenLock.errorString());
    return m_server->errorString();
}

void SingleApplication::takeLiveLockOnceFree()
{
    // Chords that copy still holds are told as its own, not as another program's.
    sysapi::hotkeys::setQuittingCopyRuns(true);
    auto* retry = new QTimer(this);
    connect(retry, &QTimer::timeout, this, [this, retry] {
        if (!m_liveLock.acquire(0))
            return;
        retry->stop();
        retry->deleteLater();
        sysapi::hotkeys::setQuittingCopyRuns(false);
        emit quittingInstanceEnded();
        sysapi::files::releaseLeftovers();
    });
    retry->start(LiveLockRetryMs);
}

bool SingleApplication::event(QEvent* event)
{
    const bool handled = QApplication::event(event);
    // A quit that no window refused: from here on this copy only winds down.
    if (event->type() == QEvent::Quit && event->isAccepted())
        stopServing();
    return handled;
}

void SingleApplication::stopServing()
{
    if (m_quitting)
        return;
    m_quitting = true;
    if (!m_server)
        return;
    // Requests taken but not answered are dropped, so their senders know to wait for the end.
    const auto pending = m_server->findChildren<QLocalSocket*>();
    for (QLocalSocket* socket : pending) {
        if (socket->property(AnsweredProperty).toBool())
            continue;
        socket->disconnect(this);
        socket->abort();
    }
    // Closing removes the socket; the live lock stays held until the process has exited.
    m_server->close();
    m_listenLock.remove();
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
    auto check = [this, socket, timer, request, finish]() {
        if (request->done)
            return;
        if (m_quitting) {
            finish();
            return;
        }
        request->received += socket->read(ActivateMessage.size() - request->received.size());
        if (request->received == ActivateMessage) {
            // Answered before anything else, so the starter knows this copy is alive.
            request->done = true;
            timer->stop();
            socket->disconnect(this);
            socket->setProperty(AnsweredProperty, true);
            socket->write(AcknowledgeMessage);
            socket->flush();
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            socket->disconnectFromServer();
            if (socket->state() == QLocalSocket::UnconnectedState)
                socket->deleteLater();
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
