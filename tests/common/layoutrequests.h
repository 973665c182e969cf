#pragma once
// Watching for requests of a new layout: the widgets that received one, and a way to deliver
// every posted event with those it posts in turn.

#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QWidget>

// Posted events, and those they post in turn: a request for a new layout climbs one parent a
// pass, as a pass leaves what is posted during it to the next.
inline void deliverPostedEvents()
{
    for (int pass = 0; pass < 8; ++pass)
        QCoreApplication::sendPostedEvents();
}

// The watched widgets that received a request for a new layout since it was made, by object
// name ("window" for one without).
class LayoutRequests : public QObject {
public:
    explicit LayoutRequests(const QList<QWidget*>& watched)
    {
        for (QWidget* w : watched)
            w->installEventFilter(this);
    }
    QStringList seen() const { return m_seen; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            m_seen << (watched->objectName().isEmpty() ? QStringLiteral("window") : watched->objectName());
        return false;
    }

private:
    QStringList m_seen;
};
