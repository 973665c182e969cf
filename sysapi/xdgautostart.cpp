#include "xdgautostart.h"

#include "savedfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace sysapi::session::xdg {

namespace {
// The entry is ours: a link at its name is replaced, and what it pointed to is left alone.
constexpr files::Links kLinks = files::Links::Replace;

QString configHome()
{
    // Only an absolute path counts, as the base directory rules say.
    const QString env = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!env.isEmpty() && QDir::isAbsolutePath(env))
        return env;
    return QDir::homePath() + QStringLiteral("/.config");
}

// A string value may hold no control character; a tab has an escape, newlines would start
// another key and anything else has no way in at all.
bool fitsExecValue(const QString& path)
{
    for (const QChar c : path)
        if (c.category() == QChar::Other_Control && c != QLatin1Char('\t'))
            return false;
    return true;
}
} // namespace

QString entryPath(const QString& identifier)
{
    return configHome() + QStringLiteral("/autostart/") + identifier + QStringLiteral(".desktop");
}

QString quotedExecArgument(const QString& path)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : path) {
        // Escaped in the argument, then that backslash once more in the string value.
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\\\");
        else if (c == QLatin1Char('%'))
            out += QLatin1Char('%');          // "%%" is a literal percent sign, not a field code
        else if (c == QLatin1Char('\t')) {
            out += QLatin1String("\\t");        // the string value's own escape
            continue;
        }
        out += c;
    }
    return out + QLatin1Char('"');
}

QString entryText(const QString& programPath)
{
    QString name = QCoreApplication::applicationName();
    name.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=%1\n"
                          "Exec=%2 /autorun\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(name, quotedExecArgument(programPath));
}

bool isEnabled(const QString& identifier)
{
    const QString path = entryPath(identifier);
    // What a write killed half-way left beside the entry goes whenever the entry is read.
    files::removeLeftovers(path, kLinks);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    bool inEntry = false;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.startsWith('[')) {
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (inEntry && eq > 0 && line.left(eq).trimmed() == "Hidden" && line.mid(eq + 1).trimmed() == "true")
            return false;
    }
    return true;
}

std::optional<QString> enable(const QString& identifier, const QString& programPath)
{
    if (!QFileInfo(programPath).isAbsolute() || !fitsExecValue(programPath))
        return QStringLiteral("the program's path cannot start it: %1").arg(programPath);
    const QString path = entryPath(identifier);
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return QStringLiteral("the folder %1 cannot be made").arg(folder);
    // An entry that says this already stays as it is: the General page and the main window
    // both apply a change, and every start applies the setting.
    const QByteArray text = entryText(programPath).toUtf8();
    if (files::holds(path, text))
        return std::nullopt;
    // Whole or not at all: a full disk keeps the entry that was there, and says so.
    QString why;
    if (!files::replace(path, kLinks, text, 0644, &why))
        return why;
    return std::nullopt;
}

std::optional<QString> disable(const QString& identifier)
{
    QFile file(entryPath(identifier));
    if (!file.exists() || file.remove())
        return std::nullopt;
    return file.errorString();
}

} // namespace sysapi::session::xdg
