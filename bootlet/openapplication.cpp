/*
 * Finds the executable inside an application bundle and maps an executable back to its bundle. It
 * then starts that executable in a new session, passing the caller's arguments after the program
 * path. Only one thread is started, and the outcome is passed once to the completion on that
 * thread.
 */
#include "openapplication.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace bootlet {

namespace fs = std::filesystem;

fs::path bundleExecutable(const fs::path& bundle)
{
    fs::path name = bundle.filename();
    // For X.app the executable is Contents/MacOS/X; a bundle folder without the .app extension
    // keeps its whole name.
    if (name.extension() == ".app")
        name = name.stem();
    return bundle / "Contents" / "MacOS" / name;
}

fs::path bundleOfExecutable(const fs::path& executable)
{
    const fs::path dir = executable.parent_path();
    // Only the exact X.app/Contents/MacOS/exe layout maps up two levels to X.app; any other
    // executable maps to its own folder.
    if (dir.filename() == "MacOS" && dir.parent_path().filename() == "Contents")
        return dir.parent_path().parent_path();
    return dir;
}

namespace {

std::string launch(const fs::path& bundle, const std::vector<std::string>& arguments)
{
    const fs::path exe = bundleExecutable(bundle);
    std::vector<std::string> argStore;
    argStore.reserve(arguments.size() + 1);
    argStore.push_back(exe.string());
    argStore.insert(argStore.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv holds pointers into argStore's strings, so argStore must stay alive and unchanged until
    // posix_spawn has returned.
    for (std::string& a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // The application must outlive the helper and its session.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    // The path is used as given, with no PATH search. posix_spawn returns an error number instead
    // of setting errno, which is why rc itself goes to strerror.
    const int rc = posix_spawn(&pid, argStore.front().c_str(), nullptr, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    if (rc != 0)
        return "The application \"" + bundle.string() + "\" could not be opened: " + std::strerror(rc);
    return {};
}

} // namespace

void openApplication(const fs::path& bundle, const std::vector<std::string>& arguments, OpenCompletion completion)
{
    // Bundle and arguments are captured by value, so the thread does not depend on the caller's
    // objects, which may be gone before it runs.
    std::thread([bundle, arguments, completion = std::move(completion)]() {
        completion(launch(bundle, arguments));
    }).detach();
}

} // namespace bootlet
