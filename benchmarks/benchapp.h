#pragma once
// The one application object the widget benchmarks share, offscreen unless told otherwise.

#include <QApplication>

inline QApplication& benchApp()
{
    static int argc = 1;
    static char name[] = "sfl_benchmarks";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication instance(argc, argv);
    return instance;
}
