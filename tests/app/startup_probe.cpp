// Loaded into the real program with LD_PRELOAD by the start-up test: it reports on stdout what
// the program shows and how it set itself up, and changes nothing.

#include <QApplication>
#include <QMetaType>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

void report(const QByteArray& line)
{
    std::fprintf(stdout, "probe: %s\n", line.constData());
    std::fflush(stdout);
}

class Reporter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->isWindow())
            report((event->type() == QEvent::Show ? "shown " : "hidden ") + QByteArray(watched->metaObject()->className()));
        return false;
    }
};

// Runs while the application object is being built, before the program's own start-up steps.
void install()
{
    auto* reporter = new Reporter(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(reporter);
    // The first turn of the event loop: start-up is complete.
    QTimer::singleShot(0, reporter, [] {
        report("version " + QCoreApplication::applicationVersion().toUtf8());
        for (const char* name : {"QSharedPointer<QPixmap>", "std::function<void()>"})
            report("metatype " + QByteArray(name) + (QMetaType::fromName(name).isValid() ? " known" : " unknown"));
        QByteArray visible;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                visible += ' ' + QByteArray(w->metaObject()->className());
        report("visible" + visible);
        report(QByteArray("quit on last window closed ") + (QApplication::quitOnLastWindowClosed() ? "yes" : "no"));
        report("running");
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(install)
