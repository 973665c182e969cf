#pragma once
// Stand-ins for the IP-geolocation services on 127.0.0.1: each can answer, fail or stay silent,
// and records the request targets it saw.

#include "display/geolocation.h"

#include <QByteArray>
#include <QHostAddress>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

#include <array>
#include <memory>

class FakeGeoService
{
public:
    enum class Mode { Answer, Close, Silent };

    FakeGeoService()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                attach(socket);
        });
    }

    void answer(const QByteArray& body, int status = 200)
    {
        m_mode = Mode::Answer;
        m_body = body;
        m_status = status;
    }
    void setMode(Mode mode) { m_mode = mode; }

    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    const QStringList& requests() const { return m_requests; }

private:
    void attach(QTcpSocket* socket)
    {
        auto pending = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, pending] {
            pending->append(socket->readAll());
            if (!pending->contains("\r\n\r\n"))
                return;
            const QByteArray requestLine = pending->left(pending->indexOf("\r\n"));
            m_requests << QString::fromLatin1(requestLine.split(' ').value(1));
            pending->clear();
            respond(socket);
        });
    }

    void respond(QTcpSocket* socket)
    {
        switch (m_mode) {
        case Mode::Answer:
            socket->write("HTTP/1.1 " + QByteArray::number(m_status) + " Status\r\n"
                          "Content-Type: application/json\r\n"
                          "Content-Length: " + QByteArray::number(m_body.size()) + "\r\n"
                          "Connection: close\r\n\r\n" + m_body);
            socket->disconnectFromHost();
            break;
        case Mode::Close:
            socket->abort();
            break;
        case Mode::Silent:
            break;
        }
    }

    QTcpServer m_server;
    Mode m_mode = Mode::Silent;
    QByteArray m_body;
    int m_status = 200;
    QStringList m_requests;
};

// The four services, in the order they are asked, hooked into the lookup while this lives.
struct FakeGeoServices
{
    std::array<FakeGeoService, 4> services;

    FakeGeoServices()
    {
        QStringList origins;
        for (const FakeGeoService& service : services)
            origins << service.origin();
        CGeoLocation::SetServiceOriginsForTesting(origins);
    }
    ~FakeGeoServices()
    {
        CGeoLocation::SetServiceOriginsForTesting({});
        CGeoLocation::SetTimeoutForTesting(0);
    }
    FakeGeoService& operator[](int index) { return services[static_cast<size_t>(index)]; }
};
