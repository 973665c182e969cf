#include "qhelper.h"

#include <QFile>
#include <QWidget>

namespace qhelper {

QString GetQssRes(QList<QString> paths)
{
    QString text;
    for (const QString& path : paths) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            text += QString::fromUtf8(file.readAll());
    }
    return text;
}

void ApplyStyle(QWidget* widget, const QString& name)
{
    ApplyStyle(widget, QList<QString>{name});
}

void ApplyStyle(QWidget* widget, const QList<QString>& names)
{
    if (!widget)
        return;
    QList<QString> paths;
    paths.reserve(names.size());
    for (const QString& name : names)
        paths.append(QStringLiteral(":/res/qss/") + name);
    widget->setStyleSheet(GetQssRes(paths));
}

} // namespace qhelper
