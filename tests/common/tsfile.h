#pragma once
// Reads a Qt Linguist translation source (.ts): every message with its context, source text,
// translation (or plural forms) and state. Shared by the translation test and the gallery.

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

struct TsMessage {
    QString context;
    QString source;
    QString comment;
    QString translation;      // empty for a plural message
    QStringList pluralForms;  // the forms of a plural message ("numerus")
    QString type;             // "" when finished, else "unfinished", "vanished" or "obsolete"
    bool plural = false;

    // Every translated text of the message, whatever its kind.
    QStringList translations() const { return plural ? pluralForms : QStringList{translation}; }
};

struct TsFile {
    QString language;  // the file's target language, "de_DE"
    QList<TsMessage> messages;
    QString error;     // empty when the file was read

    static TsFile read(const QString& path)
    {
        TsFile file;
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly)) {
            file.error = QStringLiteral("cannot open %1").arg(path);
            return file;
        }
        QXmlStreamReader xml(&in);
        QString context;
        TsMessage* message = nullptr;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            const auto name = xml.name();
            if (name == QLatin1String("TS")) {
                file.language = xml.attributes().value(QLatin1String("language")).toString();
            } else if (name == QLatin1String("context")) {
                message = nullptr;
            } else if (name == QLatin1String("name") && !message) {
                context = xml.readElementText();
            } else if (name == QLatin1String("message")) {
                file.messages.append(TsMessage{});
                message = &file.messages.last();
                message->context = context;
                message->plural = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
            } else if (message && name == QLatin1String("source")) {
                message->source = xml.readElementText();
            } else if (message && name == QLatin1String("comment")) {
                message->comment = xml.readElementText();
            } else if (message && name == QLatin1String("translation")) {
                message->type = xml.attributes().value(QLatin1String("type")).toString();
                if (!message->plural)
                    message->translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            } else if (message && name == QLatin1String("numerusform")) {
                message->pluralForms << xml.readElementText();
            }
        }
        if (xml.hasError())
            file.error = QStringLiteral("%1: %2 at line %3").arg(path, xml.errorString()).arg(xml.lineNumber());
        return file;
    }
};
