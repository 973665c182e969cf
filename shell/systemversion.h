#pragma once
// The running system's version as the report and the feedback form send it.

#include <QString>

namespace systemversion {

// "major.minor", with ".patch" when the patch number is not 0 (the system's product version).
QString productVersion();
int majorVersion();

} // namespace systemversion
