#pragma once
// Test driver for the software-update framework: make the controller fail, decide whether a
// check can start, point the feed at a local server, reach the delegates to raise any notice
// (from any thread) and read their answers, and count what the program asked for.

#include "sysapi/updater.h"

#include <QString>
#include <QUrl>
#include <memory>
#include <optional>

namespace sysapi::testing::updater {

using sysapi::updater::UpdaterDelegate;
using sysapi::updater::UserDriverDelegate;

// Controllers made from now on are null (true) or work (false).
void failControllerCreation(bool fail);
// nullopt: the framework decides (false while a check runs).
void setCanCheck(std::optional<bool> canCheck);
// "http://127.0.0.1:port" replaces the scheme, host and port of the built-in feed address;
// empty restores it.
void setFeedOrigin(const QString& origin);
QUrl builtInFeedUrl();
// How long a check waits for a silent feed server before it fails (30 s unless set here).
void setFeedTimeout(int milliseconds);

// The delegates the latest controller was made with, while someone keeps them alive. Holding
// the result keeps them alive, as the framework does while it calls one.
std::shared_ptr<UpdaterDelegate> updaterDelegate();
std::shared_ptr<UserDriverDelegate> userDriverDelegate();

int controllersCreated();
int liveControllers();
bool updaterStarted();
bool isChecking();
// Checks asked for, including those dropped because one was running.
int userInitiatedChecks();
int backgroundChecks();
// Times the program asked whether a check can start.
int canCheckQueries();
bool automaticChecks();
double checkInterval();

} // namespace sysapi::testing::updater
