#pragma once
// What the focus tests say of a stop: its name, and whether it is in sight.

#include <QScrollArea>
#include <QString>
#include <QWidget>

namespace focusstops {

inline QString nameOf(const QWidget* w)
{
    return w ? QStringLiteral("%1#%2").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
             : QStringLiteral("nothing");
}

// Whether a control lies inside the part of each scroll area around it that shows.
inline bool inSight(const QWidget* w)
{
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (const auto* area = qobject_cast<const QScrollArea*>(p))
            if (!area->viewport()->rect().contains(QRect(w->mapTo(area->viewport(), QPoint(0, 0)), w->size())))
                return false;
    return true;
}

// A child by its name (null when there is none).
template <typename T = QWidget>
T* child(const QObject* parent, const QString& name)
{
    return parent->findChild<T*>(name);
}

} // namespace focusstops
