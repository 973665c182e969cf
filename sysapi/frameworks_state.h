#pragma once
// Internal state of the frameworks area, shared with the test driver.

#include <QHash>
#include <QSet>
#include <QString>

#include <map>

namespace sysapi::frameworks::detail {

struct Library {
    bool present = true;
    QHash<QString, void*> exports;
    QSet<QString> hidden;   // symbols a test removed
    int openHandles = 0;
};

struct State {
    std::map<QString, Library> libraries;
};

State& state();   // call with the world lock held
void registerDefaultExports(State& s);   // frameworks_exports.cpp

} // namespace sysapi::frameworks::detail
