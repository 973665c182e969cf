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

#include <cstdio>

namespace {

// A listening socket nobody accepts on: every connection attempt waits in its queue.
class Listener
{
public:
    Listener()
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
    }
    ~Listener() { ::close(m_fd); }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

    // Accepts and closes every waiting connection; answers how many there were.
    int drain()
    {
        int count = 0;
        pollfd p{m_fd, POLLIN, 0};
        while (::poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) {
            const int client = ::accept(m_fd, nullptr, nullptr);
            if (client < 0)
                break;
            ::close(client);
            ++count;
        }
        return count;
    }

private:
    int m_fd = -1;
    quint16 m_port = 0;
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

} // namespace

int main(int argc, char** argv)
{
    Listener listener;
    const QString origin = listener.origin();
    CGeoLocation::SetServiceOriginsForTesting({origin, origin, origin, origin});
    CGeoLocation::SetTimeoutForTesting(100);

    int failures = 0;
    Outcome outcome;
    {
        QCoreApplication app(argc, argv);
        {
            // While running, the same lookup does reach the listener (so its silence below
            // means something): four attempts, none answered.
            CGeoLocation location;
            CGeoLocation::GeoValue value;
            failures += check(!location.GetValue(value), "a silent service gives no position");
            failures += check(listener.drain() == 4, "every service is asked while running");
        }
        new LookupAtShutdown(&app, outcome);
    }

    failures += check(outcome.ran && outcome.closingDown, "the lookup ran while closing down");
    failures += check(!outcome.found, "the lookup during shut-down gives no position");
    failures += check(listener.drain() == 0, "nothing is sent during shut-down");
    return failures == 0 ? 0 : 1;
}
