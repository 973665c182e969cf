#pragma once
// The one application object the widget benchmarks share, offscreen unless told otherwise, with
// the settings in a temporary folder of their own. It lives in main's frame (benchmain.cpp), so
// it is gone before the process's static objects, Qt's own among them, are torn down at exit.

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

// The settings folder and the environment, set before the application object reads them.
struct BenchEnvironment {
    BenchEnvironment()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
    }
    QTemporaryDir dataHome;
};

class BenchApp : private BenchEnvironment {
public:
    BenchApp(int& argc, char** argv)
        : m_app(argc, argv)
    {
    }

private:
    QApplication m_app;
};

// The application object main made.
inline QApplication& benchApp()
{
    Q_ASSERT(qobject_cast<QApplication*>(QCoreApplication::instance()));
    return *static_cast<QApplication*>(QCoreApplication::instance());
}
