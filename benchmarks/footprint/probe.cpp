// Loaded with LD_PRELOAD into the program the footprint script starts. It reports on stdout, as
// "footprint: ..." lines, when the first window was shown, exposed and painted (milliseconds
// since the exec that the script stamped into SFL_FOOTPRINT_EXEC_US), and, over a window of
// idle seconds, every wake-up of the GUI thread by a timer or a queued call, by receiver.
// It changes nothing in the program but the names of its std::threads, so the script can tell
// them apart: each is named after the class whose code it runs. With
// SFL_FOOTPRINT_QUIT_AFTER_FIRST_FRAME set it quits the program normally after its first frame.

#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QEvent>
#include <QMap>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <cxxabi.h>
#include <dlfcn.h>
#include <memory>
#include <pthread.h>
#include <regex>
#include <string>
#include <string_view>
#include <thread>
#include <typeinfo>

namespace {

qint64 nowUs()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return qint64(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

qint64 execUs()
{
    static const qint64 stamp = qgetenv("SFL_FOOTPRINT_EXEC_US").toLongLong();
    return stamp;
}

double sinceExecMs()
{
    return execUs() > 0 ? double(nowUs() - execUs()) / 1000.0 : -1.0;
}

// Milliseconds since exec, and the processor time the process has used so far: on a loaded
// machine the first says how long a user waited, the second how much work it took.
QByteArray stamp()
{
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    const double cpuMs = double(cpu.tv_sec) * 1000.0 + double(cpu.tv_nsec) / 1e6;
    return QByteArray::number(sinceExecMs(), 'f', 1) + ' ' + QByteArray::number(cpuMs, 'f', 1);
}

int envMs(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

void report(const QByteArray& line)
{
    std::fprintf(stdout, "footprint: %s\n", line.constData());
    std::fflush(stdout);
}

QByteArray className(const QObject* o)
{
    QByteArray name = o->metaObject()->className();
    if (!o->objectName().isEmpty())
        name += '(' + o->objectName().toUtf8() + ')';
    return name;
}

// Who a wake-up was for: the receiver and the objects above it, so a timer of the library
// names the widget or page that owns it.
QByteArray describe(const QObject* receiver)
{
    QByteArray text = className(receiver);
    if (const auto* timer = qobject_cast<const QTimer*>(receiver))
        text += ' ' + QByteArray::number(timer->interval()) + " ms" + (timer->isSingleShot() ? " single-shot" : "");
    int depth = 0;
    for (const QObject* o = receiver->parent(); o && depth < 3; o = o->parent(), ++depth)
        text += " < " + className(o);
    return text;
}

class Probe : public QObject {
public:
    explicit Probe(QObject* parent)
        : QObject(parent)
    {
        const int from = envMs("SFL_FOOTPRINT_COUNT_FROM_MS", 10000);
        const int length = envMs("SFL_FOOTPRINT_COUNT_MS", 60000);
        // The window is placed by the exec stamp, as the script's own samples are.
        const int untilStart = std::max(0, int(from - sinceExecMs()));
        m_begin.setSingleShot(true);
        m_begin.setTimerType(Qt::PreciseTimer);
        m_end.setSingleShot(true);
        m_end.setTimerType(Qt::PreciseTimer);
        connect(&m_begin, &QTimer::timeout, this, [this] {
            m_counting = true;
            m_clock.start();
            report("counting " + QByteArray::number(sinceExecMs(), 'f', 1));
        });
        connect(&m_end, &QTimer::timeout, this, &Probe::finish);
        m_begin.start(untilStart);
        m_end.start(untilStart + length);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            if (!m_shown && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
                m_shown = true;
                report("shown " + stamp() + ' ' + className(watched));
            }
            break;
        case QEvent::Expose:
            if (!m_exposed && watched->isWindowType() && static_cast<QWindow*>(watched)->isExposed()) {
                m_exposed = true;
                report("exposed " + stamp() + ' ' + className(watched));
                // The widgets paint and flush while the expose is handled: the next turn of the
                // loop comes after the first frame.
                QTimer::singleShot(0, this, [name = className(watched)] {
                    report("painted " + stamp() + ' ' + name);
                    // For timing whole processes from outside: start, first frame, normal quit.
                    if (qEnvironmentVariableIsSet("SFL_FOOTPRINT_QUIT_AFTER_FIRST_FRAME"))
                        QCoreApplication::quit();
                });
            }
            break;
        case QEvent::Timer:
        case QEvent::MetaCall:
        case QEvent::SockAct:
            if (m_counting && watched != &m_end) {
                const char* kind = event->type() == QEvent::Timer ? "timer" : event->type() == QEvent::MetaCall ? "queued" : "socket";
                ++m_counts[QByteArray(kind) + ' ' + describe(watched)];
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    void finish()
    {
        m_counting = false;
        const double seconds = m_clock.nsecsElapsed() / 1e9;
        report("counted " + QByteArray::number(seconds, 'f', 3));
        for (auto it = m_counts.cbegin(); it != m_counts.cend(); ++it)
            report("wake " + QByteArray::number(it.value()) + ' ' + QByteArray::number(it.value() / seconds, 'f', 3) + ' '
                   + it.key());
        report("done");
    }

    QTimer m_begin;
    QTimer m_end;
    QElapsedTimer m_clock;
    QMap<QByteArray, int> m_counts;
    bool m_counting = false;
    bool m_shown = false;
    bool m_exposed = false;
};

// Runs while the application object is being built, before the program's own start-up steps.
void install()
{
    report("application " + stamp());
    auto* probe = new Probe(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(probe);
    // The first turn of the event loop: start-up is complete.
    QTimer::singleShot(0, probe, [] { report("loop " + stamp()); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(install)

namespace {

// "std::thread::_State_impl<std::thread::_Invoker<std::tuple<DisplayCtrl::DisplayCtrl(...)::
// {lambda()#1}> > >" names the class whose code the thread runs.
std::string threadClass(void* state)
{
    const char* mangled = typeid(*static_cast<std::thread::_State*>(state)).name();
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                               &std::free);
    if (status != 0 || !demangled)
        return {};
    static const std::regex owner(R"(tuple<[^A-Za-z_]*(?:void \()?([A-Za-z_]\w*)::)");
    std::cmatch match;
    const std::string text = demangled.get();
    return std::regex_search(text.c_str(), match, owner) ? match[1].str().substr(0, 15) : std::string();
}

bool calledFromStdThread(void* caller)
{
    Dl_info info{};
    return dladdr(caller, &info) != 0 && info.dli_sname
        && std::string_view(info.dli_sname).starts_with("_ZNSt6thread15_M_start_thread");
}

} // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*start)(void*), void* arg)
{
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto real = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    const std::string name = calledFromStdThread(__builtin_return_address(0)) ? threadClass(arg) : std::string();
    const int result = real(thread, attr, start, arg);
    if (result == 0 && !name.empty())
        pthread_setname_np(*thread, name.c_str());
    return result;
}
