/*
 * Spots a login start by exact match of its flag.
 */
#include "startupargs.h"

namespace startupargs {

bool isAutoStart(const QStringList& arguments)
{
    return arguments.contains(AutorunArgument, Qt::CaseSensitive);
}

} // namespace startupargs
