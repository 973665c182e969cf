#include "displayid.h"

namespace display_id {

bool parse(const QString& text, unsigned& displayId)
{
    displayId = 0;
    if (text.isEmpty())
        return false;
    for (const QChar ch : text)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    // Leading zeros do not change the number; a text too long for any integer is refused.
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok);
    if (!ok || value == 0 || value > 0xFFFFFFFFull)
        return false;
    displayId = unsigned(value);
    return true;
}

} // namespace display_id
