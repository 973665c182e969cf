#pragma once
// Our stand-in for asking the system to open an application bundle: it starts the bundle's
// executable (Contents/MacOS/<bundle name without .app>) in a session of its own, passing the
// given arguments, and reports the outcome once.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace bootlet {

// error is empty when the application was started.
using OpenCompletion = std::function<void(const std::string& error)>;

// The executable inside an application bundle.
std::filesystem::path bundleExecutable(const std::filesystem::path& bundle);

// The bundle that holds an executable: X.app for X.app/Contents/MacOS/exe, otherwise the
// executable's folder.
std::filesystem::path bundleOfExecutable(const std::filesystem::path& executable);

// Starts the application on a thread of its own and calls completion there.
void openApplication(const std::filesystem::path& bundle, const std::vector<std::string>& arguments,
                     OpenCompletion completion);

} // namespace bootlet
