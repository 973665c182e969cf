#pragma once
// The application object, which also makes sure only one instance runs per user: a second
// start asks the first, over a local socket, to come to the front and then exits. The running
// copy acknowledges the request; a start waits for that answer for as long as the copy that
// holds its request lives, and serves in its place when that copy hangs up or ends without
// answering. A copy that quits stops listening at once and holds its live lock until it has
// exited, so a start in between waits for it to end and then serves; one that ends too slowly
// is served past, and the new copy takes the live lock once it is free, then says so
// (quittingInstanceEnded): that copy's last acts may have undone what this one set up. The
// socket of a copy that listens is never removed by another (the listen lock). Leftovers of our
// files' saves are removed only by the copy that holds the live lock: until then another copy
// may still be writing them. A clean quit removes the socket, the lock files and the folders
// this copy made for them (once empty), each only while no other copy holds it.

#include "core/instancelock.h"
#include "sysapi/failurenotice.h"

#include <QApplication>
#include <QString>

class QLocalServer;
class QLocalSocket;

class SingleApplication : public QApplication {
    Q_OBJECT
public:
    // How long the guard waits. The program keeps these; tests shorten them.
    struct Waits {
        // For a copy that stopped serving to end, before this start runs without it.
        int quitMs = 15000;
        // For an answer of a live copy, before saying that it is busy.
        int busyNoticeMs = 5000;
        // For the start-up lock, held by a start that waits on the running copy, before giving up.
        int startLockMs = 30000;
    };

    // key: a fixed application identifier; the socket is named after it.
    SingleApplication(int& argc, char** argv, const QString& key);
    SingleApplication(int& argc, char** argv, const QString& key, const Waits& waits);
    ~SingleApplication() override;

    // True when this process must not go on: another instance answered, or no server could
    // be started.
    bool isRunning() const { return m_running; }
    // True when no server could be started even after the clean-up and retry.
    bool guardFailed() const { return m_guardFailed; }
    // What main should return when isRunning(): 0 for a second start, 1 when the guard failed.
    int refusalExitCode() const { return m_guardFailed ? 1 : 0; }

    // Absolute path of the socket file.
    QString serverName() const { return m_serverName; }

    // The one message a second start sends, and the running copy's answer to it.
    static const QByteArray ActivateMessage;
    static const QByteArray AcknowledgeMessage;
    // Where the socket of a key lives: the per-user runtime folder, else a folder of our own
    // (user-only access, owner checked) in the user's cache folder; empty when neither exists.
    // A path longer than our server listens on becomes a short name (a hash of it) in a
    // folder of our own under /tmp; where that folder is someone else's, a runtime path takes
    // the cache route instead.
    static QString socketPathFor(const QString& key);
    // Longest socket path, in bytes, that our server listens on: Qt takes one byte less than a
    // local socket address holds (107).
    static constexpr int MaxSocketPathBytes = 106;
    // The lock file that makes probe, clean-up and listen one step across processes.
    static QString lockPathFor(const QString& key);
    // The lock a serving copy holds for as long as it lives.
    static QString liveLockPathFor(const QString& key);
    // The lock a copy holds while it listens: only its holder may replace the socket file.
    static QString listenLockPathFor(const QString& key);

signals:
    void instanceActivated();
    // Once, when this copy started before the copy on its way out had ended and that copy has
    // now ended. Leftovers of saves are removed right after the receivers ran.
    void quittingInstanceEnded();

protected:
    bool event(QEvent* event) override;

private:
    // As above; the folders made on the way go into made, deepest first.
    static QString socketPathFor(const QString& key, QStringList* made);
    void guard();
    // Why this start cannot take its turn, as the user reads it.
    QString startLockRefusal(const InstanceLock& lock) const;
    // That this start waits for a copy that has its request and does not answer yet.
    QString busyNotice() const;
    // The process this start waits for; 0 when none can be told.
    qint64 unansweringCopy() const;
    // True when a live instance was told; false when this start is to serve.
    bool notifyLiveInstance();
    // True when a copy acknowledged the request; false when nobody listens, or the listener
    // hung up (or ended) without an answer.
    bool notifyRunningInstance(const QString& serverName);
    bool startServer();
    // Why the last startServer failed.
    QString serverError() const;
    // Serving before the copy on its way out has ended: until the live lock is taken (once it
    // is free) a chord held elsewhere is told as that copy's; then quittingInstanceEnded goes
    // out and the leftovers held back are removed.
    void takeLiveLockOnceFree();
    // Once this copy is on its way out: no more requests are taken or answered.
    void stopServing();
    void onNewConnection();
    void watchRequest(QLocalSocket* socket);
    void removeRunTimeFiles();

    const Waits m_waits;
    // The folders this copy made on the way to its socket.
    QStringList m_foldersMade;
    QString m_serverName;
    bool m_running = false;
    bool m_guardFailed = false;
    bool m_quitting = false;
    // Once this copy has listened: the socket and lock files are then its own to remove.
    bool m_served = false;
    QLocalServer* m_server = nullptr;
    // Held while this copy listens, so a start that gets no answer can tell a busy instance
    // from a listener no copy stands behind, and never removes a live copy's socket.
    InstanceLock m_listenLock;
    // Held from the moment this copy is to serve until it has exited.
    InstanceLock m_liveLock;
    // A copy that keeps this start waiting is told once.
    sysapi::FailureNotice m_busy;
};
