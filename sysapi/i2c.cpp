/*
 * Simulates the I/O registry and two I2C paths to monitors hanging on displays: framebuffer bus
 * connections driven by sendRequest, and AV services driven by the exported AV functions. The area
 * state is seeded once from the displays state: each built-in display gets an AV entry with no
 * monitor, and each other display gets a monitor with an AV entry and a framebuffer bus.
 * Everything handed out lives in `held`, keyed by an increasing object number and tagged with its
 * kind, while registry references are counted apart in `entryReferences`. A transaction holds the
 * world lock, meets the monitor's faults (which may drop the lock to wait), then carries bytes
 * through receive and takeReply and is recorded in the log.
 */
#include "i2c.h"
#include "i2c_state.h"

#include "clock.h"
#include "displays_state.h"
#include "world.h"

#include <QThread>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

namespace sysapi::i2c {

namespace detail {

namespace {

// The monitors' own address: 0x6E to write, 0x6F to read.
constexpr quint32 kChipAddress = 0x37;
// Both are the chip address shifted left one bit: 0x37 << 1 = 0x6E, and setting the low bit for a
// read gives 0x6F.
constexpr quint8 kWriteAddress = 0x6E;
constexpr quint8 kReadAddress = 0x6F;

// Waits use their own mutex, not the world lock: g_releases is a generation count bumped by each
// releaseWaits, a wait ends when it differs from the generation read at its start, and g_waiting
// counts threads inside a wait as reported by waiting().
std::mutex g_waitMutex;
std::condition_variable g_waitCondition;
quint64 g_releases = 0;
int g_waiting = 0;

void seed(State& s)
{
    // Marked before attaching monitors, so the seeding runs once per state.
    s.seeded = true;
    for (const auto& d : displays::detail::state().displays) {
        if (d.builtin) {
            // The panel's own AV service leads to no DDC/CI monitor.
            s.avEntries.append({s.nextEntry++, QVariant(QStringLiteral("Internal")), 0, false});
            continue;
        }
        Monitor m;
        m.display = d.number;
        attachMonitor(s, m, true, true);
    }
}

} // namespace

State& state()
{
    // The reset callback wakes threads sleeping in meetFaults, so they stop waiting on a state
    // that has just been replaced and recheck their monitor.
    State& s = areaState<State>(nullptr, [](State& st) {
        st = State{};
        releaseWaits();
    });
    // The default world follows the displays once they exist.
    if (!s.seeded && displays::detail::state().seeded)
        seed(s);
    return s;
}

Monitor* monitor(int id)
{
    // Id 0 never matches, so 0 always means no monitor. The pointer points into the list and is
    // only good until the list changes (attachMonitor appends).
    for (auto& m : state().monitors)
        if (m.id == id && id != 0)
            return &m;
    return nullptr;
}

AvEntry* avEntry(Object entry)
{
    for (auto& e : state().avEntries)
        if (e.entry == entry && entry != 0)
            return &e;
    return nullptr;
}

QByteArray buildEdid(const Monitor& m)
{
    // An EDID set on the monitor is returned as it stands; otherwise a 128-byte base block is
    // built from the monitor's overrides, falling back to the display's ids, or 0 when the display
    // is unknown.
    if (m.edid)
        return *m.edid;
    const auto* d = displays::detail::find(m.display);
    const quint32 vendor = m.edidVendor.value_or(d ? d->vendor : 0);
    const quint32 product = m.edidProduct.value_or(d ? d->model : 0);
    const quint32 serial = m.edidSerial.value_or(d ? d->serial : 0);
    QByteArray e(128, '\0');
    const char header[] = {0, char(0xFF), char(0xFF), char(0xFF), char(0xFF), char(0xFF), char(0xFF), 0};
    std::memcpy(e.data(), header, sizeof header);
    e[8] = char(vendor >> 8);   // manufacturer id, big-endian
    e[9] = char(vendor);
    e[10] = char(product);      // product code, little-endian
    e[11] = char(product >> 8);
    for (int i = 0; i < 4; ++i) // serial number, little-endian
        e[12 + i] = char(serial >> (8 * i));
    e[16] = 1;                  // week and year of manufacture, version 1.4
    e[17] = 30;
    e[18] = 1;
    e[19] = 4;
    // Makes all 128 bytes sum to 0 modulo 256: if bytes 0 to 126 sum to 0x2C, byte 127 is 0xD4; a
    // sum of 0 gives quint8(0x100) = 0.
    quint8 sum = 0;
    for (int i = 0; i < 127; ++i)
        sum = quint8(sum + quint8(e[i]));
    e[127] = char(quint8(0x100 - sum));
    return e;
}

int attachMonitor(State& s, Monitor m, bool avService, bool framebufferBus)
{
    // Ids come from nextMonitor and start the AV entry's monitor link and the bus list; a bus is
    // the monitor's position in its framebuffer's `buses`.
    m.id = s.nextMonitor++;
    s.monitors.append(m);
    if (avService)
        s.avEntries.append({s.nextEntry++, QVariant(QStringLiteral("External")), m.id, false});
    if (framebufferBus)
        if (const auto* d = displays::detail::find(m.display); d && d->service)
            s.framebuffers[d->service].buses.append(m.id);
    return m.id;
}

quint64 beginWait()
{
    // The generation is read while the caller still holds the world lock, so a releaseWaits that
    // runs between unlocking and waiting changes g_releases and ends the wait at once instead of
    // being missed.
    std::lock_guard<std::mutex> lock(g_waitMutex);
    ++g_waiting;
    return g_releases;
}

void endWait(quint64 ticket, int ms)
{
    std::unique_lock<std::mutex> lock(g_waitMutex);
    // The predicate covers spurious wakeups; the wait ends early only on a new generation,
    // otherwise after ms.
    g_waitCondition.wait_for(lock, std::chrono::milliseconds(ms), [&] { return g_releases != ticket; });
    --g_waiting;
}

int waiting()
{
    std::lock_guard<std::mutex> lock(g_waitMutex);
    return g_waiting;
}

void releaseWaits()
{
    {
        std::lock_guard<std::mutex> lock(g_waitMutex);
        ++g_releases;
    }
    // Notified after the mutex is dropped; waiters then see the new generation under it.
    g_waitCondition.notify_all();
}

} // namespace detail

namespace {

using detail::Held;
using detail::Monitor;
using detail::state;
using WorldLock = std::unique_lock<std::recursive_mutex>;

Held* held(Object object, Held::Kind kind)
{
    auto& all = state().held;
    auto it = all.find(object);
    // An object of another kind counts as unknown, so an iterator cannot be used as a connection
    // or an AV service.
    return it != all.end() && it->kind == kind ? &it.value() : nullptr;
}

Object hold(Held h)
{
    auto& s = state();
    // Object numbers only grow, so a released number is not handed out again within one state.
    const Object object = s.nextObject++;
    s.held.insert(object, std::move(h));
    return object;
}

// A DDC/CI reply to Get VCP Feature: maximum and current value, checksum over the virtual
// host address 0x50 and bytes 0 to 9, one spare byte to make 12.
QByteArray replyTo(const Monitor& m, quint8 vcp)
{
    QByteArray r(12, '\0');
    // Only VCP 0x10 is answered with values; any other code gets result byte 1 and zeros for
    // maximum and current.
    const bool known = vcp == 0x10;
    r[0] = char(detail::kWriteAddress);
    // 0x80 marks a length byte; 8 counts opcode 0x02, result, VCP code, type and the four value
    // bytes.
    r[1] = char(0x88);
    r[2] = 0x02;
    r[3] = known ? 0x00 : 0x01;
    r[4] = char(vcp);
    r[5] = 0x00;
    if (known) {
        r[6] = char(m.maximum >> 8);
        r[7] = char(m.maximum);
        r[8] = char(m.current >> 8);
        r[9] = char(m.current);
    }
    quint8 checksum = 0x50;
    for (int i = 0; i < 10; ++i)
        checksum ^= quint8(r[i]);
    r[10] = char(checksum);
    return r;
}

// The monitor takes a message as it travels on the bus, from its write address on. A message
// it cannot read (length or checksum wrong) is ignored, as DDC/CI asks.
void receive(Monitor& m, const QByteArray& wire)
{
    // The wire is the write address, the source byte, the length byte, the payload and the
    // checksum, so a payload of length n makes n + 4 bytes.
    if (wire.size() < 5 || (quint8(wire[2]) & 0x80) == 0)
        return;
    const int length = quint8(wire[2]) & 0x7F;
    if (wire.size() != length + 4)
        return;
    // XOR over every byte but the last, the write address included. Get VCP 0x10 sent as 6E 51 82
    // 01 10 needs checksum 0x6E^0x51^0x82^0x01^0x10 = 0xAC.
    quint8 checksum = 0;
    for (int i = 0; i < wire.size() - 1; ++i)
        checksum ^= quint8(wire[i]);
    if (checksum != quint8(wire.back()))
        return;
    const quint8 opcode = quint8(wire[3]);
    // Get VCP: opcode plus VCP code; the reply waits in pendingReply until a read takes it, and a
    // second Get replaces it.
    if (opcode == 0x01 && length == 2) {
        m.pendingReply = replyTo(m, quint8(wire[4]));
    } else if (opcode == 0x03 && length == 4) {
        m.pendingReply.reset();
        if (quint8(wire[4]) == 0x10) {
            m.current = (quint32(quint8(wire[5])) << 8) | quint8(wire[6]);
            World::instance().log("i2c.setVcp", QStringLiteral("monitor=%1 value=%2").arg(m.id).arg(m.current));
        }
    }
}

// The faults every transaction meets first. Success: go on with the monitor. May release the
// world lock to wait.
int meetFaults(WorldLock& g, int monitorId)
{
    // Order matters: a missing monitor gives NoDevice, then failNext fails at once with no wait,
    // then a timeout waits its full time before Timeout, otherwise a delay is waited before going
    // on.
    Monitor* m = detail::monitor(monitorId);
    if (!m)
        return NoDevice;
    if (m->failNext > 0) {
        --m->failNext;
        return Failure;
    }
    // Copied out before the lock is dropped, since `m` cannot be used once another thread may
    // change the monitors.
    const std::optional<int> timeout = m->timeoutMs;
    const int delay = timeout ? *timeout : m->delayMs;
    if (delay > 0) {
        const quint64 ticket = detail::beginWait();
        g.unlock();
        detail::endWait(ticket, delay);
        g.lock();
    }
    if (timeout)
        return Timeout;
    // Looked up again after the wait, since the monitor may be gone; callers fetch their own
    // pointer after Success.
    return detail::monitor(monitorId) ? Success : NoDevice;
}

void record(detail::State& s, Transaction t)
{
    // seq is taken at the end and startSeq at the start from one counter, so overlapping
    // transactions show up: one starting at 5 and waiting while another runs 6 to 7 ends at 8.
    t.seq = s.nextSeq++;
    t.thread = QThread::currentThreadId();
    t.timeMs = clock::monotonicMs();
    s.log.append(std::move(t));
}

QByteArray bytesOf(const quint8* bytes, quint32 count)
{
    return bytes ? QByteArray(reinterpret_cast<const char*>(bytes), int(count)) : QByteArray();
}

// Hands the waiting reply to the reader, as the monitor's faults shape it: up to count bytes;
// how many were copied.
int takeReply(Monitor& m, quint8* buffer, quint32 count, QByteArray& received)
{
    // Copied and then cleared, so each reply is read at most once.
    QByteArray reply = *m.pendingReply;
    m.pendingReply.reset();
    // Applied after the checksum was computed, so the reader sees a reply whose checksum no longer
    // matches.
    if (m.corruptByte && m.corruptByte->first >= 0 && m.corruptByte->first < reply.size())
        reply[m.corruptByte->first] = char(m.corruptByte->second);
    // replyLength, held to 0 to the reply size, shortens what the monitor sends: a 12-byte reply
    // with replyLength 5 and count 12 copies 5.
    reply.truncate(std::clamp(m.replyLength, 0, int(reply.size())));
    const int n = std::min(int(count), int(reply.size()));
    if (n > 0)
        std::memcpy(buffer, reply.constData(), std::size_t(n));
    received = reply.left(n);
    return n;
}

int avMonitor(Object avService, Object& entry)
{
    const Held* h = held(avService, Held::AvService);
    // entry is 0 for an unknown service; a known entry with no monitor returns monitor 0.
    entry = h ? h->target : 0;
    const auto* e = detail::avEntry(entry);
    return e ? e->monitor : 0;
}

// One transaction on the AV path: the monitor behind the AV service meets its faults, then
// `talk` carries the bytes. Logged whatever the outcome.
template <typename Talk>
int avTransaction(Transaction::Kind kind, Object avService, quint32 chipAddress, quint32 subAddress,
                  const QByteArray& sent, Talk talk)
{
    auto g = World::instance().lock();
    // An unheld service returns before a transaction is built, so nothing is recorded.
    if (!held(avService, Held::AvService))
        return BadArgument;
    Transaction t;
    t.startSeq = state().nextSeq++;
    t.kind = kind;
    t.monitor = avMonitor(avService, t.service);
    t.address = chipAddress;
    t.subAddress = subAddress;
    t.sent = sent;
    // Only chip address 0x37 reaches the monitor; any other gives NoDevice without meeting faults
    // or waiting.
    int r = chipAddress == detail::kChipAddress ? meetFaults(g, t.monitor) : NoDevice;
    if (r == Success)
        r = talk(*detail::monitor(t.monitor), t);
    t.result = r;
    record(state(), std::move(t));
    return r;
}

} // namespace

int matchingServices(const char* className, Object* iterator)
{
    if (!className || !iterator)
        return BadArgument;
    auto g = World::instance().lock();
    auto& s = state();
    const QString name = QString::fromLatin1(className);
    // Names in failingMatches make the class lookup fail; an unknown class yields an empty
    // iterator with Success.
    if (s.failingMatches.contains(name))
        return Failure;
    Held h;
    h.kind = Held::Iterator;
    // The iterator copies the entry list now; later display changes do not reach it.
    if (name == QLatin1String(kFramebufferClass)) {
        for (const auto& d : displays::detail::state().displays) {
            if (d.service)
                h.entries.append(d.service);
            h.entries.append(d.otherServices);
        }
    } else if (name == QLatin1String(kAvServiceClass)) {
        for (const auto& e : s.avEntries)
            h.entries.append(e.entry);
    }
    *iterator = hold(std::move(h));
    return Success;
}

Object iteratorNext(Object iterator)
{
    auto g = World::instance().lock();
    Held* h = held(iterator, Held::Iterator);
    if (!h || h->position >= h->entries.size())
        return 0;
    const Object entry = h->entries[h->position++];
    // Each entry handed out is one reference the caller gives back with release().
    ++state().entryReferences[entry];
    return entry;
}

std::optional<QVariant> registryProperty(Object entry, const char* key)
{
    auto g = World::instance().lock();
    const auto* e = detail::avEntry(entry);
    // Only AV entries have properties, and only Location.
    if (!e || !key || QLatin1String(key) != QLatin1String(kLocationKey))
        return std::nullopt;
    return e->location;
}

void retain(Object entry)
{
    auto g = World::instance().lock();
    if (entry != 0)
        ++state().entryReferences[entry];
}

void release(Object object)
{
    auto g = World::instance().lock();
    auto& s = state();
    auto it = s.held.find(object);
    // Connections are not removed here; they fall through to the reference count and, unless their
    // number is also a counted entry, to overReleases.
    if (it != s.held.end() && it->kind != Held::Connection) {
        s.held.erase(it);
        return;
    }
    auto ref = s.entryReferences.find(object);
    if (ref != s.entryReferences.end() && ref.value() > 0) {
        if (--ref.value() == 0)
            s.entryReferences.erase(ref);
        return;
    }
    // Released twice, never handed out, or an open connection (those are closed).
    ++s.overReleases;
}

QByteArray dataBytes(Object data)
{
    auto g = World::instance().lock();
    const Held* h = held(data, Held::Data);
    return h ? h->data : QByteArray();
}

int busCount(displays::ServiceHandle framebuffer, quint32* count)
{
    if (!count)
        return BadArgument;
    auto g = World::instance().lock();
    if (!displays::detail::findByService(framebuffer))
        return BadArgument;
    // A framebuffer absent from `framebuffers` gives a default-constructed record; busCountResult
    // lets one fail the count.
    const auto fb = state().framebuffers.value(framebuffer);
    if (fb.busCountResult != Success)
        return fb.busCountResult;
    *count = quint32(fb.buses.size());
    return Success;
}

int copyBusInterface(displays::ServiceHandle framebuffer, quint32 bus, Object* interface)
{
    if (!interface)
        return BadArgument;
    auto g = World::instance().lock();
    // Unlike busCount, an unknown framebuffer or a bus past the list gives Failure rather than
    // BadArgument.
    if (!displays::detail::findByService(framebuffer) || bus >= quint32(state().framebuffers.value(framebuffer).buses.size()))
        return Failure;
    Held h;
    h.kind = Held::Interface;
    h.target = framebuffer;
    // Only the framebuffer and bus index are kept; the monitor is looked up on each request, from
    // the bus list at that time.
    h.bus = int(bus);
    *interface = hold(std::move(h));
    return Success;
}

int openInterface(Object interface, quint32, Object* connection)
{
    if (!connection)
        return BadArgument;
    auto g = World::instance().lock();
    const Held* h = held(interface, Held::Interface);
    if (!h)
        return BadArgument;
    // The connection is a copy, so releasing the interface leaves it open.
    Held c = *h;
    c.kind = Held::Connection;
    *connection = hold(std::move(c));
    return Success;
}

int closeInterface(Object connection)
{
    auto g = World::instance().lock();
    if (!held(connection, Held::Connection))
        return BadArgument;
    state().held.remove(connection);
    return Success;
}

int sendRequest(Object connection, quint32, Request* request)
{
    if (!request || (request->sendBytes && !request->sendBuffer) || (request->replyBytes && !request->replyBuffer))
        return BadArgument;
    auto g = World::instance().lock();
    const Held* h = held(connection, Held::Connection);
    if (!h)
        return BadArgument;
    const displays::ServiceHandle framebuffer = h->target;
    const int bus = h->bus;
    const auto buses = state().framebuffers.value(framebuffer).buses;
    // A bus index no longer in the list leads to monitor 0, and so to NoDevice.
    const int monitorId = bus < buses.size() ? buses[bus] : 0;

    Transaction t;
    t.startSeq = state().nextSeq++;
    t.kind = Transaction::BusRequest;
    t.monitor = monitorId;
    t.service = framebuffer;
    t.bus = bus;
    t.address = request->sendAddress;
    t.subAddress = request->replyAddress;
    t.sent = bytesOf(request->sendBuffer, request->sendBytes);
    t.request = *request;
    t.request.sendBuffer = nullptr;
    t.request.replyBuffer = nullptr;

    const quint32 asked = request->replyBytes;
    // Zeroed before any outcome, so every failure reports 0 bytes received.
    request->replyBytes = 0;
    int r = meetFaults(g, monitorId);
    Monitor* m = detail::monitor(monitorId);
    // The send phase needs write address 0x6E; a refusing monitor fails, a silent one takes the
    // bytes without effect.
    if (r == Success && request->sendTransactionType != NoTransaction) {
        if (request->sendAddress != detail::kWriteAddress)
            r = NoDevice;
        else if (m->refuseWrites)
            r = Failure;
        else if (!m->silent)
            receive(*m, QByteArray(1, char(request->sendAddress)) + t.sent);
    }
    // The reply phase needs read address 0x6F; with no waiting reply it times out. `m` is not null
    // here, since r is still Success.
    if (r == Success && request->replyTransactionType != NoTransaction) {
        if (request->replyAddress != detail::kReadAddress)
            r = NoDevice;
        else if (m->silent || !m->pendingReply)
            r = Timeout;
        else
            request->replyBytes = quint32(takeReply(*m, request->replyBuffer, asked, t.received));
    }
    request->result = r;
    t.result = r;
    record(state(), std::move(t));
    // Success whenever the arguments held; the bus outcome is only in request->result.
    return Success;
}

Object exportedAvServiceCreateWithService(const void*, Object entry)
{
    auto g = World::instance().lock();
    const auto* e = detail::avEntry(entry);
    // The allocator is not used. An entry with no monitor still gets a service; its transactions
    // meet NoDevice.
    if (!e || e->createFails)
        return 0;
    Held h;
    h.kind = Held::AvService;
    h.target = entry;
    return hold(std::move(h));
}

int exportedAvServiceCopyEdid(Object avService, Object* data)
{
    if (!data)
        return BadArgument;
    auto g = World::instance().lock();
    Object entry = 0;
    const Monitor* m = detail::monitor(avMonitor(avService, entry));
    if (!held(avService, Held::AvService))
        return BadArgument;
    // An AV service on an entry with no monitor fails here.
    if (!m || m->copyEdidFails)
        return Failure;
    Held h;
    h.kind = Held::Data;
    h.data = detail::buildEdid(*m);
    *data = hold(std::move(h));
    return Success;
}

int exportedAvServiceWriteI2C(Object avService, quint32 chipAddress, quint32 dataAddress, const quint8* bytes,
                              quint32 count)
{
    if (!bytes && count)
        return BadArgument;
    const QByteArray sent = bytesOf(bytes, count);
    return avTransaction(Transaction::AvWrite, avService, chipAddress, dataAddress, sent, [&](Monitor& m, Transaction&) {
        if (m.refuseWrites)
            return int(Failure);
        if (!m.silent)
            receive(m, QByteArray(1, char(chipAddress << 1)) + char(dataAddress) + sent);
        return int(Success);
    });
}

int exportedAvServiceReadI2C(Object avService, quint32 chipAddress, quint32 offset, quint8* buffer, quint32 count)
{
    if (!buffer && count)
        return BadArgument;
    return avTransaction(Transaction::AvRead, avService, chipAddress, offset, {}, [&](Monitor& m, Transaction& t) {
        // Fewer bytes than asked counts as Failure, though the bytes that came are copied and
        // logged.
        if (m.silent || !m.pendingReply || takeReply(m, buffer, count, t.received) < int(count))
            return int(Failure);
        return int(Success);
    });
}

} // namespace sysapi::i2c
