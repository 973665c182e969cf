#pragma once
// In-memory INI document: sections of key=value lines, names folded to lower case, typed reads
// that fall back to a default, output sorted by section and key.

#include <QByteArray>
#include <QMap>
#include <QString>

class KIniWrap {
public:
    using Section = QMap<QString, QString>;
    using Sections = QMap<QString, Section>;

    // Encoding codes of LoadFile and SaveFile.
    enum Encoding { Local8Bit = 1, Utf8 = 2, Utf16 = 3 };

    // Largest file the reader accepts.
    static constexpr qint64 kMaxFileSize = 2 * 1024 * 1024;

    KIniWrap() = default;
    ~KIniWrap() = default;

    // Empties the map, then reads and parses the file. False when nothing could be read or a
    // line could not be understood (such a line is skipped; the entries around it are kept).
    bool LoadFile(const QString& path, int encoding);
    // Reads the whole file into data; false for anything but a regular file of at most
    // kMaxFileSize bytes (the size is checked before reading; data is then left empty).
    bool LoadFileToBuffer(const QString& path, QByteArray& data);
    void Clear();

    bool Parse(const QString& text);
    // line = text up to and including the first line feed (or all of it); true when it is the last.
    bool GetLine(const QString& text, QString& line);
    bool ProcessLine(QString& line);
    bool ParseLine(QString& line, QString& section, QString& key, QString& value);
    bool AddItem(QString& section, QString& key, const QString& value);

    int Read(const QString& section, const QString& key, int defaultValue) const;
    unsigned int Read(const QString& section, const QString& key, unsigned int defaultValue) const;
    QString Read(const QString& section, const QString& key, const QString& defaultValue) const;
    QString Read(const QString& section, const QString& key, const char* defaultValue) const;
    double Read(const QString& section, const QString& key, double defaultValue) const;
    int Read(const QString& section, const QString& key, QByteArray& data) const;

    bool Write(const QString& section, const QString& key, int value);
    bool Write(const QString& section, const QString& key, unsigned int value);
    bool Write(const QString& section, const QString& key, double value);
    // Refuses (false, nothing stored) a value holding a line break: it would split the line.
    bool Write(const QString& section, const QString& key, const QString& value);
    bool Write(const QString& section, const QString& key, const char* value);
    bool Write(const QString& section, const QString& key, const QByteArray& data);

    bool DeleteKey(const QString& section, const QString& key);
    const Sections& ReadAll() const { return m_sections; }

    bool ToString(QString& text) const;
    // Writes atomically: the old file stays intact unless the whole new text was written.
    bool SaveFile(const QString& path, int encoding) const;

    static bool StringToBinary(const QString& text, QByteArray& data);
    static bool BinaryToString(const QByteArray& data, QString& text);

    static bool HasLineBreak(const QString& text);

private:
    const QString* find(const QString& section, const QString& key) const;
    void store(const QString& section, const QString& key, const QString& value);

    QString m_currentSection;
    Sections m_sections;
};
