#pragma once
// The file of originals: the gamma ramps and colour transform matrices the monitors of an X
// server showed before our first change, kept per monitor on an output until the screen shows
// them again, so a start after a crash still has them to put back. It never grows past a
// bound, and what a reader takes from it is sound: a table that would blacken the screen or a
// grey matrix is never taken. Plain data and files: no X server needed.

#include "displays.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVector>
#include <QtGlobal>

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

} // namespace sysapi::displays::x11
