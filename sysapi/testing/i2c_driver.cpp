/*
 * Gives tests control over the simulated I2C world: each function takes the World lock and reads
 * or edits the shared detail::state() that the simulated system calls also work on. Per-monitor
 * settings go through withMonitor, so an unknown monitor id is silently ignored and readers fall
 * back to an empty default. AV entries, framebuffer bus records and failing class names live in
 * separate tables of that state, keyed apart from the monitor list. The transaction log and the
 * held-object counts are returned as copies taken under the lock.
 */
#include "i2c_driver.h"

#include "sysapi/i2c_state.h"
#include "sysapi/world.h"

namespace sysapi::testing::i2c {

namespace detail = sysapi::i2c::detail;
using detail::state;

const char* const kIOKitPath = "/System/Library/Frameworks/IOKit.framework/Versions/A/IOKit";

namespace {
// Runs f on the monitor with this id while the World lock is held; when detail::monitor finds
// nothing, f is not called at all.
template <typename F>
void withMonitor(MonitorId monitor, F f)
{
    auto g = World::instance().lock();
    if (auto* m = detail::monitor(monitor))
        f(*m);
}
} // namespace

void clear()
{
    auto g = World::instance().lock();
    auto& s = state();
    s.monitors.clear();
    s.avEntries.clear();
    s.framebuffers.clear();
    // Setting seeded keeps the default world from being built later, so the tables stay empty
    // until the test attaches monitors itself; nextEntry is not reset here.
    s.seeded = true;
}

MonitorId attachMonitor(DisplayNumber display, const MonitorSpec& spec)
{
    auto g = World::instance().lock();
    detail::Monitor m;
    m.display = display;
    m.current = spec.current;
    m.maximum = spec.maximum;
    m.edidVendor = spec.edidVendor;
    m.edidProduct = spec.edidProduct;
    m.edidSerial = spec.edidSerial;
    m.edid = spec.edid;
    // The two route flags are not stored on the monitor; detail::attachMonitor gets them
    // separately and answers the new id.
    return detail::attachMonitor(state(), m, spec.avService, spec.framebufferBus);
}

quint32 value(MonitorId monitor)
{
    // Stays 0 when the monitor is unknown.
    quint32 v = 0;
    withMonitor(monitor, [&](detail::Monitor& m) { v = m.current; });
    return v;
}

void setValue(MonitorId monitor, quint32 current)
{
    withMonitor(monitor, [&](detail::Monitor& m) { m.current = current; });
}

void setMaximum(MonitorId monitor, quint32 maximum)
{
    withMonitor(monitor, [&](detail::Monitor& m) { m.maximum = maximum; });
}

QByteArray edid(MonitorId monitor)
{
    // Stays empty when the monitor is unknown; otherwise detail::buildEdid makes the bytes from
    // the monitor's fields.
    QByteArray e;
    withMonitor(monitor, [&](detail::Monitor& m) { e = detail::buildEdid(m); });
    return e;
}

Object avServiceOf(MonitorId monitor)
{
    auto g = World::instance().lock();
    // The first entry pointing at the monitor wins, and 0 means none.
    for (const auto& e : state().avEntries)
        if (e.monitor == monitor)
            return e.entry;
    return 0;
}

Object addAvService(MonitorId monitor, const std::optional<QVariant>& location)
{
    auto g = World::instance().lock();
    auto& s = state();
    // Entry ids come from nextEntry, which only grows here, so ids are not reused; a new entry
    // never starts out failing.
    s.avEntries.append({s.nextEntry++, location, monitor, false});
    return s.avEntries.last().entry;
}

void setAvLocation(Object entry, const std::optional<QVariant>& location)
{
    auto g = World::instance().lock();
    if (auto* e = detail::avEntry(entry))
        e->location = location;
}

void setAvCreateFails(Object entry, bool fails)
{
    auto g = World::instance().lock();
    if (auto* e = detail::avEntry(entry))
        e->createFails = fails;
}

void setBuses(ServiceHandle framebuffer, const QList<MonitorId>& buses)
{
    auto g = World::instance().lock();
    // Indexing creates the framebuffer record when the handle is new, so buses can be set before
    // anything else names it.
    state().framebuffers[framebuffer].buses = buses;
}

void setBusCountResult(ServiceHandle framebuffer, int result)
{
    auto g = World::instance().lock();
    state().framebuffers[framebuffer].busCountResult = result;
}

void setMatchingFails(const char* className, bool fails)
{
    auto g = World::instance().lock();
    auto& failing = state().failingMatches;
    const QString name = QString::fromLatin1(className);
    // Removing first keeps at most one copy of the name, so repeated calls with true do not stack
    // and false undoes them.
    failing.removeAll(name);
    if (fails)
        failing.append(name);
}

void setRefuseWrites(MonitorId monitor, bool refuse)
{
    withMonitor(monitor, [&](detail::Monitor& m) { m.refuseWrites = refuse; });
}

void setSilent(MonitorId monitor, bool silent)
{
    withMonitor(monitor, [&](detail::Monitor& m) { m.silent = silent; });
}

void setTimeout(MonitorId monitor, std::optional<int> ms)
{
    withMonitor(monitor, [&](detail::Monitor& m) { m.timeoutMs = ms; });
}

void setDelay(MonitorId monitor, int ms)
{
    withMonitor(monitor, [&](detail::Monitor& m) { m.delayMs = ms; });
}

void failNext(MonitorId monitor, int transactions)
{
    withMonitor(monitor, [&](detail::Monitor& m) { m.failNext = transactions; });
}

void setCorruptByte(MonitorId monitor, std::optional<QPair<int, quint8>> indexAndValue)
{
    withMonitor(monitor, [&](detail::Monitor& m) { m.corruptByte = indexAndValue; });
}

void setReplyLength(MonitorId monitor, int bytes)
{
    withMonitor(monitor, [&](detail::Monitor& m) { m.replyLength = bytes; });
}

void setCopyEdidFails(MonitorId monitor, bool fails)
{
    withMonitor(monitor, [&](detail::Monitor& m) { m.copyEdidFails = fails; });
}

int waitingTransactions()
{
    return detail::waiting();
}

void releaseWaits()
{
    detail::releaseWaits();
}

QList<Transaction> transactions()
{
    auto g = World::instance().lock();
    return state().log;
}

QList<Transaction> transactions(MonitorId monitor)
{
    auto g = World::instance().lock();
    QList<Transaction> out;
    for (const auto& t : state().log)
        if (t.monitor == monitor)
            out.append(t);
    return out;
}

void clearTransactions()
{
    auto g = World::instance().lock();
    state().log.clear();
}

int outstandingObjects()
{
    auto g = World::instance().lock();
    // Held objects count once each, plus every outstanding registry reference; e.g. 2 held objects
    // and reference counts 1 and 3 give 6.
    int n = int(state().held.size());
    for (int refs : state().entryReferences)
        n += refs;
    return n;
}

int overReleases()
{
    auto g = World::instance().lock();
    return state().overReleases;
}

} // namespace sysapi::testing::i2c
