/*
 * Makes HotKeyType known to Qt's meta-type system by name.
 */
#include "core/hotkeytype.h"

void registerHotKeyType()
{
    qRegisterMetaType<HotKeyType>("HotKeyType");
}
