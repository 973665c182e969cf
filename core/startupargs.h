#pragma once
// The command line of the application: it carries only the flag of a start at login.

#include <QString>
#include <QStringList>

namespace startupargs {

// The argument a start at login passes.
inline const QString AutorunArgument = QStringLiteral("/autorun");

// True when an element equals the flag exactly (letter case and blanks count). The program
// path is searched too: the list is taken as QCoreApplication::arguments() gives it.
bool isAutoStart(const QStringList& arguments);

} // namespace startupargs
