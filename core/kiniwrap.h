#pragma once
// In-memory INI document: sections of key=value lines, names folded to lower case, typed reads
// that fall back to a default, output sorted by section and key.

#include <QByteArray>
#include <QMap>
#include <QString>

#include <optional>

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
    // When there is a file at path of which nothing could be read, notRead (when given) says why
    // in a user's words ("it is empty", "it is larger than 2 MiB", "it is not text"); otherwise it
    // is emptied. bytes (when given) receives the whole file as read, nullopt when none was.
    bool LoadFile(const QString& path, int encoding, QString* notRead = nullptr, std::optional<QByteArray>* bytes = nullptr);
    // Whether a file's bytes hold no text at all: none, or only (the start of) the byte-order
    // mark that SaveFile writes first. Such a file is an empty one.
    static bool HoldsNoText(const QByteArray& data, int encoding);
    // Reads the whole file into data; false for anything but a regular file of at most
    // kMaxFileSize bytes (the size is checked before reading; data is then left empty), and
    // then why (when given) says why, empty when there is nothing at path.
    // The buffer is sized by the file, not by the limit.
    bool LoadFileToBuffer(const QString& path, QByteArray& data, QString* why = nullptr);
    void Clear();

    bool Parse(const QString& text);
    // How the text parsed last ends: the section its last line belongs to (lower case; empty
    // after a broken header), and whether that line holds something with no line break after
    // it. A writer that ends every line with one left a text that ends so cut within that line.
    QString LastSection() const { return m_currentSection.toLower(); }
    bool EndsWithinALine() const { return m_endsWithinLine; }
    // Whether the text's headers came in the order SaveFile writes them, each name after the one
    // before.
    bool SectionsInOrder() const { return m_sectionsInOrder; }
    // Takes out the value the last line stored when it ends with no line break: a number cut
    // short there is not what was written.
    void DropUnfinishedLine();
    // line = text up to and including the first line feed (or all of it); true when it is the last.
    bool GetLine(const QString& text, QString& line);
    bool ProcessLine(QString& line);
    bool ParseLine(QString& line, QString& section, QString& key, QString& value);
    // Refuses (false, nothing stored) names or a value holding CR, LF or NUL, as Write does.
    bool AddItem(QString& section, QString& key, const QString& value);

    int Read(const QString& section, const QString& key, int defaultValue) const;
    // The same read within a section already taken from ReadAll().
    static int Read(const Section& section, const QString& key, int defaultValue);
    unsigned int Read(const QString& section, const QString& key, unsigned int defaultValue) const;
    QString Read(const QString& section, const QString& key, const QString& defaultValue) const;
    QString Read(const QString& section, const QString& key, const char* defaultValue) const;
    double Read(const QString& section, const QString& key, double defaultValue) const;
    int Read(const QString& section, const QString& key, QByteArray& data) const;

    // Every Write refuses (false, nothing stored) a section, key or value holding CR, LF or NUL:
    // a line break would split the line, and NUL ends the text when read back as UTF-16.
    bool Write(const QString& section, const QString& key, int value);
    bool Write(const QString& section, const QString& key, unsigned int value);
    bool Write(const QString& section, const QString& key, double value);
    bool Write(const QString& section, const QString& key, const QString& value);
    bool Write(const QString& section, const QString& key, const char* value);
    bool Write(const QString& section, const QString& key, const QByteArray& data);

    bool DeleteKey(const QString& section, const QString& key);
    // Removes the section with every key in it.
    bool DeleteSection(const QString& section);
    const Sections& ReadAll() const { return m_sections; }

    bool ToString(QString& text) const;
    // The size of what SaveFile writes in encoding, byte-order mark included; -1 for what it
    // refuses to write whatever its size.
    qint64 SavedSize(int encoding) const;
    // The bytes a section, or one key of it, takes in what SaveFile writes in UTF-8; 0 when
    // there is none.
    qint64 Utf8SectionSize(const QString& section) const;
    qint64 Utf8KeySize(const QString& section, const QString& key) const;
    // Writes atomically and durably (a temporary sibling, synced, then a rename): the old file
    // stays intact unless the whole new text was written. The file is readable by its owner
    // only (a replaced file keeps its owner's permissions and loses everyone else's). When the
    // file already holds exactly the new bytes nothing is written and the result is true.
    // Refused, leaving the old file, when the text would be larger than the reader accepts, or
    // when path (after symbolic links) names something that is not a regular file, or a file the
    // user made read-only (sysapi::files::keptReadOnly; one of another user's that refuses writes
    // is replaced by one of the user's own, readable by them only). A symlink to a regular file
    // stays a link. On failure error (when given) says why; on success written (when given)
    // receives the bytes the file holds.
    bool SaveFile(const QString& path, int encoding, QString* error = nullptr, QByteArray* written = nullptr) const;
    // Deletes temporary files that a save killed half-way left beside the file a save to path
    // writes; returns how many.
    static int RemoveStaleTemporaries(const QString& path);

    static bool StringToBinary(const QString& text, QByteArray& data);
    static bool BinaryToString(const QByteArray& data, QString& text);

    // False for text holding CR, LF or NUL, which cannot be stored as one value.
    static bool IsStorable(const QString& text) { return IsStorable(QStringView(text)); }
    static bool IsStorable(QStringView text);

private:
    class SharedTexts;
    // ProcessLine and ParseLine on a line of the text read, without copying it; current is the
    // section keys go to (null: look it up), and texts the copies of keys and values made so
    // far, both kept by Parse from line to line.
    bool processLine(QStringView line, Section*& current, SharedTexts& texts);
    static bool parseLine(QStringView line, QStringView& section, QStringView& key, QStringView& value);
    // What SaveFile writes in encoding; nullopt, and why, for what it refuses whatever its size.
    std::optional<QByteArray> savedBytes(int encoding, QString* why) const;
    // The text of data, parsed as LoadFile does.
    bool parse(const QByteArray& data, int encoding);
    // Why nothing could be read from data, a whole file of at most kMaxFileSize bytes.
    static QString whyNothingRead(const QByteArray& data, int encoding);
    const QString* find(const QString& section, const QString& key) const;
    bool store(const QString& section, const QString& key, const QString& value);

    QString m_currentSection;
    Sections m_sections;
    // Set by a parse: see EndsWithinALine and SectionsInOrder; the key the unfinished last line
    // stored, if any, and the name of the last header read.
    bool m_endsWithinLine = false;
    bool m_sectionsInOrder = true;
    QString m_unfinishedKey;
    QString m_lastHeader;
};
