/*
 * Answers every call with false and keeps no state; the constructor only hands the parent to
 * QObject.
 */
#include "macdisplaycontrol.h"

MacDisplayControl::MacDisplayControl(QObject* parent)
    : QObject(parent)
{
}

bool MacDisplayControl::Init(const void*)
{
    return false;
}

bool MacDisplayControl::UnInit()
{
    return false;
}

bool MacDisplayControl::IsVaild()
{
    return false;
}

bool MacDisplayControl::SetTemperatureBrightness(double, double, EnumDisplayMode)
{
    return false;
}

bool MacDisplayControl::Restore()
{
    return false;
}
