#pragma once
// Test driver for the I2C area: attach simulated monitors to displays, arrange the AV services
// and framebuffer buses that lead to them, inject faults, and read back every transaction and
// the objects the program did not give back.

#include "sysapi/i2c.h"

#include <QList>
#include <optional>

namespace sysapi::testing::i2c {

using sysapi::displays::DisplayNumber;
using sysapi::displays::ServiceHandle;
using sysapi::i2c::Object;
using sysapi::i2c::Transaction;
using MonitorId = int;

struct MonitorSpec {
    quint32 current = 50;
    quint32 maximum = 100;
    // EDID numbers (default: the display's vendor, model and serial), or raw EDID bytes.
    std::optional<quint32> edidVendor, edidProduct, edidSerial;
    std::optional<QByteArray> edid;
    bool avService = true;        // an AV service with "Location" "External" leads to it
    bool framebufferBus = true;   // a bus of the display's own framebuffer leads to it
};

// Removes every monitor, AV service and bus (and stops the default world from being built).
void clear();
MonitorId attachMonitor(DisplayNumber display, const MonitorSpec& spec = {});
quint32 value(MonitorId monitor);
void setValue(MonitorId monitor, quint32 current);
void setMaximum(MonitorId monitor, quint32 maximum);
// The EDID as the monitor hands it out.
QByteArray edid(MonitorId monitor);

// AV services: the entry leading to a monitor (0 for none); add one (monitor 0: leads nowhere),
// change its "Location" (nullopt: no such property), make creating its object fail.
Object avServiceOf(MonitorId monitor);
Object addAvService(MonitorId monitor, const std::optional<QVariant>& location);
void setAvLocation(Object entry, const std::optional<QVariant>& location);
void setAvCreateFails(Object entry, bool fails);

// Framebuffer buses: monitor per bus (0: nothing on it); the bus count call's result.
void setBuses(ServiceHandle framebuffer, const QList<MonitorId>& buses);
void setBusCountResult(ServiceHandle framebuffer, int result);
// Matching the entries of a class fails.
void setMatchingFails(const char* className, bool fails);

// Faults of one monitor.
void setRefuseWrites(MonitorId monitor, bool refuse);   // every write is refused
void setSilent(MonitorId monitor, bool silent);          // writes are taken, nothing answers
void setTimeout(MonitorId monitor, std::optional<int> ms);   // each transaction waits, then fails
void setDelay(MonitorId monitor, int ms);                // each transaction waits first
void failNext(MonitorId monitor, int transactions);
void setCorruptByte(MonitorId monitor, std::optional<QPair<int, quint8>> indexAndValue);
void setReplyLength(MonitorId monitor, int bytes);       // a reply carries only this many bytes
void setCopyEdidFails(MonitorId monitor, bool fails);

// Transactions waiting for a slow or timing-out monitor; end their waits now.
int waitingTransactions();
void releaseWaits();

QList<Transaction> transactions();
QList<Transaction> transactions(MonitorId monitor);
void clearTransactions();
// Objects and registry references handed out and not given back; give-backs of nothing.
int outstandingObjects();
int overReleases();

extern const char* const kIOKitPath;

} // namespace sysapi::testing::i2c
