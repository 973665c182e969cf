#pragma once
// The program started as a process by the tests: where it keeps its files, and what it runs
// with, so that nothing it sends leaves the machine.

#include <QProcessEnvironment>
#include <QStandardPaths>

namespace programprocess {

// The program's data folder: its settings file is "settings.dat" in it.
inline QString dataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/soflumina";
}

// Every web request of the program goes to proxy, a local server that refuses it; with probe,
// the start-up probe is loaded into the program.
inline QProcessEnvironment environment(const QString& proxy, bool probe = false)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy"})
        env.insert(name, proxy);
    env.remove("no_proxy");
    env.remove("NO_PROXY");
    if (probe)
        env.insert("LD_PRELOAD", SFL_STARTUP_PROBE);
    return env;
}

} // namespace programprocess
