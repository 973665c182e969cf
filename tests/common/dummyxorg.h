#pragma once
// A real X server with several outputs for tests: Xorg with the dummy video driver, from a
// configuration of the test's own, on a display it picks itself, stopped by its pid. Its
// outputs DUMMY0..DUMMY15 each have a CRTC; xrandr lights them.
//
// Xorg takes a configuration and a log file of the caller's own only from root: a test skips
// where it does not run as root (isAvailable()).

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace dummyxorg {

constexpr int kWait = 60000;

inline bool isAvailable()
{
    return ::geteuid() == 0;
}

class Server {
public:
    Server() = default;
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;
    ~Server() { stop(); }

    // Starts it with its files under dir; display then names it (":N").
    bool start(const QString& dir)
    {
        QDir().mkpath(dir + QStringLiteral("/conf.d"));
        QFile conf(dir + QStringLiteral("/dummy.conf"));
        if (!conf.open(QIODevice::WriteOnly))
            return false;
        conf.write("Section \"Device\"\n  Identifier \"card\"\n  Driver \"dummy\"\n  VideoRam 256000\nEndSection\n"
                   "Section \"Screen\"\n  Identifier \"screen\"\n  Device \"card\"\n  DefaultDepth 24\n"
                   "  SubSection \"Display\"\n    Depth 24\n  EndSubSection\nEndSection\n"
                   "Section \"ServerFlags\"\n  Option \"AutoAddDevices\" \"false\"\n"
                   "  Option \"AutoAddGPU\" \"false\"\n  Option \"DontVTSwitch\" \"true\"\nEndSection\n");
        conf.close();
        // No virtual terminal of its own (-sharevts, -novtswitch): none exists here; -displayfd
        // lets it take a display number no other server holds and tell it on its output.
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.setStandardErrorFile(dir + QStringLiteral("/stderr.txt"));
        m_process.start(QStringLiteral("Xorg"),
                        {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-config"), conf.fileName(),
                         QStringLiteral("-configdir"), dir + QStringLiteral("/conf.d"), QStringLiteral("-noreset"),
                         QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-logfile"),
                         dir + QStringLiteral("/xorg.log"), QStringLiteral("-sharevts"), QStringLiteral("-novtswitch")});
        if (!m_process.waitForStarted(kWait))
            return false;
        QByteArray number;
        const QDeadlineTimer deadline(kWait);
        while (!number.endsWith('\n') && m_process.state() == QProcess::Running && !deadline.hasExpired())
            if (m_process.waitForReadyRead(int(deadline.remainingTime())))
                number += m_process.readAllStandardOutput();
        number = number.trimmed();
        if (number.isEmpty())
            return false;
        display = ':' + number;
        return true;
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(m_process.processId()), SIGTERM);
        if (!m_process.waitForFinished(kWait)) {
            m_process.kill();
            m_process.waitForFinished(kWait);
        }
    }

    QByteArray display;

private:
    QProcess m_process;
};

// xrandr once, on the server DISPLAY names.
inline bool runXrandr(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("xrandr"), args);
    return p.waitForFinished(kWait) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// xrandr, then its monitor list: Xorg rebuilds the monitor list Qt's screens come from only when
// a client asks, as a desktop does after every change.
inline bool xrandr(const QStringList& args)
{
    return runXrandr(args) && runXrandr({QStringLiteral("--listmonitors")});
}

inline QString output(int n)
{
    return QStringLiteral("DUMMY%1").arg(n);
}

// Lights DUMMYn at 1024x768 to the right of DUMMYn-1, or of DUMMY<rightOf>.
inline bool plug(int n, int rightOf = -1)
{
    // Adding the mode twice is refused; the second plug of an output has it already.
    runXrandr({QStringLiteral("--addmode"), output(n), QStringLiteral("1024x768")});
    return xrandr({QStringLiteral("--output"), output(n), QStringLiteral("--mode"), QStringLiteral("1024x768"),
                   QStringLiteral("--right-of"), output(rightOf < 0 ? n - 1 : rightOf)});
}

inline bool unplug(int n)
{
    return xrandr({QStringLiteral("--output"), output(n), QStringLiteral("--off")});
}

} // namespace dummyxorg
