#pragma once
// Internal state of the I2C area, shared with the test driver.

#include "i2c.h"

#include <QHash>
#include <QList>
#include <QStringList>

namespace sysapi::i2c::detail {

struct Monitor {
    int id = 0;
    displays::DisplayNumber display = 0;
    quint32 current = 50;
    quint32 maximum = 100;
    // EDID: raw bytes when set, else built from these numbers (default: the display's).
    std::optional<QByteArray> edid;
    std::optional<quint32> edidVendor, edidProduct, edidSerial;
    bool copyEdidFails = false;
    // Faults.
    bool refuseWrites = false;
    bool silent = false;
    std::optional<int> timeoutMs;    // every transaction waits this long, then fails
    int delayMs = 0;                 // every transaction waits this long first
    int failNext = 0;
    std::optional<QPair<int, quint8>> corruptByte;   // index and value put into each reply
    int replyLength = 12;            // bytes a reply carries
    // A reply waiting to be read.
    std::optional<QByteArray> pendingReply;
};

struct AvEntry {
    Object entry = 0;
    std::optional<QVariant> location;
    int monitor = 0;
    bool createFails = false;
};

struct Framebuffer {
    QList<int> buses;                // monitor id per bus, 0 for nothing
    int busCountResult = Success;
};

// Something handed out: iterators, AV services, data, interfaces, connections.
struct Held {
    enum Kind { Iterator, AvService, Data, Interface, Connection };
    Kind kind = Iterator;
    QList<Object> entries;           // iterator: what it walks
    int position = 0;
    Object target = 0;               // AV service: its entry; interface/connection: framebuffer
    int bus = 0;
    QByteArray data;
};

struct State {
    bool seeded = false;
    QList<Monitor> monitors;
    int nextMonitor = 1;
    QList<AvEntry> avEntries;
    Object nextEntry = 0x50000001;
    QHash<displays::ServiceHandle, Framebuffer> framebuffers;
    QStringList failingMatches;      // classes whose matching fails
    QHash<Object, Held> held;
    Object nextObject = 0x70000001;
    QHash<Object, int> entryReferences;
    int overReleases = 0;
    QList<Transaction> log;
    quint64 nextSeq = 1;
};

State& state();   // call with the world lock held; seeds the default world when it can
Monitor* monitor(int id);   // world lock held
AvEntry* avEntry(Object entry);   // world lock held
QByteArray buildEdid(const Monitor& m);   // world lock held
// Adds a monitor with an AV service ("External") and a bus on its display's framebuffer, as
// asked; returns its id. World lock held.
int attachMonitor(State& s, Monitor m, bool avService, bool framebufferBus);

// Waits of slow and timing-out monitors. They end after their time or when a test releases
// them. beginWait is called with the world lock held (so a release after it is never missed),
// endWait without it.
quint64 beginWait();
void endWait(quint64 ticket, int ms);
int waiting();
void releaseWaits();

} // namespace sysapi::i2c::detail
