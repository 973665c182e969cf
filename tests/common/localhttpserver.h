/*
 * Serves canned HTTP replies to tests from a worker thread. The constructor starts the thread and,
 * blocking until done, creates a listener on a free loopback port. Incoming connections are parsed
 * in attach and answered in respond. The reply settings (mode, status, body, content type) and the
 * recorded requests are shared between the test's thread and the worker, and every access to them
 * takes m_mutex. Until answer() or setMode() is called, the server reads requests but stays
 * silent.
 */
#pragma once
// A small HTTP server on 127.0.0.1 for tests: it answers with a fixed reply, drops the
// connection, or stays silent, and records every request it read whole (method, target,
// headers and body). It runs on a thread of its own, so it keeps answering while the test's
// thread waits (for example in a destructor that joins a thread doing a lookup).

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>
#include <QUrlQuery>

#include <memory>

class LocalHttpServer
{
public:
    enum class Mode { Answer, Close, Silent };

    struct Request
    {
        QByteArray method;
        QString target;                       // path and query as sent
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;

        QString path() const { return QUrl(target).path(); }
        // The query items in the order sent (values percent-decoded).
        QList<QPair<QString, QString>> queryItems() const
        {
            return QUrlQuery(QUrl(target).query()).queryItems(QUrl::FullyDecoded);
        }
    };

    LocalHttpServer()
    {
        m_thread.start();
        m_context = new QObject;
        m_context->moveToThread(&m_thread);
        QObject::connect(&m_thread, &QThread::finished, m_context, &QObject::deleteLater);
        // BlockingQueuedConnection runs the lambda on m_thread and waits for it, so m_port is set
        // before the constructor returns and origin() can be used right away. Listening on port 0
        // lets the system pick a free port.
        QMetaObject::invokeMethod(
            m_context,
            [this] {
                // Parented to m_context, so the listener goes when m_context is deleted after the
                // thread finishes.
                auto* server = new QTcpServer(m_context);
                server->listen(QHostAddress::LocalHost, 0);
                m_port = server->serverPort();
                QObject::connect(server, &QTcpServer::newConnection, server, [this, server] {
                    while (QTcpSocket* socket = server->nextPendingConnection())
                        attach(socket);
                });
            },
            Qt::BlockingQueuedConnection);
    }

    // Stopping and joining the thread first keeps the worker from touching m_records or m_mutex
    // after they are destroyed.
    ~LocalHttpServer()
    {
        m_thread.quit();
        m_thread.wait();
    }

    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // Also switches to Answer mode, so a server set to Close or Silent answers again from the next
    // request on.
    void answer(const QByteArray& body, int status = 200, const QByteArray& contentType = "application/json")
    {
        QMutexLocker lock(&m_mutex);
        m_mode = Mode::Answer;
        m_body = body;
        m_status = status;
        m_contentType = contentType;
    }
    void setMode(Mode mode)
    {
        QMutexLocker lock(&m_mutex);
        m_mode = mode;
    }

    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    // The targets of the requests seen, in order.
    QStringList requests() const
    {
        QStringList targets;
        for (const Request& r : records())
            targets << r.target;
        return targets;
    }
    QList<Request> records() const
    {
        QMutexLocker lock(&m_mutex);
        return m_records;
    }
    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_records.clear();
    }

private:
    // On the server's thread.
    void attach(QTcpSocket* socket)
    {
        // Shared by the readyRead handler, so bytes build up per connection across calls until a
        // whole request has arrived.
        auto pending = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, pending] {
            pending->append(socket->readAll());
            const qsizetype headEnd = pending->indexOf("\r\n\r\n");
            if (headEnd < 0)
                return;
            Request request;
            const QList<QByteArray> lines = pending->left(headEnd).split('\n');
            const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
            request.method = requestLine.value(0);
            request.target = QString::fromLatin1(requestLine.value(1));
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines[i].indexOf(':');
                if (colon > 0)
                    request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
            }
            // A missing Content-Length reads as 0. Example: the head ends at offset 100 and the
            // length is 20, so the request is whole once 100 + 4 + 20 = 124 bytes are buffered.
            const qsizetype length = request.headers.value("content-length").toLongLong();
            if (pending->size() < headEnd + 4 + length)
                return;
            request.body = pending->mid(headEnd + 4, length);
            pending->clear();
            respond(socket, request);
        });
    }

    void respond(QTcpSocket* socket, const Request& request)
    {
        Mode mode;
        QByteArray reply;
        {
            QMutexLocker lock(&m_mutex);
            // The request is recorded in every mode. The reply is built under the lock from one
            // snapshot of the settings and written after the lock is released.
            m_records << request;
            mode = m_mode;
            reply = "HTTP/1.1 " + QByteArray::number(m_status) + " Status\r\n"
                    "Content-Type: " + m_contentType + "\r\n"
                    "Content-Length: " + QByteArray::number(m_body.size()) + "\r\n"
                    "Connection: close\r\n\r\n" + m_body;
        }
        switch (mode) {
        case Mode::Answer:
            socket->write(reply);
            socket->disconnectFromHost();
            break;
        // Close resets the connection without any reply. Silent leaves it open with nothing sent.
        case Mode::Close:
            socket->abort();
            break;
        case Mode::Silent:
            break;
        }
    }

    QThread m_thread;
    QObject* m_context = nullptr;   // lives on m_thread, goes when it finishes
    quint16 m_port = 0;
    mutable QMutex m_mutex;
    Mode m_mode = Mode::Silent;
    QByteArray m_body;
    QByteArray m_contentType = "application/json";
    int m_status = 200;
    QList<Request> m_records;
};
