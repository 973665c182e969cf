// The login helper: started by the system at login, it opens the application bundle that
// contains it with "/autorun" and exits. It shares nothing with the application but that start.

#include "openapplication.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <semaphore>
#include <syslog.h>
#include <system_error>

namespace fs = std::filesystem;

namespace {

fs::path ownExecutable()
{
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self;
}

// From Soflumina.app/Contents/Library/LoginItems/Bootlet.app up four levels to Soflumina.app.
// Whether that is a bundle is not checked: opening it says so.
fs::path outerApplicationPath()
{
    fs::path p = bootlet::bundleOfExecutable(ownExecutable());
    for (int i = 0; i < 4; ++i)
        p = p.parent_path();
    return p;
}

} // namespace

int main()
{
    openlog("Bootlet", LOG_PERROR | LOG_PID, LOG_USER);

    // Shared with the completion, which may run after main has given up waiting.
    auto done = std::make_shared<std::binary_semaphore>(0);
    bootlet::openApplication(outerApplicationPath(), {"/autorun"}, [done](const std::string& error) {
        if (!error.empty())
            syslog(LOG_ERR, "Failed to launch Soflumina from login helper: %s", error.c_str());
        done->release();
    });
    (void)done->try_acquire_for(std::chrono::seconds(10));

    closelog();
    return 0;
}
