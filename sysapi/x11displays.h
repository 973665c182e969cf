#pragma once
// The real displays of an X server with RandR 1.2 or later: when the application runs on Qt's
// xcb platform, the displays area takes its displays from the outputs that drive a CRTC
// (numbered by their EDID so the numbers survive restarts) and sends the transfer tables written
// to them on to those CRTCs; outputs plugged in or out later come and go with their displays.
// Anywhere else it changes nothing and the simulated displays stay.
//
// The tables a CRTC showed before our first change are kept in a small per-user file until the
// screen shows them again, so a start after a crash takes them, not the tint it left, as the
// ones to restore; a change whose originals cannot be kept there is not made. A monitor that
// goes gives the CRTC it leaves its own tables back (the server keeps a CRTC's table while it is
// off and hands it to the next monitor lit there); what could not be given back stays in the file
// for when that monitor is plugged in again. They belong to a monitor on an output: two monitors
// of one model never take each other's. The grayscale area turns outputs grey through their
// colour transform matrix, kept in the same file; an output that comes while greyscale is on
// turns grey too, and one that goes gets its own matrix back.

#include "displays.h"
#include "x11originals.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVector>
#include <array>
#include <functional>
#include <optional>

namespace sysapi::displays::detail {
struct State;
struct Display;
}

namespace sysapi::displays::x11 {

// Appends one display per output that drives a CRTC (main first) and returns true; returns
// false and adds nothing without an X server with RandR 1.2 or later, or without such an output.
// World lock held: called once when the world is built, before other threads ask.
bool addOutputs(detail::State& s);

// The outputs read again after RandR or Qt reported a change, as displays in the order
// addOutputs gives (services and unit numbers left for the caller). An output that stays keeps
// its number and the tables it had before our first change; a CRTC whose gamma size changed has
// them at the new size. One that went has given its CRTC its own tables back. nullopt without an
// X server with RandR 1.2. Call on the GUI thread without the world lock.
std::optional<QList<detail::Display>> rereadOutputs();

// Calls changed on context's thread whenever RandR reports a change of a screen, an output or a
// CRTC. Nothing without an X server with RandR 1.2. GUI thread.
void watchOutputs(QObject* context, std::function<void()> changed);

// Writes count entries of each table to the CRTC showing the output, resampled to its gamma
// size. Failure when the output is gone or has no picture, the CRTC refuses, or the tables it
// showed before could not be kept in the file (the screen then stays as it is; the next call
// tries again). Call without the world lock: it waits for the X server.
int writeTables(quint32 output, quint32 count, const float* red, const float* green, const float* blue);

// Writes the file of originals again from what this process keeps, then turns grey again every
// output whose own matrix it keeps (another client may have put that matrix back). False when
// the file could not be written: the outputs are then left as they are. Without the world lock.
bool takeOver();

// Greyscale through the outputs' colour transform matrix ("CTM"): on, every output that has
// the property shows grey, its own matrix kept in the file of originals first; off, each gets
// its matrix back. Turning on is all or nothing: when an output refuses, or its matrix cannot be
// kept, the others go back too. Off leaves a refusing output grey with its matrix kept, for the
// next call. Call without the world lock.
enum class GreyscaleResult {
    NoColourMatrix,   // no output has the property: nothing changed
    Done,
    Failed,
};
GreyscaleResult setGrayscale(bool on);

// Whether an output shows the grey of ours with its own matrix kept. addOutputs puts back the
// matrix a crashed run kept; right after it this is true only where that was refused.
bool greyscaleKept();

// A colour transform matrix as the "CTM" property holds it: nine S31.32 sign-magnitude numbers,
// row by row, each as its low and then its high 32 bits.
using Matrix = std::array<double, 9>;
QVector<quint32> encodeMatrix(const Matrix& m);
// Every row the luma weights of sRGB primaries: each channel shows the pixel's brightness.
Matrix grayscaleMatrix();

// The CRTCs an output's tint may be on. A write adds the CRTC it tints and takes off one it
// gives the output's own tables back; only following the outputs tells what an output left, so
// a write that finds the output on another CRTC before that step never hides the CRTC it was on.
class TintedCrtcs
{
public:
    void tint(quint32 crtc) { m_crtcs.insert(crtc); }
    void untint(quint32 crtc) { m_crtcs.remove(crtc); }
    bool holds(quint32 crtc) const { return m_crtcs.contains(crtc); }
    bool isEmpty() const { return m_crtcs.isEmpty(); }
    const QSet<quint32>& crtcs() const { return m_crtcs; }
    // The output was found driving now (0: it went). Returns the CRTCs it left, in order, which
    // it no longer holds: their own tables are to go back.
    QList<quint32> follow(quint32 now);

private:
    QSet<quint32> m_crtcs;
};

// The identification an EDID block carries; nullopt when the block is not a valid EDID.
struct EdidIds {
    quint32 vendor = 0;    // the manufacturer code as stored, big-endian
    quint32 product = 0;
    quint32 serial = 0;
    QString name;          // the monitor name descriptor; empty when there is none
};
std::optional<EdidIds> parseEdid(const QByteArray& edid);

// A display number that survives restarts: a hash of key (the monitor's EDID identification, or
// the output name without one), 1 to 0x7fffffff, moved on while it collides with one in taken.
DisplayNumber displayNumberFor(const QByteArray& key, const QSet<DisplayNumber>& taken);

// Levels of a gamma ramp stretched or shrunk to size entries, as a table read from them and
// written to a CRTC of that size would give.
QVector<quint16> resampleLevels(const QVector<quint16>& levels, quint32 size);

// A ramp that cannot be what the screen should show: a channel whose entries are all equal
// (a fresh virtual server answers zeros everywhere), or fewer than 2 entries.
bool isDegenerate(const QVector<quint16>& red, const QVector<quint16>& green, const QVector<quint16>& blue);

} // namespace sysapi::displays::x11
