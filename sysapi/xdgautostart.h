#pragma once
// Login items of a freedesktop desktop: an autostart entry
// "$XDG_CONFIG_HOME/autostart/<identifier>.desktop" (XDG_CONFIG_HOME defaults to ~/.config)
// that runs this program with "/autorun". The entry counts as enabled when it exists without
// "Hidden=true"; turning it off removes it.

#include <QString>
#include <optional>

namespace sysapi::session::xdg {

QString entryPath(const QString& identifier);
// The entry's text for the program at programPath.
QString entryText(const QString& programPath);
// A path as one quoted argument of an Exec= value: in double quotes, with quotes, backquotes,
// dollars and backslashes escaped for the argument, and those backslashes again for the value;
// a tab as the value's escape "\t".
QString quotedExecArgument(const QString& path);

// Also removes what a write killed half-way left beside the entry.
bool isEnabled(const QString& identifier);
// Writes the entry whole or not at all (a link at its path is replaced, not followed); the
// reason when it cannot, and then the entry that was there is left as it was. A program path
// with a control character other than a tab is refused.
std::optional<QString> enable(const QString& identifier, const QString& programPath);
// Removes the entry; the reason when it stays.
std::optional<QString> disable(const QString& identifier);

} // namespace sysapi::session::xdg
