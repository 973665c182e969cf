#pragma once
// The one application object the widget benchmarks share, offscreen unless told otherwise, with
// the settings in a temporary folder of their own.

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

inline QApplication& benchApp()
{
    static int argc = 1;
    static char name[] = "sfl_benchmarks";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static const QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
    static QApplication instance(argc, argv);
    return instance;
}
