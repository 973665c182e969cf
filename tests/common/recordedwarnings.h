#pragma once
// Warnings said while one of these lives are kept in its list instead of printed; other messages
// go on as before. GUI thread; one at a time.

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
        if (type == QtWarningMsg)
            self->warnings.append(text);
        else
            self->m_previous(type, context, text);
    }

    QtMessageHandler m_previous = nullptr;
};
