#pragma once
// What is kept to put back: the gamma ramps and colour transform matrices the monitors of an X
// server showed before our first change. The file of originals keeps them per monitor on an
// output until the screen shows them again, so a start after a crash still has them to put
// back; the server record keeps them per CRTC and output, for as long as that server lives. Both
// stay within a bound, and what a reader takes from them is sound: a table that would blacken
// the screen or a grey matrix is never taken. Plain data and files: no X server needed.

#include "displays.h"
#include "savedfile.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVector>
#include <QtGlobal>

#include <optional>

namespace sysapi::displays::x11 {

// The file, per user. It never grows past this size, and a larger one is not ours and is not
// read.
QString originalsPath();
constexpr qint64 kMaxOriginalsFileBytes = 4 * 1024 * 1024;

// A colour transform matrix as the "CTM" property holds it: this many numbers of 32 bits.
constexpr int kMatrixValues = 18;

// A CRTC's gamma ramp, one level per entry and channel.
struct Ramp {
    QVector<quint16> red, green, blue;
    bool operator==(const Ramp&) const = default;
};

// Which monitor on which output. Two monitors of one model often carry one EDID, serial number
// included, so the output's name and X screen tell them apart.
struct Identity {
    DisplayNumber number = 0;
    QByteArray edidId;            // bytes 8 to 17 of its EDID; empty without one
    QString output;               // empty in entries of files written before outputs were named
    int screen = 0;
    bool operator==(const Identity&) const = default;
};

// Whether a kept entry is the output's: the same monitor on the same output, or for an entry
// that names no output, the same monitor under the same display number. Every reader of the
// file matches entries through here.
bool isEntryOf(const Identity& entry, const Identity& output);

// What is kept for one monitor: its tables, its matrix or both.
struct KeptEntry {
    Identity id;
    Ramp ramp;                    // empty: only the matrix is kept
    QVector<quint32> matrix;      // empty: only the tables are kept
};

// The sound entries of the file at path, in its order; none when there is no file of ours
// there (a link, anything but a regular file, or one past the bound). Entries written before
// the matrix was kept, or before outputs were named, load as they are.
QList<KeptEntry> readOriginals(const QString& path);

// Writes own (every one of them) and then as many of others as the bound leaves room for, in
// that order; others is cut to those written, so the oldest go first and no start ever refuses
// the file and loses the tables that undo a crash. With no entry at all the file is removed (a
// link or anything else at the name is left alone). False when the file could not be brought up
// to date, which leaves it as it was, and why (when given) says why.
bool writeOriginals(const QString& path, const QList<KeptEntry>& own, QList<KeptEntry>& others,
                    QString* why = nullptr);

// Replaces one of the files kept for the displays with bytes, private to the user (0600), in a
// folder of theirs (0700 when made here); a link at the name is replaced, or followed when the
// caller says so. False, and why, when it could not be done: the old file is then as it was.
bool writeDataFile(const QString& path, const QByteArray& bytes, QString* why = nullptr,
                   files::Links links = files::Links::Replace);
// Removes a regular file at path; a link or anything else there is left alone.
bool removeDataFile(const QString& path, QString* why = nullptr);

// The server record: which CRTCs and outputs of one X server this program changed, with what
// each showed before. It is kept on that server (a property of its root window), so it lives
// exactly as long as the ids it names: after a crash the next start gives a CRTC that no monitor
// drives now its own table back, and a monitor lit there later starts from that table.
struct ServerRecord {
    QHash<quint32, Ramp> crtcs;                   // CRTC: its table before our first change
    QHash<quint32, QVector<quint32>> matrices;    // output: its matrix before our first grey
    bool isEmpty() const { return crtcs.isEmpty() && matrices.isEmpty(); }
    bool operator==(const ServerRecord&) const = default;
};

// The root window property holding the record of the user running this process.
QByteArray serverRecordName();
// The same bytes for the same record, so an unchanged one is never sent again.
QByteArray encodeServerRecord(const ServerRecord& record);
// nullopt, and why, unless every part of the text is sound: a record that is partly wrong names
// nothing for certain, and no table is ever put back on a guess.
std::optional<ServerRecord> decodeServerRecord(const QByteArray& text, QString* why = nullptr);

} // namespace sysapi::displays::x11
