#pragma once
// Warnings said while one of these lives are kept in its list instead of printed; other messages
// go on as before. Made and read on the GUI thread, one at a time; a warning may come from any
// thread (read the list once what said it has ended).

#include <QMutex>
#include <QStringList>
#include <QtGlobal>

class RecordedWarnings {
public:
    RecordedWarnings()
    {
        current() = this;
        m_previous = qInstallMessageHandler(&RecordedWarnings::record);
    }
    ~RecordedWarnings()
    {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }
    RecordedWarnings(const RecordedWarnings&) = delete;
    RecordedWarnings& operator=(const RecordedWarnings&) = delete;

    QStringList warnings;

private:
    static RecordedWarnings*& current()
    {
        static RecordedWarnings* recorder = nullptr;
        return recorder;
    }
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        RecordedWarnings* self = current();
        if (type == QtWarningMsg) {
            const QMutexLocker lock(&self->m_mutex);
            self->warnings.append(text);
        }
        else
            self->m_previous(type, context, text);
    }

    QtMessageHandler m_previous = nullptr;
    QMutex m_mutex;
};
