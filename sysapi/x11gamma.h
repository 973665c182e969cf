#pragma once
// The real displays of an X server with RandR 1.2 or later: when the application runs on Qt's
// xcb platform, the displays area takes its displays from the connected outputs and sends the
// transfer tables written to them on to the outputs' CRTCs. Anywhere else it changes nothing
// and the simulated displays stay.

#include "displays.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QVector>
#include <cstdlib>
#include <memory>
#include <optional>

namespace sysapi::displays::detail {
struct State;
}

namespace sysapi::displays::x11 {

// A reply of the X server, freed with it.
struct FreeReply {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

// Appends one display per connected output that shows a picture (main first) and returns true;
// returns false and adds nothing without an X server with RandR 1.2 or later, or without such
// an output. World lock held.
bool addOutputs(detail::State& s);

// Writes count entries of each table to the CRTC currently showing the output, resampled to the
// CRTC's gamma size. Failure when the output is gone or has no picture, or the CRTC refuses.
// World lock held.
int writeTables(quint32 output, quint32 count, const float* red, const float* green, const float* blue);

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

// A table of count entries (at least 2) stretched or shrunk to size entries (at least 2) by
// linear interpolation.
QVector<float> resample(const float* table, quint32 count, quint32 size);

// A ramp that cannot be what the screen should show: a channel whose entries are all equal
// (a fresh virtual server answers zeros everywhere), or fewer than 2 entries.
bool isDegenerate(const QVector<quint16>& red, const QVector<quint16>& green, const QVector<quint16>& blue);

} // namespace sysapi::displays::x11
