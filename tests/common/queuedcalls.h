#pragma once
// Lets every call queued so far run: posted events run in order, so once this one ran, every
// call queued before it did too.

#include <QCoreApplication>
#include <QMetaObject>
#include <QTest>

inline void drainQueuedCalls()
{
    bool done = false;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&done] { done = true; }, Qt::QueuedConnection);
    QTRY_VERIFY(done);
}
