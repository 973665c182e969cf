#include "xdgautostart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace sysapi::session::xdg {

namespace {
QString configHome()
{
    // Only an absolute path counts, as the base directory rules say.
    const QString env = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!env.isEmpty() && QDir::isAbsolutePath(env))
        return env;
    return QDir::homePath() + QStringLiteral("/.config");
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
    QFile file(entryPath(identifier));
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
    if (!QFileInfo(programPath).isAbsolute() || programPath.contains(QLatin1Char('\n'))
        || programPath.contains(QLatin1Char('\r')))
        return QStringLiteral("The program's path cannot start it at login: %1").arg(programPath);
    const QString path = entryPath(identifier);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return QStringLiteral("Cannot create %1").arg(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return file.errorString();
    const QByteArray bytes = entryText(programPath).toUtf8();
    if (file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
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
