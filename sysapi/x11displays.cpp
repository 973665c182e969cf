#include "x11displays.h"

#include "displays_state.h"
#include "failurenotice.h"
#include "savedfile.h"
#include "x11connection.h"
#include "x11displays_seam.h"
#include "x11numbers.h"

#include <QGuiApplication>
#include <QHash>
#include <QRect>
#include <QScreen>
#include <QSocketNotifier>

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace sysapi::displays::x11 {

namespace {

using sysapi::x11::Reply;

// What a write needs of an output. The CRTC and its gamma size are asked once and kept until
// RandR reports a change or a write is refused.
struct OutputState {
    Identity id;
    xcb_randr_crtc_t crtc = XCB_NONE;   // XCB_NONE: ask again
    quint16 size = 0;
    Ramp originals;               // what it showed before our first change, at its gamma size
    bool recorded = false;        // originals are in the file
    // Where what we wrote may be, kept through changes until the output's own tables go back
    // there; named in the server record.
    TintedCrtcs tinted;
    // Its own matrix while greyscale is on, never the grey one; in the file whenever set.
    std::optional<QVector<quint32>> savedMatrix;
};

// A connection of our own to the server Qt shows its windows on: the display controller's thread
// writes through it, and it stays usable after the application object is gone. Opened on the
// first call and kept for the process; null unless Qt runs on xcb and the server has RandR 1.2.
struct Backend {
    sysapi::x11::ConnectionPtr connection;
    int defaultScreen = 0;
    bool currentResources = false;   // RandR 1.3: reads the configuration without probing outputs
    quint8 randrFirstEvent = 0;
    std::mutex mutex;                // guards everything below and the connection's replies
    std::unique_ptr<sysapi::x11::Atoms> atoms;
    QHash<xcb_randr_output_t, OutputState> outputs;
    QList<KeptEntry> others;         // the most recent first
    bool greyOn = false;             // this run turned greyscale on: outputs that come turn grey
    QString file;
    FailureNotice unsaved;           // originals that could not be kept, told once until they can
    // CRTCs and outputs the server record names that no output of ours holds now (left by a
    // crashed run, or refused when given back): given back once no monitor drives them.
    ServerRecord leftovers;
    std::optional<QByteArray> recordShown;   // the record on the server as we last read or wrote it
    FailureNotice unreadableRecord;
    QList<Identity> numbers;         // the outputs monitors had their numbers on, the most recent first
    QString numbersFile;
    bool numbersBehind = false;      // the file does not hold numbers yet: written again at the next change
    FailureNotice numbersUnsaved;
    FailureNotice numbersUnreadable;
    // What a test makes this backend see of the server beyond what it is (x11displays_seam.h).
    QHash<xcb_randr_output_t, xcb_randr_crtc_t> seenOn;
    QSet<xcb_randr_crtc_t> seenGone;
};

void selectRandrChanges(xcb_connection_t* c)
{
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it))
        xcb_randr_select_input(c, it.data->root,
                               XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE | XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE
                                   | XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE);
    xcb_flush(c);
}

Backend* backend()
{
    static const std::unique_ptr<Backend> b = []() -> std::unique_ptr<Backend> {
        auto x = std::make_unique<Backend>();
        x->connection = sysapi::x11::connect(&x->defaultScreen);
        xcb_connection_t* c = x->connection.get();
        if (!c)
            return nullptr;
        const auto* ext = xcb_get_extension_data(c, &xcb_randr_id);
        if (!ext || !ext->present)
            return nullptr;
        const Reply<xcb_randr_query_version_reply_t> v(
            xcb_randr_query_version_reply(c, xcb_randr_query_version(c, 1, 3), nullptr));
        if (!v || v->major_version < 1 || (v->major_version == 1 && v->minor_version < 2))
            return nullptr;
        x->currentResources = v->major_version > 1 || v->minor_version >= 3;
        x->randrFirstEvent = ext->first_event;
        x->atoms = std::make_unique<sysapi::x11::Atoms>(c);
        // A CRTC switched off or moved to another output makes the kept CRTCs stale.
        selectRandrChanges(c);
        return x;
    }();
    return b.get();
}

bool isRandrChange(quint8 firstEvent, const xcb_generic_event_t& e)
{
    const quint8 type = e.response_type & 0x7f;
    return type == firstEvent + XCB_RANDR_SCREEN_CHANGE_NOTIFY || type == firstEvent + XCB_RANDR_NOTIFY;
}

// Reads every event queued on the connection; a RandR change forgets the kept CRTCs and gamma
// sizes, so the next write finds them again. Mutex held.
void drainEvents(Backend& x)
{
    bool changed = false;
    while (const Reply<xcb_generic_event_t> e{xcb_poll_for_event(x.connection.get())})
        changed = isRandrChange(x.randrFirstEvent, *e) || changed;
    if (changed)
        for (OutputState& o : x.outputs)
            o.crtc = XCB_NONE;
}

// The CRTC an output drives, whatever its connection says: an output lit for the first time
// may read "disconnected" until the server probes it again, and shows a picture all the same.
xcb_randr_crtc_t drivenCrtc(const Backend& x, xcb_randr_output_t id, const xcb_randr_get_output_info_reply_t* info)
{
    const xcb_randr_crtc_t crtc = x.seenOn.value(
        id, info && info->status == XCB_RANDR_SET_CONFIG_SUCCESS ? info->crtc : xcb_randr_crtc_t(XCB_NONE));
    return x.seenGone.contains(crtc) ? xcb_randr_crtc_t(XCB_NONE) : crtc;
}

// The CRTC's gamma size; 0 when the server does not answer (no such CRTC).
quint16 gammaSize(const Backend& x, xcb_randr_crtc_t crtc)
{
    xcb_connection_t* c = x.connection.get();
    const Reply<xcb_randr_get_crtc_gamma_size_reply_t> size(
        xcb_randr_get_crtc_gamma_size_reply(c, xcb_randr_get_crtc_gamma_size(c, crtc), nullptr));
    return size && !x.seenGone.contains(crtc) ? size->size : 0;
}

struct Output {
    xcb_randr_output_t id = 0;
    xcb_randr_crtc_t crtc = 0;
    QString name;
    QRect geometry;
    QByteArray edid;
    int screen = 0;   // the X screen it belongs to
    bool primary = false;
};

QByteArray readEdid(xcb_connection_t* c, xcb_randr_output_t output, xcb_atom_t atom)
{
    if (atom == XCB_ATOM_NONE)
        return {};
    // 128 units of 32 bits: the base block and three extensions, more than identification needs.
    const Reply<xcb_randr_get_output_property_reply_t> r(xcb_randr_get_output_property_reply(
        c, xcb_randr_get_output_property(c, output, atom, XCB_ATOM_ANY, 0, 128, 0, 0), nullptr));
    if (!r || r->format != 8)
        return {};
    return QByteArray(reinterpret_cast<const char*>(xcb_randr_get_output_property_data(r.get())),
                      xcb_randr_get_output_property_data_length(r.get()));
}

// The outputs of one X screen that show a picture.
// The outputs and CRTCs of one X screen, and the time of that configuration; with RandR 1.3 as
// the server has them, without probing the outputs.
struct ScreenResources {
    QVector<xcb_randr_output_t> outputs;
    QVector<xcb_randr_crtc_t> crtcs;
    xcb_timestamp_t stamp = XCB_CURRENT_TIME;
};

std::optional<ScreenResources> screenResources(const Backend& x, xcb_window_t root)
{
    xcb_connection_t* c = x.connection.get();
    const auto fill = [&x](const auto* r, const auto* outputs, int outputCount, const auto* crtcs, int crtcCount) {
        ScreenResources out{QVector<xcb_randr_output_t>(outputs, outputs + outputCount),
                            QVector<xcb_randr_crtc_t>(crtcs, crtcs + crtcCount), r->config_timestamp};
        out.crtcs.removeIf([&x](xcb_randr_crtc_t crtc) { return x.seenGone.contains(crtc); });
        return out;
    };
    if (x.currentResources) {
        const Reply<xcb_randr_get_screen_resources_current_reply_t> r(xcb_randr_get_screen_resources_current_reply(
            c, xcb_randr_get_screen_resources_current(c, root), nullptr));
        if (!r)
            return std::nullopt;
        return fill(r.get(), xcb_randr_get_screen_resources_current_outputs(r.get()),
                    xcb_randr_get_screen_resources_current_outputs_length(r.get()),
                    xcb_randr_get_screen_resources_current_crtcs(r.get()),
                    xcb_randr_get_screen_resources_current_crtcs_length(r.get()));
    }
    const Reply<xcb_randr_get_screen_resources_reply_t> r(
        xcb_randr_get_screen_resources_reply(c, xcb_randr_get_screen_resources(c, root), nullptr));
    if (!r)
        return std::nullopt;
    return fill(r.get(), xcb_randr_get_screen_resources_outputs(r.get()),
                xcb_randr_get_screen_resources_outputs_length(r.get()), xcb_randr_get_screen_resources_crtcs(r.get()),
                xcb_randr_get_screen_resources_crtcs_length(r.get()));
}

void addScreenOutputs(const Backend& x, int index, xcb_window_t root, xcb_atom_t edidAtom, QList<Output>& out)
{
    xcb_connection_t* c = x.connection.get();
    const auto resources = screenResources(x, root);
    if (!resources)
        return;
    const xcb_timestamp_t stamp = resources->stamp;
    xcb_randr_output_t primary = XCB_NONE;
    if (x.currentResources) {
        const Reply<xcb_randr_get_output_primary_reply_t> p(
            xcb_randr_get_output_primary_reply(c, xcb_randr_get_output_primary(c, root), nullptr));
        if (p)
            primary = p->output;
    }
    for (const auto id : resources->outputs) {
        const Reply<xcb_randr_get_output_info_reply_t> info(
            xcb_randr_get_output_info_reply(c, xcb_randr_get_output_info(c, id, stamp), nullptr));
        const xcb_randr_crtc_t driven = drivenCrtc(x, id, info.get());
        if (driven == XCB_NONE)
            continue;
        const Reply<xcb_randr_get_crtc_info_reply_t> crtc(
            xcb_randr_get_crtc_info_reply(c, xcb_randr_get_crtc_info(c, driven, stamp), nullptr));
        if (!crtc || crtc->status != XCB_RANDR_SET_CONFIG_SUCCESS || crtc->mode == XCB_NONE)
            continue;
        Output o;
        o.id = id;
        o.crtc = driven;
        o.name = QString::fromUtf8(reinterpret_cast<const char*>(xcb_randr_get_output_info_name(info.get())),
                                   xcb_randr_get_output_info_name_length(info.get()));
        o.geometry = QRect(crtc->x, crtc->y, crtc->width, crtc->height);
        o.edid = readEdid(c, id, edidAtom);
        o.screen = index;
        o.primary = id == primary;
        out.append(o);
    }
}

QList<Output> connectedOutputs(Backend& x)
{
    xcb_connection_t* c = x.connection.get();
    const xcb_atom_t edidAtom = x.atoms->get("EDID", true);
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
    qsizetype byName = -1;
    for (qsizetype i = 0; i < unclaimed.size(); ++i) {
        QScreen* qs = unclaimed[i];
        if (qs->name() != o.name)
            continue;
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

bool isBuiltinConnector(const QString& name)
{
    for (const char* prefix : {"eDP", "LVDS", "DSI"})
        if (name.startsWith(QLatin1String(prefix), Qt::CaseInsensitive))
            return true;
    return false;
}

Ramp identityLevels(int size)
{
    QVector<quint16> ch(size);
    for (int i = 0; i < size; ++i)
        ch[i] = quint16(std::lround(65535.0 * double(i) / double(size - 1)));
    return {ch, ch, ch};
}

// What the CRTC shows now; empty when it cannot be read.
Ramp readRamp(xcb_connection_t* c, xcb_randr_crtc_t crtc)
{
    const Reply<xcb_randr_get_crtc_gamma_reply_t> g(
        xcb_randr_get_crtc_gamma_reply(c, xcb_randr_get_crtc_gamma(c, crtc), nullptr));
    if (!g)
        return {};
    const auto channel = [](const quint16* p, int n) { return QVector<quint16>(p, p + n); };
    return {channel(xcb_randr_get_crtc_gamma_red(g.get()), xcb_randr_get_crtc_gamma_red_length(g.get())),
            channel(xcb_randr_get_crtc_gamma_green(g.get()), xcb_randr_get_crtc_gamma_green_length(g.get())),
            channel(xcb_randr_get_crtc_gamma_blue(g.get()), xcb_randr_get_crtc_gamma_blue_length(g.get()))};
}

QVector<quint16> toLevels(const QVector<float>& table)
{
    QVector<quint16> out(table.size());
    for (qsizetype i = 0; i < table.size(); ++i) {
        const float v = table[i];
        out[i] = !(v > 0.0f) ? 0 : v >= 1.0f ? 65535 : quint16(std::lround(double(v) * 65535.0));
    }
    return out;
}

void toFloats(const Ramp& r, detail::Display& d)
{
    const auto convert = [](const QVector<quint16>& levels, QVector<float>& out) {
        out.resize(levels.size());
        for (qsizetype i = 0; i < levels.size(); ++i)
            out[i] = float(levels[i]) / 65535.0f;
    };
    convert(r.red, d.red);
    convert(r.green, d.green);
    convert(r.blue, d.blue);
}

// ---- What is kept to put back --------------------------------------------------------------------

// What the server record is to name now: every CRTC an output's tint may be on, with that
// output's own tables, every output whose own matrix is kept, and the leftovers. Mutex held.
ServerRecord currentRecord(const Backend& x)
{
    ServerRecord r = x.leftovers;
    for (auto it = x.outputs.cbegin(); it != x.outputs.cend(); ++it) {
        if (it->recorded)
            for (const quint32 crtc : it->tinted.crtcs())
                r.crtcs.insert(crtc, it->originals);
        if (it->savedMatrix)
            r.matrices.insert(it.key(), *it->savedMatrix);
    }
    return r;
}

// Brings the record on the server up to date (x11originals.h); nothing to send when it is.
// Mutex held.
bool writeRecord(Backend& x, QString* why = nullptr)
{
    const ServerRecord record = currentRecord(x);
    const QByteArray bytes = record.isEmpty() ? QByteArray() : encodeServerRecord(record);
    if (x.recordShown == bytes)
        return true;
    xcb_connection_t* c = x.connection.get();
    const xcb_window_t root = sysapi::x11::rootWindow(c, x.defaultScreen);
    const xcb_atom_t atom = x.atoms->get(serverRecordName().constData());
    const int error = bytes.isEmpty()
        ? sysapi::x11::check(c, xcb_delete_property_checked(c, root, atom))
        : sysapi::x11::check(c, xcb_change_property_checked(c, XCB_PROP_MODE_REPLACE, root, atom, XCB_ATOM_STRING, 8,
                                                            quint32(bytes.size()), bytes.constData()));
    if (error != 0) {
        x.recordShown.reset();
        if (why)
            *why = QStringLiteral("the X server refused the record of the CRTCs changed (error %1)").arg(error);
        return false;
    }
    x.recordShown = bytes;
    return true;
}

// Writes every kept entry: in the file (x11originals.h) the outputs' own, then those of outputs
// that show no picture now, the most recent first; on the server the record. Mutex held.
bool writeSaved(Backend& x, QString* why = nullptr)
{
    QList<KeptEntry> own;
    for (const OutputState& o : std::as_const(x.outputs))
        if (o.recorded || o.savedMatrix)
            own.append({o.id, o.recorded ? o.originals : Ramp{}, o.savedMatrix.value_or(QVector<quint32>())});
    return writeOriginals(x.file, own, x.others, why) && writeRecord(x, why);
}

// Whether a screen of the server has the CRTC. Mutex held.
bool serverHasCrtc(const Backend& x, xcb_randr_crtc_t crtc)
{
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(x.connection.get())); it.rem; xcb_screen_next(&it))
        if (const auto r = screenResources(x, it.data->root); r && r->crtcs.contains(crtc))
            return true;
    return false;
}

// The record a run left on the server, as leftovers: what it changed and no monitor of ours has
// taken back yet. One that cannot be read is not ours to go by: told once, and nothing is put
// back from it. An entry for a CRTC or output the server no longer has (gone with a dock) names
// nothing left to undo, and the settling of the leftovers drops it. Mutex held.
void readRecord(Backend& x)
{
    xcb_connection_t* c = x.connection.get();
    x.leftovers = {};
    const xcb_window_t root = sysapi::x11::rootWindow(c, x.defaultScreen);
    const xcb_atom_t atom = x.atoms->get(serverRecordName().constData());
    const Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, quint32(kMaxOriginalsFileBytes / 4)),
        nullptr));
    if (!r) {
        x.recordShown.reset();
        return;
    }
    const QByteArray bytes(static_cast<const char*>(xcb_get_property_value(r.get())),
                           xcb_get_property_value_length(r.get()));
    x.recordShown = bytes;
    if (r->type == XCB_ATOM_NONE)
        return;
    QString why = QStringLiteral("it is not a record of ours");
    const auto record = r->type == XCB_ATOM_STRING && r->format == 8 && r->bytes_after == 0
        ? decodeServerRecord(bytes, &why)
        : std::nullopt;
    if (!record) {
        x.unreadableRecord.tell(QStringLiteral("The record of the displays changed on this X server could not be "
                                               "read: %1; the displays it names are left as they are")
                                    .arg(why));
        return;
    }
    x.unreadableRecord.clear();
    x.leftovers = *record;
}

// ---- Writes -------------------------------------------------------------------------------------

// Once until the originals can be kept again. Mutex held.
void warnUnsaved(Backend& x, const QString& why)
{
    x.unsaved.tell(QStringLiteral("The displays' own colours could not be saved to %1: %2; the displays are left "
                                  "as they are until they can be")
                       .arg(x.file, why));
}

// ---- Colour transform matrix --------------------------------------------------------------------

struct ShownMatrix {
    xcb_atom_t property = XCB_ATOM_NONE;   // "CTM"
    xcb_atom_t type = XCB_ATOM_NONE;
    QVector<quint32> values;
};

// The output's "CTM" property; nullopt when it has none of 18 numbers of 32 bits.
std::optional<ShownMatrix> readMatrix(xcb_connection_t* c, xcb_randr_output_t output, xcb_atom_t ctm)
{
    const Reply<xcb_randr_get_output_property_reply_t> r(xcb_randr_get_output_property_reply(
        c, xcb_randr_get_output_property(c, output, ctm, XCB_ATOM_ANY, 0, kMatrixValues, 0, 0), nullptr));
    if (!r || r->format != 32 || r->bytes_after != 0
        || xcb_randr_get_output_property_data_length(r.get()) != kMatrixValues * 4)
        return std::nullopt;
    const auto* data = reinterpret_cast<const quint32*>(xcb_randr_get_output_property_data(r.get()));
    return ShownMatrix{ctm, r->type, QVector<quint32>(data, data + kMatrixValues)};
}

// The same through the backend's atoms; nullopt also where the server has no "CTM". Mutex held.
std::optional<ShownMatrix> readMatrix(Backend& x, xcb_randr_output_t output)
{
    const xcb_atom_t ctm = x.atoms->get("CTM", true);
    return ctm != XCB_ATOM_NONE ? readMatrix(x.connection.get(), output, ctm) : std::nullopt;
}

// Changes the property read as from to values. True once the output shows them: a refused
// change, or one the server keeps pending and does not show, is a failure.
bool changeMatrix(xcb_connection_t* c, xcb_randr_output_t output, const ShownMatrix& from,
                  const QVector<quint32>& values)
{
    if (sysapi::x11::check(c, xcb_randr_change_output_property_checked(c, output, from.property, from.type, 32,
                                                                       XCB_PROP_MODE_REPLACE, quint32(values.size()),
                                                                       values.constData()))
        != 0)
        return false;
    const auto shown = readMatrix(c, output, from.property);
    return shown && shown->values == values;
}

// Keeps the output's own matrix in the file before the first grey, so a crash is undone next
// time; grey already (left by a crash before it was kept), the matrix to come back to is the
// plain one. False when it could not be kept: it must not turn grey then. Mutex held.
bool keepOwnMatrix(Backend& x, OutputState& o, const ShownMatrix& shown)
{
    o.savedMatrix = shown.values == encodeMatrix(grayscaleMatrix()) ? encodeMatrix({1, 0, 0, 0, 1, 0, 0, 0, 1})
                                                                      : shown.values;
    if (QString why; !writeSaved(x, &why)) {
        o.savedMatrix.reset();
        warnUnsaved(x, why);
        return false;
    }
    x.unsaved.clear();
    return true;
}

// Whether an output shows the grey of ours with its own matrix kept. Mutex held.
bool anyMatrixKept(const Backend& x)
{
    return std::any_of(x.outputs.cbegin(), x.outputs.cend(),
                       [](const OutputState& o) { return o.savedMatrix.has_value(); });
}

// Turns one output grey, its own matrix kept first; nothing for one without the property. One
// that refuses keeps its matrix for turning greyscale off. Mutex held.
void turnGrey(Backend& x, xcb_randr_output_t id, OutputState& o)
{
    const auto shown = readMatrix(x, id);
    if (!shown || (!o.savedMatrix && !keepOwnMatrix(x, o, *shown)))
        return;
    const QVector<quint32> grey = encodeMatrix(grayscaleMatrix());
    if (shown->values != grey)
        changeMatrix(x.connection.get(), id, *shown, grey);
}

// A matrix kept in the file counts while the output still shows the grey of ours. At start it
// was kept by a run that never turned greyscale off (a crash) and is put back at once: this run
// decides about grey afresh. Later (an output plugged in again while this run's grey is on) it
// stays kept for turning greyscale off. One that cannot be put back stays kept for the next try;
// when the grey is gone already (a new X server) there is nothing to undo. Mutex held.
void takeSavedMatrix(Backend& x, xcb_randr_output_t id, OutputState& o, const QVector<quint32>& saved, bool atStart)
{
    const auto shown = readMatrix(x, id);
    if (shown && shown->values == encodeMatrix(grayscaleMatrix())
        && !(atStart && changeMatrix(x.connection.get(), id, *shown, saved)))
        o.savedMatrix = saved;
}

// Gives an output new to this run what the file keeps of it: the tables and the matrix of the
// first entry of it that holds them. Every entry of it leaves the list, so a file with two for
// one output keeps one. True when the file's entries changed: a matrix taken, or an entry
// dropped. Mutex held.
bool takeSaved(Backend& x, xcb_randr_output_t id, OutputState& o, bool atStart)
{
    std::optional<Ramp> ramp;
    std::optional<QVector<quint32>> matrix;
    int taken = 0;
    for (auto it = x.others.begin(); it != x.others.end();) {
        if (!isEntryOf(it->id, o.id)) {
            ++it;
            continue;
        }
        if (!ramp && !it->ramp.red.isEmpty())
            ramp = it->ramp;
        if (!matrix && !it->matrix.isEmpty())
            matrix = it->matrix;
        it = x.others.erase(it);
        ++taken;
    }
    if (ramp) {
        o.originals = *ramp;
        o.recorded = true;
    }
    if (matrix)
        takeSavedMatrix(x, id, o, *matrix, atStart);
    return taken > 1 || matrix;
}

// ---- Outputs -----------------------------------------------------------------------------------

Ramp stretched(const Ramp& r, quint32 size)
{
    return {resampleLevels(r.red, size), resampleLevels(r.green, size), resampleLevels(r.blue, size)};
}

// Puts a monitor's own tables back on a CRTC it no longer shows: the server keeps a table set on
// a CRTC through a change, also while it is off, and gives it to whatever is lit there next.
// True when nothing of ours is left there: the CRTC shows them, or the server no longer has it
// (gone with its dock). Mutex held.
bool giveBackTables(Backend& x, xcb_randr_crtc_t crtc, const Ramp& own)
{
    xcb_connection_t* c = x.connection.get();
    const quint16 size = gammaSize(x, crtc);
    if (size >= 2) {
        const Ramp levels = own.red.size() == size ? own : stretched(own, size);
        if (sysapi::x11::check(c, xcb_randr_set_crtc_gamma_checked(c, crtc, size, levels.red.constData(),
                                                                 levels.green.constData(), levels.blue.constData()))
            == 0)
            return true;
    }
    return !serverHasCrtc(x, crtc);
}

// Puts an output's own matrix back when the grey of ours is on it: the output keeps its
// properties while nothing is plugged in. True when nothing of ours is left there. Mutex held.
bool giveBackMatrix(Backend& x, xcb_randr_output_t id, const QVector<quint32>& own)
{
    const auto shown = readMatrix(x, id);
    return !shown || shown->values != encodeMatrix(grayscaleMatrix())
        || changeMatrix(x.connection.get(), id, *shown, own);
}

// Gives the output originals at its CRTC's gamma size. Ours may be on the screen while they are
// recorded, so then the kept ones are stretched to the new size; otherwise the screen shows its
// own tables and they are read. Mutex held, CRTC located.
void fitOriginals(Backend& x, OutputState& o)
{
    if (o.originals.red.size() == o.size)
        return;
    if (o.recorded) {
        o.originals = stretched(o.originals, o.size);
        writeSaved(x);
        return;
    }
    const Ramp shown = readRamp(x.connection.get(), o.crtc);
    o.originals = shown.red.size() == o.size && !isDegenerate(shown.red, shown.green, shown.blue) ? shown : identityLevels(o.size);
}

// Finds the output's CRTC and gamma size again; a new gamma size re-reads the originals. Mutex held.
bool locate(Backend& x, xcb_randr_output_t id, OutputState& o)
{
    xcb_connection_t* c = x.connection.get();
    o.crtc = XCB_NONE;
    // Unplugged or switched off, there is nothing to write to.
    const Reply<xcb_randr_get_output_info_reply_t> info(
        xcb_randr_get_output_info_reply(c, xcb_randr_get_output_info(c, id, XCB_CURRENT_TIME), nullptr));
    const xcb_randr_crtc_t driven = drivenCrtc(x, id, info.get());
    if (driven == XCB_NONE)
        return false;
    const quint16 size = gammaSize(x, driven);
    if (size < 2)
        return false;
    o.crtc = driven;
    o.size = size;
    fitOriginals(x, o);
    return true;
}

// Who the outputs are, in their order. An output known already keeps its number while its
// monitor stays; a new one is numbered by its monitor's EDID (by its name without one), so
// numbers survive restarts, and of two monitors of one model each takes back the number it had on
// its output (x11numbers.h). Mutex held.
QList<Identity> identify(Backend& x, const QList<Output>& outputs)
{
    QList<Identity> ids;
    for (const Output& o : outputs) {
        Identity id;
        // Bytes 8 to 17 of an EDID: manufacturer, product, serial, week and year of manufacture.
        if (parseEdid(o.edid))
            id.edidId = o.edid.mid(8, 10);
        id.output = o.name;
        id.screen = o.screen;
        const auto known = x.outputs.constFind(o.id);
        if (known != x.outputs.cend() && known->id.edidId == id.edidId)
            id.number = known->id.number;
        ids.append(id);
    }
    if (numberOutputs(ids, x.numbers) || x.numbersBehind) {
        QString why;
        x.numbersBehind = !writeNumbers(x.numbersFile, x.numbers, &why);
        if (x.numbersBehind)
            x.numbersUnsaved.tell(QStringLiteral("The numbers of monitors could not be saved to %1: %2; after a "
                                                 "restart two monitors of one model may take each other's settings")
                                      .arg(x.numbersFile, why));
        else
            x.numbersUnsaved.clear();
    }
    return ids;
}

// Hands a CRTC that another output left to the output that stays and drives it now: what is
// there is that output's to put back. The CRTC is named with that output's own tables at once,
// kept like those of a tinted one, so a crash before the write that tints it again never leaves
// the tint of the one that left for the next start to take as this monitor's own. True when its
// own tables are kept from here on. Mutex held.
bool handOver(OutputState& now, xcb_randr_crtc_t crtc)
{
    if (!now.recorded && now.originals.red.isEmpty())
        return false;   // never located: nothing of its own to name the CRTC with
    now.tinted.tint(crtc);
    return !std::exchange(now.recorded, true);
}

// Gives the CRTCs an output left their own tables back (the monitor's, here own), except one that
// an output that stays drives now, which is handed over to it. (A new one reads its own from its
// CRTC once the tables went back.) True when each went back; one that did not stays in the server
// record for a later try. Sets kept when a hand-over keeps an output's own tables from here on.
// Mutex held.
bool giveBackLeft(Backend& x, const QList<xcb_randr_crtc_t>& left, const Ramp& own,
                  QHash<xcb_randr_output_t, OutputState>& next, const QHash<xcb_randr_crtc_t, xcb_randr_output_t>& staying,
                  bool& kept)
{
    bool all = true;
    for (const xcb_randr_crtc_t crtc : left) {
        if (const auto driver = staying.constFind(crtc); driver != staying.cend()) {
            kept = handOver(next[driver.value()], crtc) || kept;
            all = false;
        } else if (!giveBackTables(x, crtc, own)) {
            x.leftovers.crtcs.insert(crtc, own);
            all = false;
        }
    }
    return all;
}

// The leftovers of the server record brought up to the outputs: a CRTC that a connected output
// drives now is that output's (it took the table there as its own if nothing else was kept of
// it), any other gets its table back; an output's matrix goes back the same way. Mutex held.
void settleLeftovers(Backend& x, const QList<Output>& connected, bool atStart)
{
    QSet<xcb_randr_crtc_t> driven;
    for (const Output& o : connected)
        driven.insert(o.crtc);
    x.leftovers.crtcs.removeIf([&](const auto& it) {
        return driven.contains(it.key()) || giveBackTables(x, it.key(), it.value());
    });
    x.leftovers.matrices.removeIf([&](const auto& it) {
        const auto o = x.outputs.find(it.key());
        if (o == x.outputs.end())
            return giveBackMatrix(x, it.key(), it.value());
        if (!o->savedMatrix)
            takeSavedMatrix(x, it.key(), o.value(), it.value(), atStart);
        return true;
    });
}

// Brings the kept outputs up to the connected ones, in the order of connected. An output seen
// before keeps its originals; a new one takes those kept on disk, else those the server record
// keeps for its CRTC, else what its CRTC shows. A monitor that went, or moved to another CRTC,
// gives every CRTC it left its own tables back unless an output drives it now, so no monitor lit
// there later, with or without us, shows our tint or takes it for its own; one that went gives
// its output its own matrix back too. What could not be given back is kept aside for when it is
// plugged in again, and in the server record. Mutex held.
void followOutputs(Backend& x, const QList<Output>& connected, const QList<Identity>& ids, bool atStart)
{
    QHash<xcb_randr_output_t, OutputState> next;
    QList<xcb_randr_output_t> arrived;
    QHash<xcb_randr_crtc_t, xcb_randr_output_t> staying;   // CRTCs driven now by an output that stays
    bool entriesChanged = false;
    for (qsizetype i = 0; i < connected.size(); ++i) {
        const xcb_randr_output_t id = connected[i].id;
        const xcb_randr_crtc_t crtc = connected[i].crtc;
        OutputState state;
        // The same monitor still on it: identify() kept its number.
        const auto seen = x.outputs.constFind(id);
        if (seen != x.outputs.cend() && seen->id.number == ids[i].number) {
            state = seen.value();
            x.outputs.remove(id);
            if (!staying.contains(crtc))
                staying.insert(crtc, id);
        } else {
            state.id = ids[i];
            entriesChanged = takeSaved(x, id, state, atStart) || entriesChanged;
            // Nothing kept of this monitor: the table its CRTC had before a run of ours tinted it
            // is its own.
            if (const auto before = x.leftovers.crtcs.constFind(crtc); !state.recorded && before != x.leftovers.crtcs.cend()) {
                state.originals = before.value();
                state.recorded = true;
                entriesChanged = true;
            }
            // Kept, it may show a tint of ours.
            if (state.recorded)
                state.tinted.tint(crtc);
            arrived.append(id);
        }
        next.insert(id, state);
    }
    for (qsizetype i = 0; i < connected.size(); ++i) {
        OutputState& moved = next[connected[i].id];
        const QList<xcb_randr_crtc_t> left = moved.tinted.follow(connected[i].crtc);
        if (moved.recorded)
            giveBackLeft(x, left, moved.originals, next, staying, entriesChanged);
    }
    for (auto it = x.outputs.begin(); it != x.outputs.end(); ++it) {
        OutputState& gone = it.value();
        const QList<xcb_randr_crtc_t> left = gone.tinted.follow(XCB_NONE);
        const bool tablesKept = gone.recorded
            && (left.isEmpty() || !giveBackLeft(x, left, gone.originals, next, staying, entriesChanged));
        const bool matrixKept = gone.savedMatrix && !giveBackMatrix(x, it.key(), *gone.savedMatrix);
        if (tablesKept || matrixKept)
            x.others.prepend({gone.id, tablesKept ? gone.originals : Ramp{},
                              matrixKept ? *gone.savedMatrix : QVector<quint32>()});
        if (matrixKept)
            x.leftovers.matrices.insert(it.key(), *gone.savedMatrix);
        entriesChanged = entriesChanged || (gone.recorded && !tablesKept) || (gone.savedMatrix && !matrixKept);
    }
    x.outputs = next;
    // Located once every entry is in place, and after the tables went back to the CRTCs left:
    // a new output reads its own from its CRTC, and originals stretched to a new gamma size are
    // saved with all the others.
    for (auto it = x.outputs.begin(); it != x.outputs.end(); ++it)
        locate(x, it.key(), it.value());
    settleLeftovers(x, connected, atStart);
    // Greyscale covers every output: one that comes while it is on turns grey too.
    if (x.greyOn)
        for (const xcb_randr_output_t id : std::as_const(arrived))
            turnGrey(x, id, x.outputs[id]);
    // A matrix put back, tables given back or a second entry of an output leave the file; a
    // failed write only keeps an entry that the next start finds undone already, or drops again.
    // The server record follows every change, also one the file could not take.
    if (!entriesChanged || !writeSaved(x))
        writeRecord(x);
}

QList<detail::Display> readDisplays(Backend& x, bool atStart)
{
    const QList<Output> outputs = connectedOutputs(x);
    followOutputs(x, outputs, identify(x, outputs), atStart);

    QList<detail::Display> out;
    QList<QScreen*> unclaimed = QGuiApplication::screens();
    QHash<xcb_randr_crtc_t, DisplayNumber> firstOnCrtc;
    for (qsizetype i = 0; i < outputs.size(); ++i) {
        const Output& o = outputs[i];
        const OutputState& state = x.outputs[o.id];
        detail::Display d;
        d.number = state.id.number;
        const auto ids = parseEdid(o.edid);
        if (ids) {
            d.vendor = ids->vendor;
            d.model = ids->product;
            d.serial = ids->serial;
        }
        d.builtin = isBuiltinConnector(o.name);
        const QString name = ids && !ids->name.isEmpty() ? ids->name : o.name;
        d.localizedName = name;
        d.productNames = QList<QPair<QString, QString>>{{QStringLiteral("en_US"), name}};
        d.qscreen = takeQtScreen(o, unclaimed);
        d.hasScreen = d.qscreen != nullptr;
        // Outputs sharing a CRTC show one picture: the later ones mirror the first.
        d.mirrorOf = firstOnCrtc.value(o.crtc, 0);
        if (d.mirrorOf == 0)
            firstOnCrtc.insert(o.crtc, d.number);
        d.x11Output = o.id;
        d.x11Crtc = o.crtc;
        d.capacity = state.crtc != XCB_NONE ? state.size : 0;
        detail::fillIdentity(d);
        // The tables a display starts with are those to restore, so the gamma backend takes
        // them, never a tint of ours still on a monitor plugged in again.
        if (d.capacity != 0)
            toFloats(state.originals, d);
        out.append(d);
    }
    return out;
}

// Wakes the GUI thread when RandR reports a change. A connection of its own: the displays'
// connection is drained by the transition thread's writes too, which would leave the wake-up
// unseen.
class OutputWatch : public QObject
{
public:
    OutputWatch(sysapi::x11::ConnectionPtr connection, quint8 firstEvent, std::function<void()> changed,
                QObject* parent)
        : QObject(parent)
        , m_connection(std::move(connection))
        , m_firstEvent(firstEvent)
        , m_changed(std::move(changed))
        , m_notifier(xcb_get_file_descriptor(m_connection.get()), QSocketNotifier::Read, this)
    {
        connect(&m_notifier, &QSocketNotifier::activated, this, &OutputWatch::drain);
    }

private:
    void drain()
    {
        bool changed = false;
        while (const Reply<xcb_generic_event_t> e{xcb_poll_for_event(m_connection.get())})
            changed = isRandrChange(m_firstEvent, *e) || changed;
        if (changed)
            m_changed();
    }

    sysapi::x11::ConnectionPtr m_connection;
    quint8 m_firstEvent;
    std::function<void()> m_changed;
    QSocketNotifier m_notifier;
};

} // namespace

bool addOutputs(detail::State& s)
{
    Backend* x = backend();
    if (!x)
        return false;
    std::lock_guard<std::mutex> lock(x->mutex);
    drainEvents(*x);
    x->outputs.clear();
    x->file = originalsPath();
    files::removeLeftovers(x->file, files::Links::Replace);
    x->others = readOriginals(x->file);
    x->numbersFile = numbersPath();
    files::removeLeftovers(x->numbersFile, kNumbersLinks);
    x->numbersBehind = loadNumbers(x->numbersFile, x->numbers, x->numbersUnreadable);
    readRecord(*x);
    x->greyOn = false;
    const QList<detail::Display> found = readDisplays(*x, true);
    // Grey a crashed run left and that could not be put back counts as on (grayscale.h).
    x->greyOn = anyMatrixKept(*x);
    if (found.isEmpty())
        return false;
    for (detail::Display d : found) {
        d.unit = quint32(s.displays.size());
        d.service = s.nextService++;
        s.displays.append(d);
    }
    s.mainNumber = s.displays.first().number;
    return true;
}

std::optional<QList<detail::Display>> rereadOutputs()
{
    Backend* x = backend();
    if (!x)
        return std::nullopt;
    std::lock_guard<std::mutex> lock(x->mutex);
    drainEvents(*x);
    return readDisplays(*x, false);
}

void watchOutputs(QObject* context, std::function<void()> changed)
{
    const Backend* x = backend();
    if (!x)
        return;
    sysapi::x11::ConnectionPtr connection = sysapi::x11::connect();
    if (!connection)
        return;
    selectRandrChanges(connection.get());
    new OutputWatch(std::move(connection), x->randrFirstEvent, std::move(changed), context);
}

int writeTables(quint32 output, quint32 count, const float* red, const float* green, const float* blue)
{
    Backend* x = backend();
    if (!x || output == 0 || count < 2)
        return Failure;
    std::lock_guard<std::mutex> lock(x->mutex);
    const auto it = x->outputs.find(output);
    if (it == x->outputs.end())
        return Failure;
    OutputState& o = it.value();
    drainEvents(*x);
    xcb_connection_t* c = x->connection.get();
    // With the CRTC kept, one request; refused, the CRTC is asked for again once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (o.crtc == XCB_NONE && !locate(*x, output, o))
            return Failure;
        const Ramp levels{toLevels(resample(red, count, o.size)), toLevels(resample(green, count, o.size)),
                          toLevels(resample(blue, count, o.size))};
        const bool original = levels == o.originals;
        // Kept on disk, and the CRTC named on the server, before the screen changes, so a crash
        // from here on is undone next time. Where they cannot be kept (a full disk) the screen
        // is left as it is: a tint nobody could undo after a crash is worse than none. The next
        // write tries again.
        if (!original && o.originals.red.size() == o.size && !(o.recorded && o.tinted.holds(o.crtc))) {
            const bool wasRecorded = o.recorded;
            o.recorded = true;
            o.tinted.tint(o.crtc);
            if (QString why; !(wasRecorded ? writeRecord(*x, &why) : writeSaved(*x, &why))) {
                o.recorded = wasRecorded;
                o.tinted.untint(o.crtc);
                warnUnsaved(*x, why);
                return Failure;
            }
            x->unsaved.clear();
        }
        if (sysapi::x11::check(c, xcb_randr_set_crtc_gamma_checked(c, o.crtc, o.size, levels.red.constData(),
                                                                   levels.green.constData(), levels.blue.constData()))
            != 0) {
            o.crtc = XCB_NONE;
            continue;
        }
        if (original && o.recorded) {
            // A CRTC it left that the outputs were not followed to yet still needs them.
            o.tinted.untint(o.crtc);
            o.recorded = !o.tinted.isEmpty();
            if (o.recorded)
                writeRecord(*x);
            else
                writeSaved(*x);
        }
        return Success;
    }
    return Failure;
}

// ---- Greyscale ----------------------------------------------------------------------------------

GreyscaleResult setGrayscale(bool on)
{
    Backend* x = backend();
    if (!x)
        return GreyscaleResult::NoColourMatrix;
    std::lock_guard<std::mutex> lock(x->mutex);
    const xcb_atom_t ctm = x->atoms->get("CTM", true);
    if (ctm == XCB_ATOM_NONE) {
        x->greyOn = on;
        return GreyscaleResult::NoColourMatrix;
    }
    xcb_connection_t* c = x->connection.get();
    const QVector<quint32> grey = encodeMatrix(grayscaleMatrix());
    bool any = false;
    bool failed = false;
    bool forgotten = false;
    // Kept by this call, and turned grey by it with the matrix shown before: undone if another
    // output refuses.
    QList<xcb_randr_output_t> kept;
    QList<QPair<xcb_randr_output_t, ShownMatrix>> turned;
    for (auto it = x->outputs.begin(); it != x->outputs.end() && !(on && failed); ++it) {
        OutputState& o = it.value();
        const auto shown = readMatrix(c, it.key(), ctm);
        if (!shown)
            continue;
        any = true;
        if (!on) {
            if (!o.savedMatrix)
                continue;   // not ours to change
            if (shown->values != *o.savedMatrix && !changeMatrix(c, it.key(), *shown, *o.savedMatrix)) {
                failed = true;   // still kept: the next call tries again
                continue;
            }
            o.savedMatrix.reset();
            forgotten = true;
            continue;
        }
        if (!o.savedMatrix) {
            if (!keepOwnMatrix(*x, o, *shown)) {
                failed = true;
                continue;
            }
            kept.append(it.key());
        }
        if (shown->values == grey)
            continue;
        if (!changeMatrix(c, it.key(), *shown, grey)) {
            failed = true;
            continue;
        }
        turned.append({it.key(), *shown});
    }
    if (on && failed) {
        // All or nothing: the outputs this call turned grey go back, and what it kept is dropped.
        // One that cannot go back stays grey with its matrix kept.
        for (const auto& [id, before] : turned)
            if (!changeMatrix(c, id, before, before.values))
                kept.removeAll(id);
        for (const xcb_randr_output_t id : kept)
            x->outputs[id].savedMatrix.reset();
        forgotten = !kept.isEmpty();
    }
    // Forgetting a kept matrix may fail to reach the disk; a start then finds the output not
    // grey and drops it.
    if (forgotten)
        writeSaved(*x);
    if (!failed)
        x->greyOn = on;
    if (!any)
        return GreyscaleResult::NoColourMatrix;
    return failed ? GreyscaleResult::Failed : GreyscaleResult::Done;
}

bool greyscaleKept()
{
    Backend* x = backend();
    if (!x)
        return false;
    std::lock_guard<std::mutex> lock(x->mutex);
    return anyMatrixKept(*x);
}

bool takeOver()
{
    Backend* x = backend();
    if (!x)
        return true;
    std::lock_guard<std::mutex> lock(x->mutex);
    drainEvents(*x);
    // The copy that quit took its record with it: this one's goes on the server afresh.
    x->recordShown.reset();
    // On disk before anything turns grey again, as before the first grey. Not there, the tables
    // count as unkept: the next write tries to keep them first and is refused until it can.
    if (QString why; !writeSaved(*x, &why)) {
        for (OutputState& o : x->outputs) {
            o.recorded = false;
            o.tinted = {};
        }
        warnUnsaved(*x, why);
        return false;
    }
    x->unsaved.clear();
    for (auto it = x->outputs.begin(); it != x->outputs.end(); ++it)
        if (it->savedMatrix)
            turnGrey(*x, it.key(), it.value());
    return true;
}

namespace seam {

namespace {
// Changes what the backend sees of the server, taken as a RandR change: every write asks for its
// output's CRTC again.
void seeServer(const std::function<void(Backend&)>& change)
{
    Backend* x = backend();
    if (!x)
        return;
    std::lock_guard<std::mutex> lock(x->mutex);
    change(*x);
    for (OutputState& o : x->outputs)
        o.crtc = XCB_NONE;
}
} // namespace

void seeOutputOn(quint32 output, quint32 crtc)
{
    seeServer([&](Backend& x) { x.seenOn.insert(output, crtc); });
}

void seeCrtcGone(quint32 crtc)
{
    seeServer([&](Backend& x) { x.seenGone.insert(crtc); });
}

void seeServerAsItIs()
{
    seeServer([](Backend& x) {
        x.seenOn.clear();
        x.seenGone.clear();
    });
}

} // namespace seam

QList<quint32> TintedCrtcs::follow(quint32 now)
{
    QList<quint32> left;
    for (const quint32 crtc : std::as_const(m_crtcs))
        if (crtc != now)
            left.append(crtc);
    std::sort(left.begin(), left.end());
    for (const quint32 crtc : std::as_const(left))
        m_crtcs.remove(crtc);
    return left;
}

QVector<quint32> encodeMatrix(const Matrix& m)
{
    QVector<quint32> out;
    out.reserve(18);
    for (const double v : m) {
        const quint64 magnitude = quint64(std::llround(std::min(std::abs(v), 2147483647.0) * 4294967296.0));
        const quint64 fixed = (magnitude & ~(quint64(1) << 63)) | (v < 0 ? quint64(1) << 63 : 0);
        out.append(quint32(fixed & 0xffffffffu));
        out.append(quint32(fixed >> 32));
    }
    return out;
}

Matrix grayscaleMatrix()
{
    constexpr double r = 0.2126, g = 0.7152, b = 0.0722;
    return {r, g, b, r, g, b, r, g, b};
}

std::optional<EdidIds> parseEdid(const QByteArray& edid)
{
    static constexpr uchar kHeader[8] = {0x00, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x00};
    if (edid.size() < 128)
        return std::nullopt;
    const auto* b = reinterpret_cast<const uchar*>(edid.constData());
    if (!std::equal(kHeader, kHeader + 8, b))
        return std::nullopt;
    uchar sum = 0;
    for (int i = 0; i < 128; ++i)
        sum = uchar(sum + b[i]);
    if (sum != 0)
        return std::nullopt;
    EdidIds ids;
    ids.vendor = quint32(b[8]) << 8 | b[9];
    ids.product = quint32(b[10]) | quint32(b[11]) << 8;
    ids.serial = quint32(b[12]) | quint32(b[13]) << 8 | quint32(b[14]) << 16 | quint32(b[15]) << 24;
    // Four 18-byte descriptors; the monitor name is the one tagged 0xfc, up to 13 characters
    // ended by a line feed.
    for (int at = 54; at < 126; at += 18) {
        if (b[at] != 0 || b[at + 1] != 0 || b[at + 3] != 0xfc)
            continue;
        QString name;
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
    for (quint32 attempt = 0;; ++attempt) {
        quint32 h = base;
        for (int shift = 0; attempt != 0 && shift < 32; shift += 8)
            h = mix(h, uchar(attempt >> shift));
        const DisplayNumber n = std::max<quint32>(h & 0x7fffffffu, 1);
        if (!taken.contains(n))
            return n;
    }
}

QVector<quint16> resampleLevels(const QVector<quint16>& levels, quint32 size)
{
    // Through the same floats a reader of the tables gets, so writing those back after the size
    // changed gives exactly these levels.
    QVector<float> table(levels.size());
    for (qsizetype i = 0; i < levels.size(); ++i)
        table[i] = float(levels[i]) / 65535.0f;
    return toLevels(resample(table.constData(), quint32(table.size()), size));
}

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
