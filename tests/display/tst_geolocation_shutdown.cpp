// A lookup made while the application object is being destroyed must answer false without
// sending anything. That moment only exists after the test framework's own run, so this test
// has a main of its own and reports through its exit code.

#include "display/geolocation.h"

#include <QCoreApplication>
#include <QObject>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <thread>

namespace {

// A service that fails every request: on a thread of its own it reads each request and answers
// it with an error, so a lookup moves on as soon as its request has arrived, however late a
// busy machine sends it.
class FailingService
{
public:
    FailingService()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(m_fd, 16);
        socklen_t len = sizeof addr;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~FailingService()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_fd);
    }
    FailingService(const FailingService&) = delete;
    FailingService& operator=(const FailingService&) = delete;

    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

    // The requests that arrived so far; each is counted before it is answered.
    int requests() const { return m_requests; }

private:
    void serve()
    {
        while (!m_stop) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const int client = ::accept(m_fd, nullptr, nullptr);
            if (client < 0)
                continue;
            if (readRequest(client)) {
                ++m_requests;
                static const char kReply[] = "HTTP/1.1 503 Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
                (void)::write(client, kReply, sizeof kReply - 1);
            }
            ::close(client);
        }
    }

    // Up to the blank line that ends the head of a request; false when it does not come.
    bool readRequest(int client) const
    {
        QByteArray head;
        char buffer[1024];
        while (!m_stop && !head.contains("\r\n\r\n")) {
            pollfd p{client, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const ssize_t got = ::read(client, buffer, sizeof buffer);
            if (got <= 0)
                return false;
            head.append(buffer, got);
        }
        return head.contains("\r\n\r\n");
    }

    int m_fd = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_requests{0};
    std::thread m_thread;
};

struct Outcome
{
    bool ran = false;
    bool closingDown = false;
    bool found = true;
};

// Destroyed with the application object's children, while the application is closing down.
class LookupAtShutdown : public QObject
{
public:
    LookupAtShutdown(QObject* parent, Outcome& outcome) : QObject(parent), m_outcome(outcome) {}
    ~LookupAtShutdown() override
    {
        m_outcome.ran = true;
        m_outcome.closingDown = QCoreApplication::closingDown();
        CGeoLocation location;
        CGeoLocation::GeoValue value;
        m_outcome.found = location.GetValue(value);
    }

private:
    Outcome& m_outcome;
};

int check(bool ok, const char* what)
{
    std::printf("%s   : %s\n", ok ? "PASS" : "FAIL!", what);
    return ok ? 0 : 1;
}

// A lookup that never ends (during shut-down no timer runs) fails the test in its own time.
constexpr unsigned kLimitSeconds = 60;
void tooLong(int)
{
    static const char message[] = "FAIL!   : the lookups did not end in time\n";
    (void)::write(STDOUT_FILENO, message, sizeof message - 1);
    ::_exit(1);
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);   // each line out before a cut-off
    std::signal(SIGALRM, tooLong);
    ::alarm(kLimitSeconds);
    FailingService service;
    const QString origin = service.origin();
    CGeoLocation::SetServiceOriginsForTesting({origin, origin, origin, origin});
    // A deadline only: every request is answered once it arrives.
    CGeoLocation::SetTimeoutForTesting(30000);

    int failures = 0;
    Outcome outcome;
    {
        QCoreApplication app(argc, argv);
        {
            // While running, the same lookup does reach the service (so its silence below
            // means something): four requests, each failed.
            CGeoLocation location;
            CGeoLocation::GeoValue value;
            failures += check(!location.GetValue(value), "a failing service gives no position");
            failures += check(service.requests() == 4, "every service is asked while running");
        }
        new LookupAtShutdown(&app, outcome);
    }

    failures += check(outcome.ran && outcome.closingDown, "the lookup ran while closing down");
    failures += check(!outcome.found, "the lookup during shut-down gives no position");
    failures += check(service.requests() == 4, "nothing is sent during shut-down");
    return failures == 0 ? 0 : 1;
}
