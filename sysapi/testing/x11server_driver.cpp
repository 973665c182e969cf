/*
 * Drives the X server the tests run on straight through XCB, on one connection opened at first use
 * and kept for the process. That first use also records, once, each X screen's first lit output
 * and its CRTC, so heads() and switchOff work from that snapshot and not from later changes. The
 * free functions read or write CRTC gamma ramps, output properties (EDID, CTM), root-window
 * properties and CRTC configurations. switchOff saves what it turns off for switchOnAgain to
 * restore. GammaRecorder opens two connections and a RECORD context of its own and parses every
 * client's SetCrtcGamma requests on a reader thread into a list guarded by a mutex.
 */
#include "x11server_driver.h"

#include "sysapi/x11connection.h"

#include <QHash>

#include <xcb/randr.h>
#include <xcb/record.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <mutex>
#include <thread>
#include <utility>

namespace sysapi::testing::x11 {

namespace {

using sysapi::x11::Reply;

// One CRTC's configuration as switchOff found it, enough to hand back to SetCrtcConfig; root is
// kept so the current config timestamp of its screen can be read again.
struct SavedCrtc {
    xcb_window_t root = 0;
    xcb_randr_mode_t mode = 0;
    qint16 x = 0, y = 0;
    quint16 rotation = XCB_RANDR_ROTATION_ROTATE_0;
    QVector<xcb_randr_output_t> outputs;
};

// The state every function here shares; heads and rootOf are filled only once, on the first call
// to driver(), and switchedOff is keyed by CRTC id.
struct Driver {
    xcb_connection_t* c = nullptr;
    bool randr = false;
    QList<Head> heads;
    QHash<quint32, xcb_window_t> rootOf;   // crtc -> root window
    QHash<quint32, SavedCrtc> switchedOff;
};

// A function-local static, so the lambda runs once, on first call, and C++ makes that
// initialisation thread-safe; each failure (no connection, no RandR, RandR older than 1.2) returns
// early with randr false and no heads, leaving c as xcb_connect returned it.
Driver& driver()
{
    static Driver d = [] {
        Driver x;
        x.c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(x.c))
            return x;
        const auto* ext = xcb_get_extension_data(x.c, &xcb_randr_id);
        if (!ext || !ext->present)
            return x;
        // Asks for 1.5, the newest request used here (GetMonitors); the server answers with its
        // own version, so 1.1 gives randr false and 1.2 or 2.0 give true.
        const Reply<xcb_randr_query_version_reply_t> v(
            xcb_randr_query_version_reply(x.c, xcb_randr_query_version(x.c, 1, 5), nullptr));
        x.randr = v && (v->major_version > 1 || v->minor_version >= 2);
        if (!x.randr)
            return x;
        // Walks every X screen; the break keeps only the first connected output that has a CRTC,
        // so each screen adds zero or one head.
        for (auto it = xcb_setup_roots_iterator(xcb_get_setup(x.c)); it.rem; xcb_screen_next(&it)) {
            const Reply<xcb_randr_get_screen_resources_current_reply_t> r(xcb_randr_get_screen_resources_current_reply(
                x.c, xcb_randr_get_screen_resources_current(x.c, it.data->root), nullptr));
            if (!r)
                continue;
            const auto* outputs = xcb_randr_get_screen_resources_current_outputs(r.get());
            for (int i = 0; i < xcb_randr_get_screen_resources_current_outputs_length(r.get()); ++i) {
                // The resources' config timestamp is passed so the output info describes the
                // configuration just read.
                const Reply<xcb_randr_get_output_info_reply_t> info(xcb_randr_get_output_info_reply(
                    x.c, xcb_randr_get_output_info(x.c, outputs[i], r->config_timestamp), nullptr));
                if (info && info->connection == XCB_RANDR_CONNECTION_CONNECTED && info->crtc != XCB_NONE) {
                    x.heads.append({outputs[i], info->crtc});
                    x.rootOf.insert(info->crtc, it.data->root);
                    break;
                }
            }
        }
        return x;
    }();
    return d;
}

// Interns with only_if_exists 0, so a name the server lacks gets a new atom; a failed reply yields
// XCB_ATOM_NONE. Each call is one round trip, and callers intern again on every use.
xcb_atom_t atom(const char* name)
{
    auto* c = driver().c;
    const Reply<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, quint16(qstrlen(name)), name), nullptr));
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// xcb_request_check waits for the server to handle the checked request, so true means it was
// handled without an error, after every earlier request on that connection.
bool succeeded(xcb_connection_t* c, xcb_void_cookie_t cookie)
{
    const Reply<xcb_generic_error_t> error(xcb_request_check(c, cookie));
    return !error;
}

bool succeeded(xcb_void_cookie_t cookie)
{
    return succeeded(driver().c, cookie);
}

// SetCrtcConfig needs the screen's current config timestamp, so it is read fresh for each call; a
// failed read passes XCB_CURRENT_TIME instead.
xcb_timestamp_t configStamp(xcb_window_t root)
{
    auto* c = driver().c;
    const Reply<xcb_randr_get_screen_resources_current_reply_t> r(
        xcb_randr_get_screen_resources_current_reply(c, xcb_randr_get_screen_resources_current(c, root), nullptr));
    return r ? r->config_timestamp : XCB_CURRENT_TIME;
}

// The setup's first screen; the code takes that the server lists at least one.
xcb_window_t firstRoot()
{
    return xcb_setup_roots_iterator(xcb_get_setup(driver().c)).data->root;
}

} // namespace

bool hasRandr()
{
    return driver().randr;
}

// A copy of the list captured at first use, not a fresh query.
QList<Head> heads()
{
    return driver().heads;
}

namespace {
// The first X screen's resources as they are, without probing the outputs.
Reply<xcb_randr_get_screen_resources_current_reply_t> firstScreenResources()
{
    auto* c = driver().c;
    // An empty Reply tests false, which crtcs() and outputs() turn into empty lists.
    if (!driver().randr)
        return {};
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    return Reply<xcb_randr_get_screen_resources_current_reply_t>(
        xcb_randr_get_screen_resources_current_reply(c, xcb_randr_get_screen_resources_current(c, root), nullptr));
}
} // namespace

QList<quint32> crtcs()
{
    const auto r = firstScreenResources();
    if (!r)
        return {};
    const auto* ids = xcb_randr_get_screen_resources_current_crtcs(r.get());
    return QList<quint32>(ids, ids + xcb_randr_get_screen_resources_current_crtcs_length(r.get()));
}

QList<quint32> outputs()
{
    const auto r = firstScreenResources();
    if (!r)
        return {};
    const auto* ids = xcb_randr_get_screen_resources_current_outputs(r.get());
    return QList<quint32>(ids, ids + xcb_randr_get_screen_resources_current_outputs_length(r.get()));
}

// Uses XCB_CURRENT_TIME rather than a config timestamp; any failed reply reads as not connected.
bool isConnected(quint32 output)
{
    auto* c = driver().c;
    const Reply<xcb_randr_get_output_info_reply_t> info(
        xcb_randr_get_output_info_reply(c, xcb_randr_get_output_info(c, output, XCB_CURRENT_TIME), nullptr));
    return info && info->connection == XCB_RANDR_CONNECTION_CONNECTED;
}

// The third argument 1 asks for active monitors only; a server without GetMonitors answers with an
// error, so the null reply gives 0.
int activeMonitors()
{
    auto* c = driver().c;
    if (!driver().randr)
        return 0;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const Reply<xcb_randr_get_monitors_reply_t> m(
        xcb_randr_get_monitors_reply(c, xcb_randr_get_monitors(c, root, 1), nullptr));
    return m ? int(m->nMonitors) : 0;
}

// Exponent 1 makes the ramp linear: for size 256, entry 1 is 257 and entry 255 is 65535.
Ramp identityRamp(int size)
{
    return powerRamp(size, 1.0);
}

Ramp flatRamp(int size, quint16 level)
{
    const QVector<quint16> ch(size, level);
    return {ch, ch, ch};
}

// Each level is rounded to nearest: size 3, exponent 2 gives 0, 16384 (65535 * 0.25 = 16383.75)
// and 65535; all three channels share the vector.
Ramp powerRamp(int size, double exponent)
{
    QVector<quint16> ch(size);
    for (int i = 0; i < size; ++i)
        ch[i] = quint16(std::lround(65535.0 * std::pow(double(i) / double(size - 1), exponent)));
    return {ch, ch, ch};
}

// Copies each channel out of the reply; an empty Ramp when the request fails, for example for an
// unknown CRTC.
Ramp gamma(quint32 crtc)
{
    auto* c = driver().c;
    const Reply<xcb_randr_get_crtc_gamma_reply_t> g(
        xcb_randr_get_crtc_gamma_reply(c, xcb_randr_get_crtc_gamma(c, crtc), nullptr));
    if (!g)
        return {};
    const auto channel = [](const quint16* p, int n) { return QVector<quint16>(p, p + n); };
    return {channel(xcb_randr_get_crtc_gamma_red(g.get()), xcb_randr_get_crtc_gamma_red_length(g.get())),
            channel(xcb_randr_get_crtc_gamma_green(g.get()), xcb_randr_get_crtc_gamma_green_length(g.get())),
            channel(xcb_randr_get_crtc_gamma_blue(g.get()), xcb_randr_get_crtc_gamma_blue_length(g.get()))};
}

// The ramp's size comes from red alone, so green and blue need at least as many entries.
bool setGamma(quint32 crtc, const Ramp& ramp)
{
    auto* c = driver().c;
    return succeeded(xcb_randr_set_crtc_gamma_checked(c, crtc, quint16(ramp.red.size()), ramp.red.constData(),
                                                      ramp.green.constData(), ramp.blue.constData()));
}

namespace {

// The category of a reply to RECORD's EnableContext.
enum RecordCategory : quint8 { FromClient = 1, StartOfData = 4, EndOfData = 5 };

// memcpy reads a value from the recorded byte stream at any alignment, in host byte order.
template <typename T>
T valueAt(const quint8* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The SetCrtcGamma requests among the raw requests of one recorded reply.
void addSetCrtcGamma(const quint8* p, qsizetype left, quint8 randr, QList<GammaRecorder::Write>& out)
{
    // Each pass consumes one whole request; the walk stops at the first request that does not fit
    // in what is left, so a truncated tail is dropped.
    while (left >= 4) {
        // The length in units of 4 bytes; 0 is a big request, whose length follows.
        qsizetype header = 4;
        // For example a length field of 3 means 12 bytes, the 4-byte header included.
        qsizetype bytes = qsizetype(valueAt<quint16>(p + 2)) * 4;
        if (bytes == 0 && left >= 8) {
            header = 8;
            bytes = qsizetype(valueAt<quint32>(p + 4)) * 4;
        }
        // A length below the header would never advance p, and one above left would read past the
        // buffer, so either ends the walk.
        if (bytes < header || bytes > left)
            return;
        const quint8* body = p + header;
        // Byte 0 is the major opcode, RandR's here, and byte 1 the minor; the body starts with the
        // CRTC (4 bytes) and the ramp size (2 bytes) in its first 8 bytes.
        if (p[0] == randr && p[1] == XCB_RANDR_SET_CRTC_GAMMA && bytes - header >= 8) {
            const quint16 size = valueAt<quint16>(body + 4);
            // Three channels of size 16-bit levels follow those 8 bytes; a size of 256 needs 8 +
            // 1536 bytes.
            if (bytes - header >= 8 + 6 * qsizetype(size)) {
                const auto channel = [&](int k) {
                    QVector<quint16> levels(size);
                    // Channel k starts at body + 8 + 2 * size * k: for size 256, red at 8, green
                    // at 520, blue at 1032.
                    std::memcpy(levels.data(), body + 8 + 2 * qsizetype(size) * k, 2 * qsizetype(size));
                    return levels;
                };
                out.append({valueAt<quint32>(body), Ramp{channel(0), channel(1), channel(2)}});
            }
        }
        p += bytes;
        left -= bytes;
    }
}

} // namespace

// control creates, enables and frees the context; data only carries the EnableContext replies,
// since a RECORD data connection delivers replies until the context is disabled from another
// connection.
struct GammaRecorder::Data {
    xcb_connection_t* control = nullptr;
    xcb_connection_t* data = nullptr;   // receives the recorded requests, on the reader thread
    xcb_record_context_t context = 0;
    bool enabled = false;
    std::thread reader;
    // Guards writes between the reader thread's appends and writes() on any other thread.
    mutable std::mutex mutex;
    QList<Write> writes;

    // Runs after ~GammaRecorder's body, so the reader thread has been joined before its connection
    // is closed.
    ~Data()
    {
        for (xcb_connection_t* c : {control, data})
            if (c)
                xcb_disconnect(c);
    }
};

// Every early return leaves enabled false, so recording() reports false and the destructor joins
// no thread.
GammaRecorder::GammaRecorder()
    : d(std::make_unique<Data>())
{
    d->control = xcb_connect(nullptr, nullptr);
    d->data = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(d->control) || xcb_connection_has_error(d->data))
        return;
    const auto* record = xcb_get_extension_data(d->control, &xcb_record_id);
    const auto* randr = xcb_get_extension_data(d->control, &xcb_randr_id);
    if (!record || !record->present || !randr || !randr->present)
        return;
    const Reply<xcb_record_query_version_reply_t> v(
        xcb_record_query_version_reply(d->control, xcb_record_query_version(d->control, 1, 13), nullptr));
    if (!v)
        return;
    d->context = xcb_generate_id(d->control);
    xcb_record_range_t range {};
    // The range holds exactly one extension request: both ends of the major range are RandR's
    // opcode and both ends of the minor range SetCrtcGamma.
    range.ext_requests.major = {randr->major_opcode, randr->major_opcode};
    range.ext_requests.minor = {XCB_RANDR_SET_CRTC_GAMMA, XCB_RANDR_SET_CRTC_GAMMA};
    // All clients, those connected now and those still to come, this process's own driver
    // connection included, so setGamma calls from the test are recorded too.
    const xcb_record_client_spec_t everyone = XCB_RECORD_CS_ALL_CLIENTS;
    // Element header 0, one client spec and one range.
    if (!succeeded(d->control, xcb_record_create_context_checked(d->control, d->context, 0, 1, 1, &everyone, &range)))
        return;
    // The server answers EnableContext once when recording begins, then once per batch of
    // recorded requests, and last when it ends.
    const xcb_record_enable_context_cookie_t cookie = xcb_record_enable_context(d->data, d->context);
    // Waiting here for StartOfData means the context is live once the constructor returns, so
    // every gamma write made after construction is caught.
    const Reply<xcb_record_enable_context_reply_t> start(xcb_record_enable_context_reply(d->data, cookie, nullptr));
    if (!start || start->category != StartOfData)
        return;
    d->enabled = true;
    // The thread keeps a raw Data pointer, which stays valid because the destructor joins the
    // thread before the Data is freed.
    d->reader = std::thread([data = d.get(), cookie, op = randr->major_opcode] {
        for (;;) {
            const Reply<xcb_record_enable_context_reply_t> r(
                xcb_record_enable_context_reply(data->data, cookie, nullptr));
            // EndOfData follows the disable in the destructor; a null reply (a broken connection)
            // also ends the thread.
            if (!r || r->category == EndOfData)
                return;
            if (r->category != FromClient)
                continue;
            // Parses outside the lock and appends one batch under it, so writes() sees either all
            // or none of a batch.
            QList<Write> found;
            addSetCrtcGamma(xcb_record_enable_context_data(r.get()), xcb_record_enable_context_data_length(r.get()), op,
                            found);
            std::lock_guard<std::mutex> lock(data->mutex);
            data->writes.append(found);
        }
    });
}

// DisableContext goes over control, and the server's EndOfData on the data connection then lets
// the reader return, so join() does not block for ever.
GammaRecorder::~GammaRecorder()
{
    if (d->enabled) {
        succeeded(d->control, xcb_record_disable_context_checked(d->control, d->context));
        d->reader.join();
    }
    if (d->context != 0)
        succeeded(d->control, xcb_record_free_context_checked(d->control, d->context));
}

bool GammaRecorder::recording() const
{
    return d->enabled;
}

// Returns a copy taken under the lock, so the reader may keep appending.
QList<GammaRecorder::Write> GammaRecorder::writes() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->writes;
}

// 0 when the request fails.
int gammaSize(quint32 crtc)
{
    auto* c = driver().c;
    const Reply<xcb_randr_get_crtc_gamma_size_reply_t> r(
        xcb_randr_get_crtc_gamma_size_reply(c, xcb_randr_get_crtc_gamma_size(c, crtc), nullptr));
    return r ? r->size : 0;
}

bool setEdid(quint32 output, const QByteArray& edid)
{
    auto* c = driver().c;
    // An empty block first reads the property with length 0, only to learn its type; XCB_ATOM_NONE
    // means it is absent, and that counts as success without a delete.
    if (edid.isEmpty()) {
        const Reply<xcb_randr_get_output_property_reply_t> present(xcb_randr_get_output_property_reply(
            c, xcb_randr_get_output_property(c, output, atom("EDID"), XCB_ATOM_ANY, 0, 0, 0, 0), nullptr));
        if (present && present->type == XCB_ATOM_NONE)
            return true;
        return succeeded(xcb_randr_delete_output_property_checked(c, output, atom("EDID")));
    }
    // Format 8, replacing the whole value with the block's bytes.
    return succeeded(xcb_randr_change_output_property_checked(c, output, atom("EDID"), XCB_ATOM_INTEGER, 8,
                                                              XCB_PROP_MODE_REPLACE, quint32(edid.size()),
                                                              edid.constData()));
}

QVector<quint32> ctm(quint32 output)
{
    auto* c = driver().c;
    // Reads up to 64 units of 4 bytes; any format other than 32, or a failed reply, gives an empty
    // list.
    const Reply<xcb_randr_get_output_property_reply_t> r(xcb_randr_get_output_property_reply(
        c, xcb_randr_get_output_property(c, output, atom("CTM"), XCB_ATOM_ANY, 0, 64, 0, 0), nullptr));
    if (!r || r->format != 32)
        return {};
    const auto* data = reinterpret_cast<const quint32*>(xcb_randr_get_output_property_data(r.get()));
    // The data length is in bytes, so /4 turns it into values: 18 values are 72 bytes.
    return QVector<quint32>(data, data + xcb_randr_get_output_property_data_length(r.get()) / 4);
}

bool setCtm(quint32 output, const QVector<quint32>& values)
{
    auto* c = driver().c;
    // Empty values delete the property only when ctm() finds one there.
    if (values.isEmpty()) {
        if (ctm(output).isEmpty())
            return true;
        return succeeded(xcb_randr_delete_output_property_checked(c, output, atom("CTM")));
    }
    return succeeded(xcb_randr_change_output_property_checked(c, output, atom("CTM"), XCB_ATOM_INTEGER, 32,
                                                              XCB_PROP_MODE_REPLACE, quint32(values.size()),
                                                              values.constData()));
}

QByteArray rootProperty(const QByteArray& name)
{
    auto* c = driver().c;
    // delete is 0, so reading leaves the property in place; long_length 1 << 22 units of 4 bytes
    // allows up to 16 MiB.
    const Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
        c, xcb_get_property(c, 0, firstRoot(), atom(name.constData()), XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 22), nullptr));
    return r ? QByteArray(static_cast<const char*>(xcb_get_property_value(r.get())), xcb_get_property_value_length(r.get()))
             : QByteArray();
}

bool setRootProperty(const QByteArray& name, const QByteArray& text, const QByteArray& type)
{
    auto* c = driver().c;
    // Empty text deletes; otherwise format 8, with the type atom interned from type (STRING by
    // default).
    if (text.isEmpty())
        return succeeded(xcb_delete_property_checked(c, firstRoot(), atom(name.constData())));
    return succeeded(xcb_change_property_checked(c, XCB_PROP_MODE_REPLACE, firstRoot(), atom(name.constData()),
                                                 atom(type.constData()), 8, quint32(text.size()), text.constData()));
}

bool setCtmPending(quint32 output, bool pending)
{
    // Sets only the pending flag, with range 0 and no valid values, so any value stays allowed.
    return succeeded(xcb_randr_configure_output_property_checked(driver().c, output, atom("CTM"), pending, 0, 0, nullptr));
}

QByteArray makeEdid(quint16 vendor, quint16 product, quint32 serial, const QByteArray& name)
{
    QByteArray e(128, '\0');
    e.replace(0, 8, QByteArray::fromHex("00ffffffffffff00"));
    // Vendor is stored high byte first, product low byte first, and the serial low byte first:
    // 0x01020304 becomes 04 03 02 01.
    e[8] = char(vendor >> 8);
    e[9] = char(vendor);
    e[10] = char(product);
    e[11] = char(product >> 8);
    for (int i = 0; i < 4; ++i)
        e[12 + i] = char(serial >> (8 * i));
    e[18] = 1;   // version 1.4
    e[19] = 4;
    // The first descriptor names the monitor: up to 13 characters, a line feed, blanks.
    e[54 + 3] = char(0xfc);
    // For example "ABC" becomes "ABC", a line feed and nine blanks; a name of 13 or more
    // characters is cut to 13 with no line feed.
    QByteArray text = name.left(13);
    if (text.size() < 13)
        text += '\n';
    text = text.leftJustified(13, ' ');
    e.replace(54 + 5, 13, text);
    // e[127] makes all 128 bytes add up to 0 modulo 256: a sum of 0x30 gives 0xD0, and a sum of 0
    // gives 256, which wraps to 0.
    uchar sum = 0;
    for (int i = 0; i < 127; ++i)
        sum = uchar(sum + uchar(e[i]));
    e[127] = char(uchar(256 - sum));
    return e;
}

// Only a CRTC found at first use has a root in rootOf; any other, or a failed info read, returns
// false before anything changes.
bool switchOff(quint32 crtc)
{
    auto& d = driver();
    const xcb_window_t root = d.rootOf.value(crtc, 0);
    const Reply<xcb_randr_get_crtc_info_reply_t> info(
        xcb_randr_get_crtc_info_reply(d.c, xcb_randr_get_crtc_info(d.c, crtc, XCB_CURRENT_TIME), nullptr));
    if (!root || !info)
        return false;
    SavedCrtc saved;
    saved.root = root;
    saved.mode = info->mode;
    saved.x = info->x;
    saved.y = info->y;
    saved.rotation = info->rotation;
    const auto* outputs = xcb_randr_get_crtc_info_outputs(info.get());
    saved.outputs = QVector<xcb_randr_output_t>(outputs, outputs + xcb_randr_get_crtc_info_outputs_length(info.get()));
    // Mode XCB_NONE at 0,0 with no outputs turns the CRTC off.
    const Reply<xcb_randr_set_crtc_config_reply_t> r(xcb_randr_set_crtc_config_reply(
        d.c,
        xcb_randr_set_crtc_config(d.c, crtc, XCB_CURRENT_TIME, configStamp(root), 0, 0, XCB_NONE,
                                  XCB_RANDR_ROTATION_ROTATE_0, 0, nullptr),
        nullptr));
    if (!r || r->status != XCB_RANDR_SET_CONFIG_SUCCESS)
        return false;
    // Only the first save is kept: switching the same CRTC off twice would otherwise save the off
    // state, and switchOnAgain would restore that.
    if (!d.switchedOff.contains(crtc))
        d.switchedOff.insert(crtc, saved);
    return true;
}

// Replies are not checked, so a CRTC that fails to come back goes unreported; the list is cleared
// either way, and the config timestamp is read again for each CRTC.
void switchOnAgain()
{
    auto& d = driver();
    for (auto it = d.switchedOff.cbegin(); it != d.switchedOff.cend(); ++it) {
        const SavedCrtc& s = it.value();
        const Reply<xcb_randr_set_crtc_config_reply_t> r(xcb_randr_set_crtc_config_reply(
            d.c,
            xcb_randr_set_crtc_config(d.c, it.key(), XCB_CURRENT_TIME, configStamp(s.root), s.x, s.y, s.mode,
                                      s.rotation, quint32(s.outputs.size()), s.outputs.constData()),
            nullptr));
        Q_UNUSED(r);
    }
    d.switchedOff.clear();
}

namespace {
// Fakes input on the first X screen's root window through XTEST (the detail: a button, or 0 for a
// move to at), then makes a round trip: the server has handed it on once it answers.
bool fakePointer(std::initializer_list<std::pair<quint8, quint8>> steps, const QPoint& at)
{
    auto* c = driver().c;
    const auto* ext = xcb_get_extension_data(c, &xcb_test_id);
    if (!ext || !ext->present)
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // Only motion events name the root window as the target of the absolute move.
    for (const auto& [type, detail] : steps)
        xcb_test_fake_input(c, type, detail, XCB_CURRENT_TIME, type == XCB_MOTION_NOTIFY ? root : XCB_NONE,
                            qint16(at.x()), qint16(at.y()), 0);
    // GetInputFocus serves as the round trip: its reply comes only after the server has handled
    // every fake event before it.
    const Reply<xcb_get_input_focus_reply_t> sync(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    return sync != nullptr;
}
} // namespace

bool click(const QPoint& at, quint8 button)
{
    // Move, press and release go out together, before the single round trip.
    return fakePointer({{XCB_MOTION_NOTIFY, 0}, {XCB_BUTTON_PRESS, button}, {XCB_BUTTON_RELEASE, button}}, at);
}

bool press(const QPoint& at)
{
    // Leaves button 1 held until release().
    return fakePointer({{XCB_MOTION_NOTIFY, 0}, {XCB_BUTTON_PRESS, 1}}, at);
}

bool moveTo(const QPoint& at)
{
    return fakePointer({{XCB_MOTION_NOTIFY, 0}}, at);
}

bool release()
{
    // Releases button 1; the point is not used.
    return fakePointer({{XCB_BUTTON_RELEASE, 1}}, QPoint());
}

namespace {
// The mapped top-level windows carrying the process's _NET_WM_PID.
QList<xcb_window_t> windowsOf(qint64 pid)
{
    // Looks only at the direct children of each root, reading one unit of CARDINAL; a match needs
    // format 32, exactly 4 bytes and a value equal to pid cut to 32 bits.
    auto* c = driver().c;
    const xcb_atom_t pidAtom = atom("_NET_WM_PID");
    QList<xcb_window_t> out;
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it)) {
        const Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, it.data->root), nullptr));
        if (!tree)
            continue;
        const auto* children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            const Reply<xcb_get_window_attributes_reply_t> attrs(
                xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr));
            if (!attrs || attrs->map_state != XCB_MAP_STATE_VIEWABLE)
                continue;
            const Reply<xcb_get_property_reply_t> prop(xcb_get_property_reply(
                c, xcb_get_property(c, 0, children[i], pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr));
            if (prop && prop->format == 32 && xcb_get_property_value_length(prop.get()) == 4
                && *static_cast<const quint32*>(xcb_get_property_value(prop.get())) == quint32(pid))
                out.append(children[i]);
        }
    }
    return out;
}
} // namespace

bool showsWindow(qint64 pid)
{
    return !windowsOf(pid).isEmpty();
}

// Sends each window a WM_PROTOCOLS message naming WM_DELETE_WINDOW with an empty event mask, which
// X delivers to the client that created the window. It flushes, then returns without waiting for
// any window to close.
int closeWindowsOf(qint64 pid)
{
    auto* c = driver().c;
    const QList<xcb_window_t> windows = windowsOf(pid);
    for (const xcb_window_t w : windows) {
        xcb_client_message_event_t e = {};
        e.response_type = XCB_CLIENT_MESSAGE;
        e.format = 32;
        e.window = w;
        e.type = atom("WM_PROTOCOLS");
        e.data.data32[0] = atom("WM_DELETE_WINDOW");
        e.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(c, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
    }
    xcb_flush(c);
    return int(windows.size());
}

} // namespace sysapi::testing::x11
