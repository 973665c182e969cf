/*
 * Reads the RandR configuration through a connection of its own, turns it into displays, and
 * writes gamma tables to the CRTC an output is on. addOutputs walks the connected outputs of every
 * X screen that show a mode and puts the main one first. It gives each a number hashed from its
 * EDID identification or name, pairs it with a Qt screen, marks outputs sharing a CRTC as mirrors,
 * and seeds its tables from the CRTC's current ramp. writeTables looks the output's CRTC up again
 * on every call, resamples the float tables to that CRTC's gamma size, converts them to 16-bit
 * levels and waits for the server's answer. server() opens the connection on first use, and both
 * paths share it.
 */
#include "x11gamma.h"

#include "displays_state.h"

#include <QGuiApplication>
#include <QHash>
#include <QRect>
#include <QScreen>

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace sysapi::displays::x11 {

namespace {

// Lets the unique_ptr close the connection with xcb_disconnect instead of delete.
struct Disconnect {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};

// The connection and what the version handshake found, built once by server().
struct Server {
    std::unique_ptr<xcb_connection_t, Disconnect> connection;
    // Set by xcb_connect to the screen number the display name selects; connectedOutputs looks for
    // the main display on this screen.
    int defaultScreen = 0;
    bool currentResources = false;   // RandR 1.3: reads the configuration without probing outputs
};

// A connection of our own to the server Qt shows its windows on: the display controller's thread
// writes through it, and it stays usable after the application object is gone. Opened on the
// first call and kept for the process; null unless Qt runs on xcb and the server has RandR 1.2.
Server* server()
{
    // A function-local static runs the lambda once, even with concurrent first callers; a null
    // result is kept as well, so a failed probe is not tried again.
    static const std::unique_ptr<Server> s = []() -> std::unique_ptr<Server> {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return nullptr;
        auto x = std::make_unique<Server>();
        // A null display name makes xcb use the DISPLAY environment variable.
        x->connection.reset(xcb_connect(nullptr, &x->defaultScreen));
        xcb_connection_t* c = x->connection.get();
        // xcb_connect hands back a connection object even when it fails, so the error check
        // detects failure; returning destroys x and closes that connection with it.
        if (xcb_connection_has_error(c))
            return nullptr;
        const auto* ext = xcb_get_extension_data(c, &xcb_randr_id);
        if (!ext || !ext->present)
            return nullptr;
        // Asks for 1.3 and gets the highest version the server offers up to that: 1.2 passes with
        // currentResources false, and 1.1 is refused.
        const Reply<xcb_randr_query_version_reply_t> v(
            xcb_randr_query_version_reply(c, xcb_randr_query_version(c, 1, 3), nullptr));
        if (!v || v->major_version < 1 || (v->major_version == 1 && v->minor_version < 2))
            return nullptr;
        x->currentResources = v->major_version > 1 || v->minor_version >= 3;
        return x;
    }();
    return s.get();
}

// One output showing a picture, as addScreenOutputs gathers it.
struct Output {
    xcb_randr_output_t id = 0;
    xcb_randr_crtc_t crtc = 0;
    QString name;
    QRect geometry;
    QByteArray edid;
    int screen = 0;   // the X screen it belongs to
    bool primary = false;
};

// only_if_exists is 1, so the server creates no atom; the result is XCB_ATOM_NONE when the name is
// unknown, and readEdid then returns nothing.
xcb_atom_t existingAtom(xcb_connection_t* c, const char* name)
{
    const Reply<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, quint16(qstrlen(name)), name), nullptr));
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

QByteArray readEdid(xcb_connection_t* c, xcb_randr_output_t output, xcb_atom_t atom)
{
    if (atom == XCB_ATOM_NONE)
        return {};
    // 128 units of 32 bits: the base block and three extensions, more than identification needs.
    const Reply<xcb_randr_get_output_property_reply_t> r(xcb_randr_get_output_property_reply(
        c, xcb_randr_get_output_property(c, output, atom, XCB_ATOM_ANY, 0, 128, 0, 0), nullptr));
    // EDID is a byte string, so a property in any other format counts as no EDID.
    if (!r || r->format != 8)
        return {};
    return QByteArray(reinterpret_cast<const char*>(xcb_randr_get_output_property_data(r.get())),
                      xcb_randr_get_output_property_data_length(r.get()));
}

// The outputs of one X screen that are connected and show a picture.
void addScreenOutputs(const Server& x, int index, xcb_window_t root, xcb_atom_t edidAtom, QList<Output>& out)
{
    xcb_connection_t* c = x.connection.get();
    QVector<xcb_randr_output_t> ids;
    xcb_timestamp_t stamp = XCB_CURRENT_TIME;
    xcb_randr_output_t primary = XCB_NONE;
    // GetOutputPrimary belongs to RandR 1.3, so it is asked only here; under 1.2 primary stays
    // XCB_NONE, and the main display falls back to the default screen's first output.
    if (x.currentResources) {
        const Reply<xcb_randr_get_screen_resources_current_reply_t> r(xcb_randr_get_screen_resources_current_reply(
            c, xcb_randr_get_screen_resources_current(c, root), nullptr));
        if (!r)
            return;
        const auto* o = xcb_randr_get_screen_resources_current_outputs(r.get());
        ids = QVector<xcb_randr_output_t>(o, o + xcb_randr_get_screen_resources_current_outputs_length(r.get()));
        // The configuration timestamp goes into each info request, so the server refuses a request
        // if the configuration changed in between, and that output is skipped.
        stamp = r->config_timestamp;
        const Reply<xcb_randr_get_output_primary_reply_t> p(
            xcb_randr_get_output_primary_reply(c, xcb_randr_get_output_primary(c, root), nullptr));
        if (p)
            primary = p->output;
    } else {
        const Reply<xcb_randr_get_screen_resources_reply_t> r(
            xcb_randr_get_screen_resources_reply(c, xcb_randr_get_screen_resources(c, root), nullptr));
        if (!r)
            return;
        const auto* o = xcb_randr_get_screen_resources_outputs(r.get());
        ids = QVector<xcb_randr_output_t>(o, o + xcb_randr_get_screen_resources_outputs_length(r.get()));
        stamp = r->config_timestamp;
    }
    for (const auto id : ids) {
        const Reply<xcb_randr_get_output_info_reply_t> info(
            xcb_randr_get_output_info_reply(c, xcb_randr_get_output_info(c, id, stamp), nullptr));
        // Skips failed replies, disconnected outputs and outputs driving no CRTC.
        if (!info || info->status != XCB_RANDR_SET_CONFIG_SUCCESS
            || info->connection != XCB_RANDR_CONNECTION_CONNECTED || info->crtc == XCB_NONE)
            continue;
        const Reply<xcb_randr_get_crtc_info_reply_t> crtc(
            xcb_randr_get_crtc_info_reply(c, xcb_randr_get_crtc_info(c, info->crtc, stamp), nullptr));
        // A CRTC without a mode shows no picture.
        if (!crtc || crtc->status != XCB_RANDR_SET_CONFIG_SUCCESS || crtc->mode == XCB_NONE)
            continue;
        Output o;
        o.id = id;
        o.crtc = info->crtc;
        o.name = QString::fromUtf8(reinterpret_cast<const char*>(xcb_randr_get_output_info_name(info.get())),
                                   xcb_randr_get_output_info_name_length(info.get()));
        // In device pixels; takeQtScreen compares this size with the Qt screen's.
        o.geometry = QRect(crtc->x, crtc->y, crtc->width, crtc->height);
        o.edid = readEdid(c, id, edidAtom);
        o.screen = index;
        o.primary = id == primary;
        out.append(o);
    }
}

// Every X screen's outputs in server order, with the screen's index counted alongside.
QList<Output> connectedOutputs(const Server& x)
{
    xcb_connection_t* c = x.connection.get();
    const xcb_atom_t edidAtom = existingAtom(c, "EDID");
    QList<Output> out;
    int index = 0;
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it), ++index)
        addScreenOutputs(x, index, it.data->root, edidAtom, out);
    // The main display leads the list: the primary output of the default X screen, else that
    // screen's first output.
    auto main = std::find_if(out.begin(), out.end(), [&](const Output& o) { return o.screen == x.defaultScreen && o.primary; });
    if (main == out.end())
        main = std::find_if(out.begin(), out.end(), [&](const Output& o) { return o.screen == x.defaultScreen; });
    if (main != out.end())
        std::rotate(out.begin(), main, main + 1);
    return out;
}

// The Qt screen showing an output: same name, and the same size where names repeat (one X
// screen per monitor names every output "screen").
QScreen* takeQtScreen(const Output& o, QList<QScreen*>& unclaimed)
{
    // An exact match of name and size wins; failing that, the first screen with the name. The
    // screen taken leaves unclaimed, so no two outputs share one QScreen.
    qsizetype byName = -1;
    for (qsizetype i = 0; i < unclaimed.size(); ++i) {
        QScreen* qs = unclaimed[i];
        if (qs->name() != o.name)
            continue;
        // Qt's geometry is in device-independent pixels; 1280x720 at ratio 1.5 gives 1920x1080 to
        // compare with the CRTC.
        const QSize native = (QSizeF(qs->geometry().size()) * qs->devicePixelRatio()).toSize();
        if (native == o.geometry.size()) {
            byName = i;
            break;
        }
        if (byName < 0)
            byName = i;
    }
    return byName < 0 ? nullptr : unclaimed.takeAt(byName);
}

// Matches at the start of the name, ignoring case: "eDP-1" and "lvds" match, "DP-1" does not.
bool isBuiltinConnector(const QString& name)
{
    for (const char* prefix : {"eDP", "LVDS", "DSI"})
        if (name.startsWith(QLatin1String(prefix), Qt::CaseInsensitive))
            return true;
    return false;
}

// The tables a display starts with: what its CRTC shows, or the identity where that cannot be
// right, so the ramp kept for restoring never blackens the screen.
void readStartingTables(xcb_connection_t* c, xcb_randr_crtc_t crtc, detail::Display& d)
{
    const Reply<xcb_randr_get_crtc_gamma_size_reply_t> size(
        xcb_randr_get_crtc_gamma_size_reply(c, xcb_randr_get_crtc_gamma_size(c, crtc), nullptr));
    // A failed reply or a size under 2 gives capacity 0; fillIdentity runs before any early
    // return, so a display whose ramp cannot be read still has tables.
    d.capacity = size && size->size >= 2 ? size->size : 0;
    detail::fillIdentity(d);
    if (d.capacity == 0)
        return;
    const Reply<xcb_randr_get_crtc_gamma_reply_t> g(
        xcb_randr_get_crtc_gamma_reply(c, xcb_randr_get_crtc_gamma(c, crtc), nullptr));
    if (!g)
        return;
    const auto channel = [](const quint16* p, int n) { return QVector<quint16>(p, p + n); };
    const auto red = channel(xcb_randr_get_crtc_gamma_red(g.get()), xcb_randr_get_crtc_gamma_red_length(g.get()));
    const auto green = channel(xcb_randr_get_crtc_gamma_green(g.get()), xcb_randr_get_crtc_gamma_green_length(g.get()));
    const auto blue = channel(xcb_randr_get_crtc_gamma_blue(g.get()), xcb_randr_get_crtc_gamma_blue_length(g.get()));
    // Only red's length is checked against capacity here; isDegenerate rejects green or blue of
    // another length and any flat channel. In each case the identity stays.
    if (red.size() != qsizetype(d.capacity) || isDegenerate(red, green, blue))
        return;
    const auto toFloats = [](const QVector<quint16>& levels, QVector<float>& out) {
        for (qsizetype i = 0; i < levels.size(); ++i)
            out[i] = float(levels[i]) / 65535.0f;
    };
    toFloats(red, d.red);
    toFloats(green, d.green);
    toFloats(blue, d.blue);
}

// Clamps to [0, 1] and rounds to 16 bits: 0.5 gives lround(32767.5) = 32768, 1.2 gives 65535, and
// -0.1 or NaN gives 0, since !(v > 0) holds for NaN.
QVector<quint16> toLevels(const QVector<float>& table)
{
    QVector<quint16> out(table.size());
    for (qsizetype i = 0; i < table.size(); ++i) {
        const float v = table[i];
        out[i] = !(v > 0.0f) ? 0 : v >= 1.0f ? 65535 : quint16(std::lround(double(v) * 65535.0));
    }
    return out;
}

} // namespace

bool addOutputs(detail::State& s)
{
    Server* x = server();
    if (!x)
        return false;
    const QList<Output> outputs = connectedOutputs(*x);
    if (outputs.isEmpty())
        return false;
    // Each Qt screen goes to at most one display; outputs left without one get hasScreen false.
    QList<QScreen*> unclaimed = QGuiApplication::screens();
    QSet<DisplayNumber> taken;
    QHash<xcb_randr_crtc_t, DisplayNumber> firstOnCrtc;
    for (const Output& o : outputs) {
        detail::Display d;
        const auto ids = parseEdid(o.edid);
        // Bytes 8 to 17 of an EDID: manufacturer, product, serial, week and year of manufacture.
        d.number = displayNumberFor(ids ? o.edid.mid(8, 10) : o.name.toUtf8(), taken);
        // Taken before the next output, so two monitors with identical EDID bytes get different
        // numbers.
        taken.insert(d.number);
        if (ids) {
            d.vendor = ids->vendor;
            d.model = ids->product;
            d.serial = ids->serial;
        }
        // The display's position in s.displays.
        d.unit = quint32(s.displays.size());
        d.builtin = isBuiltinConnector(o.name);
        const QString name = ids && !ids->name.isEmpty() ? ids->name : o.name;
        d.localizedName = name;
        d.productNames = QList<QPair<QString, QString>>{{QStringLiteral("en_US"), name}};
        d.service = s.nextService++;
        d.qscreen = takeQtScreen(o, unclaimed);
        d.hasScreen = d.qscreen != nullptr;
        // Outputs sharing a CRTC show one picture: the later ones mirror the first.
        d.mirrorOf = firstOnCrtc.value(o.crtc, 0);
        if (d.mirrorOf == 0)
            firstOnCrtc.insert(o.crtc, d.number);
        d.x11Output = o.id;
        readStartingTables(x->connection.get(), o.crtc, d);
        s.displays.append(d);
    }
    // outputs was not empty, so displays has an entry, and its first is the main output
    // connectedOutputs put first.
    s.mainNumber = s.displays.first().number;
    return true;
}

int writeTables(quint32 output, quint32 count, const float* red, const float* green, const float* blue)
{
    Server* x = server();
    // Fewer than 2 entries cannot be resampled.
    if (!x || output == 0 || count < 2)
        return Failure;
    xcb_connection_t* c = x->connection.get();
    // The output's CRTC now: unplugged or switched off, there is nothing to write to.
    const Reply<xcb_randr_get_output_info_reply_t> info(
        xcb_randr_get_output_info_reply(c, xcb_randr_get_output_info(c, output, XCB_CURRENT_TIME), nullptr));
    if (!info || info->status != XCB_RANDR_SET_CONFIG_SUCCESS
        || info->connection != XCB_RANDR_CONNECTION_CONNECTED || info->crtc == XCB_NONE)
        return Failure;
    // The CRTC may differ from the last call, so its gamma size is read each time.
    const Reply<xcb_randr_get_crtc_gamma_size_reply_t> size(
        xcb_randr_get_crtc_gamma_size_reply(c, xcb_randr_get_crtc_gamma_size(c, info->crtc), nullptr));
    if (!size || size->size < 2)
        return Failure;
    const auto r = toLevels(resample(red, count, size->size));
    const auto g = toLevels(resample(green, count, size->size));
    const auto b = toLevels(resample(blue, count, size->size));
    // xcb_request_check blocks until the server has handled the request, so a refused write
    // returns Failure here instead of arriving later as an error event.
    const Reply<xcb_generic_error_t> error(xcb_request_check(
        c, xcb_randr_set_crtc_gamma_checked(c, info->crtc, size->size, r.constData(), g.constData(), b.constData())));
    return error ? Failure : Success;
}

std::optional<EdidIds> parseEdid(const QByteArray& edid)
{
    static constexpr uchar kHeader[8] = {0x00, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x00};
    // The base block alone is 128 bytes; it must begin with the eight bytes in kHeader.
    if (edid.size() < 128)
        return std::nullopt;
    const auto* b = reinterpret_cast<const uchar*>(edid.constData());
    if (!std::equal(kHeader, kHeader + 8, b))
        return std::nullopt;
    // The bytes of the base block must sum to 0 modulo 256.
    uchar sum = 0;
    for (int i = 0; i < 128; ++i)
        sum = uchar(sum + b[i]);
    if (sum != 0)
        return std::nullopt;
    EdidIds ids;
    ids.vendor = quint32(b[8]) << 8 | b[9];
    // Product code and serial are little-endian: bytes 0x34, 0x12 at 10 and 11 give product
    // 0x1234.
    ids.product = quint32(b[10]) | quint32(b[11]) << 8;
    ids.serial = quint32(b[12]) | quint32(b[13]) << 8 | quint32(b[14]) << 16 | quint32(b[15]) << 24;
    // Four 18-byte descriptors; the monitor name is the one tagged 0xfc, up to 13 characters
    // ended by a line feed.
    for (int at = 54; at < 126; at += 18) {
        // Zero in the first two bytes marks a descriptor rather than a timing; byte 3 is its tag.
        // Only the first name descriptor is read.
        if (b[at] != 0 || b[at + 1] != 0 || b[at + 3] != 0xfc)
            continue;
        QString name;
        // Text starts at byte 5 of the descriptor; unprintable bytes are dropped, and trimmed()
        // removes padding spaces.
        for (int i = at + 5; i < at + 18 && b[i] != '\n'; ++i)
            if (b[i] >= 0x20 && b[i] < 0x7f)
                name.append(QLatin1Char(char(b[i])));
        ids.name = name.trimmed();
        break;
    }
    return ids;
}

DisplayNumber displayNumberFor(const QByteArray& key, const QSet<DisplayNumber>& taken)
{
    // FNV-1a over the key, then over a counter while the number is taken.
    const auto mix = [](quint32 h, uchar byte) { return (h ^ byte) * 16777619u; };
    quint32 base = 2166136261u;
    for (const char ch : key)
        base = mix(base, uchar(ch));
    // Attempt 0 uses the key's hash alone; later attempts mix in the attempt's four bytes, low
    // byte first.
    for (quint32 attempt = 0;; ++attempt) {
        quint32 h = base;
        for (int shift = 0; attempt != 0 && shift < 32; shift += 8)
            h = mix(h, uchar(attempt >> shift));
        // Clears the top bit and lifts 0 to 1: a hash of 0x80000000 becomes 1.
        const DisplayNumber n = std::max<quint32>(h & 0x7fffffffu, 1);
        if (!taken.contains(n))
            return n;
    }
}

// Linear interpolation that maps first entry to first and last to last. From count 3 to size 5, j
// = 1 gives at = 0.5, the midpoint of entries 0 and 1. With fewer than 2 entries on either side
// the result is all zeros.
QVector<float> resample(const float* table, quint32 count, quint32 size)
{
    QVector<float> out(qsizetype(size), 0.0f);
    if (count < 2 || size < 2)
        return out;
    if (count == size) {
        std::copy_n(table, count, out.begin());
        return out;
    }
    for (quint32 j = 0; j < size; ++j) {
        const double at = double(j) * double(count - 1) / double(size - 1);
        // At j = size - 1, at equals count - 1; clamping i to count - 2 with f = 1 keeps i + 1
        // within the table.
        const quint32 i = std::min(quint32(at), count - 2);
        const double f = at - double(i);
        out[qsizetype(j)] = float(double(table[i]) * (1.0 - f) + double(table[i + 1]) * f);
    }
    return out;
}

// Channels of unequal length count as degenerate too; flat compares each entry with the channel's
// first.
bool isDegenerate(const QVector<quint16>& red, const QVector<quint16>& green, const QVector<quint16>& blue)
{
    if (red.size() < 2 || green.size() != red.size() || blue.size() != red.size())
        return true;
    const auto flat = [](const QVector<quint16>& ch) {
        return std::all_of(ch.begin(), ch.end(), [&](quint16 v) { return v == ch.first(); });
    };
    return flat(red) || flat(green) || flat(blue);
}

} // namespace sysapi::displays::x11
