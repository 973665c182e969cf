#pragma once

#include <QString>

namespace display_id {

// A display id text as the controller writes it: decimal digits (leading zeros allowed) of a
// number from 1 to 4294967295. Anything else gives false and 0.
bool parse(const QString& text, unsigned& displayId);

} // namespace display_id
