#include "displays.h"
#include "displays_gate.h"
#include "displays_state.h"
#include "world.h"
#include "x11displays.h"

#include <QGuiApplication>
#include <QSet>
#include <QWindow>

#include <algorithm>
#include <charconv>
#include <utility>

namespace sysapi::displays {

namespace detail {

namespace {
// The simulated display standing for a Qt screen; the first is the built-in panel.
Display simulatedDisplay(State& s, QScreen* screen, int index)
{
    Display d;
    d.number = s.nextNumber++;
    d.builtin = index == 0;
    d.vendor = index == 0 ? 0x0610 : 0x10ac;
    d.model = index == 0 ? 0xa050 : 0xd0b5 + quint32(index);
    d.serial = index == 0 ? 0 : 808464450 + quint32(index);
    d.unit = quint32(index);
    d.qscreen = screen;
    const QString name = screen->name();
    d.localizedName = name;
    d.service = s.nextService++;
    d.productNames = QList<QPair<QString, QString>>{{QStringLiteral("en_US"), name}};
    fillIdentity(d);
    return d;
}

// The display standing for a Qt screen; 0 when none does.
DisplayNumber displayOf(const State& s, const QScreen* screen)
{
    for (const Display& d : s.displays)
        if (screen && d.qscreen == screen)
            return d.number;
    return 0;
}

void onScreenAdded(QScreen* screen)
{
    DisplayNumber added = 0;
    {
        auto g = World::instance().lock();
        State& s = state();
        if (!s.followsScreens || !screen || displayOf(s, screen) != 0)
            return;
        // Numbers are never reused, so the index keeps a new monitor's identity apart.
        s.displays.append(simulatedDisplay(s, screen, int(s.nextNumber)));
        added = s.displays.last().number;
        if (s.mainNumber == 0)
            s.mainNumber = added;
    }
    notify(added, Added);
}

void onScreenRemoved(QScreen* screen)
{
    DisplayNumber removed = 0;
    {
        auto g = World::instance().lock();
        State& s = state();
        removed = displayOf(s, screen);
        if (!s.followsScreens || removed == 0)
            return;
        s.displays.removeIf([&](const Display& d) { return d.number == removed; });
        if (s.mainNumber == removed)
            s.mainNumber = s.displays.isEmpty() ? 0 : s.displays.first().number;
    }
    notify(removed, Removed);
}

bool sameOutput(const Display& a, const Display& b)
{
    return a.number == b.number && a.x11Output == b.x11Output;
}

} // namespace

// The real displays brought up to the outputs found: a display still there keeps its record and
// the tables it shows, unless its gamma size changed (reported: tables written at the old size
// no longer fit); a new one comes with the tables to restore.
Changes updateRealDisplays(State& s, const QList<Display>& found)
{
    Changes removed, added;
    QList<Display> next;
    QSet<quint32> units;
    for (const Display& d : std::as_const(s.displays))
        if (std::any_of(found.begin(), found.end(), [&](const Display& f) { return sameOutput(d, f); }))
            units.insert(d.unit);
    for (const Display& f : found) {
        const auto old = std::find_if(s.displays.cbegin(), s.displays.cend(),
                                      [&](const Display& d) { return sameOutput(d, f); });
        if (old == s.displays.cend()) {
            Display d = f;
            d.service = s.nextService++;
            while (units.contains(d.unit))
                ++d.unit;
            units.insert(d.unit);
            next.append(d);
            added.append({d.number, Added});
            continue;
        }
        Display d = *old;
        d.builtin = f.builtin;
        d.localizedName = f.localizedName;
        d.productNames = f.productNames;
        d.qscreen = f.qscreen;
        d.hasScreen = f.hasScreen;
        if (d.capacity != f.capacity) {
            d.capacity = f.capacity;
            d.red = f.red;
            d.green = f.green;
            d.blue = f.blue;
            added.append({d.number, CapacityChanged});
        }
        if (d.mirrorOf != f.mirrorOf) {
            d.mirrorOf = f.mirrorOf;
            added.append({d.number, MirrorChanged});
        }
        // Moved to another CRTC: our tint stayed with the one it left (and went back to that
        // CRTC's own table there).
        if (d.x11Crtc != f.x11Crtc) {
            if (d.x11Crtc != 0)
                added.append({d.number, TablesLost});
            d.x11Crtc = f.x11Crtc;
        }
        next.append(d);
    }
    for (const Display& d : std::as_const(s.displays))
        if (std::none_of(next.begin(), next.end(), [&](const Display& n) { return sameOutput(d, n); }))
            removed.append({d.number, Removed});
    s.displays = next;
    const DisplayNumber main = next.isEmpty() ? 0 : next.first().number;
    if (main != s.mainNumber) {
        s.mainNumber = main;
        if (main != 0)
            added.append({main, SetMain});
    }
    return removed + added;
}

namespace {

// The real outputs read again. Qt's screens follow the same RandR changes and drive the
// program's reaction to displays coming and going, which Qt cannot tell of a table capacity; this
// keeps the list true by the time anyone reads it, reports every change to the callbacks, and
// reads the same outputs as often as it is asked without reporting a change twice.
void onOutputsChanged()
{
    {
        auto g = World::instance().lock();
        if (!state().followsOutputs)
            return;
    }
    const auto found = x11::rereadOutputs();
    if (!found)
        return;
    Changes changes;
    {
        auto g = World::instance().lock();
        State& s = state();
        if (!s.followsOutputs)
            return;
        changes = updateRealDisplays(s, *found);
    }
    for (const auto& [number, flags] : std::as_const(changes))
        notify(number, flags);
}

// A monitor plugged in or out while the program runs reaches the reconfiguration callbacks.
// Connected once, before anything else can listen, so the list has changed when others hear.
void followScreens(QGuiApplication* app)
{
    static bool connected = false;
    if (connected)
        return;
    connected = true;
    QObject::connect(app, &QGuiApplication::screenAdded, app, &onScreenAdded);
    QObject::connect(app, &QGuiApplication::screenRemoved, app, &onScreenRemoved);
    // The real outputs: on Qt's screen changes, and on RandR's own reports of changes Qt may
    // not make screens of (a CRTC moved or resized, its gamma size changed).
    QObject::connect(app, &QGuiApplication::screenAdded, app, &onOutputsChanged);
    QObject::connect(app, &QGuiApplication::screenRemoved, app, &onOutputsChanged);
    QObject::connect(app, &QGuiApplication::primaryScreenChanged, app, &onOutputsChanged);
    x11::watchOutputs(app, &onOutputsChanged);
}

// One simulated display for each Qt screen; the first is the built-in panel and main. Qt's
// screens belong to the GUI thread, so only it builds this world; other threads read it.
void seed(State& s)
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || !isGuiThread())
        return;
    s.seeded = true;
    // On an X server with RandR the displays are the real outputs, read again when they change.
    const bool realOutputs = x11::addOutputs(s);
    s.followsScreens = !realOutputs;
    s.followsOutputs = realOutputs;
    s.tablesSurvive = realOutputs;
    const auto qscreens = realOutputs ? QList<QScreen*>() : QGuiApplication::screens();
    for (int i = 0; i < qscreens.size(); ++i)
        s.displays.append(simulatedDisplay(s, qscreens[i], i));
    if (!s.displays.isEmpty())
        s.mainNumber = s.displays.first().number;
    s.pci = {PciDevice{{{QStringLiteral("IOClass"), QStringLiteral("AppleGraphicsController")},
                        {QStringLiteral("model"), QStringLiteral("Simulated GPU")},
                        {QStringLiteral("vendor"), QStringLiteral("Simulated")}}}};
    followScreens(app);
}
} // namespace

State& state()
{
    State& s = areaState<State>(nullptr, [](State& st) {
        st = State{};
        seed(st);
    });
    if (!s.seeded)
        seed(s);
    return s;
}

Display* find(DisplayNumber number)
{
    for (auto& d : state().displays)
        if (d.number == number && number != 0)
            return &d;
    return nullptr;
}

Display* findByService(ServiceHandle service)
{
    for (auto& d : state().displays)
        if (service != 0 && (d.service == service || d.otherServices.contains(service)))
            return &d;
    return nullptr;
}

void fillIdentity(Display& d)
{
    d.red.resize(int(d.capacity));
    d.green.resize(int(d.capacity));
    d.blue.resize(int(d.capacity));
    for (quint32 i = 0; i < d.capacity; ++i) {
        const float x = d.capacity > 1 ? float(i) / float(d.capacity - 1) : 0.0f;
        d.red[int(i)] = d.green[int(i)] = d.blue[int(i)] = x;
    }
}

void notify(DisplayNumber number, quint32 flags)
{
    QList<QPair<ReconfigurationCallback, void*>> callbacks;
    {
        auto g = World::instance().lock();
        callbacks = state().callbacks;
        World::instance().log("displays.reconfigured",
                              QStringLiteral("%1 flags=%2").arg(number).arg(flags));
    }
    for (const auto& [cb, info] : callbacks)
        cb(number, flags, info);
}

} // namespace detail

using detail::find;
using detail::state;

namespace {
// The default world is built when the application starts, on its thread, before any other
// thread can ask for displays.
void buildAtStart()
{
    auto g = World::instance().lock();
    state();
}
} // namespace
Q_COREAPP_STARTUP_FUNCTION(buildAtStart)

int onlineDisplayList(quint32 maxDisplays, DisplayNumber* displays, quint32* count)
{
    auto g = World::instance().lock();
    auto& s = state();
    if (!count)
        return IllegalArgument;
    if (s.listResult != Success)
        return s.listResult;
    if (!displays) {
        *count = quint32(s.displays.size());
        return Success;
    }
    if (s.dataCallReportsNone) {
        *count = 0;
        return Success;
    }
    quint32 n = 0;
    for (const auto& d : s.displays) {
        if (n >= maxDisplays)
            break;
        displays[n++] = d.number;
    }
    *count = n;
    return Success;
}

#define SFL_DISPLAY_FIELD(fn, type, expr, fallback)                                                                    \
    type fn(DisplayNumber display)                                                                                     \
    {                                                                                                                  \
        auto g = World::instance().lock();                                                                             \
        const auto* d = find(display);                                                                                 \
        return d ? type(expr) : type(fallback);                                                                        \
    }

SFL_DISPLAY_FIELD(vendorNumber, quint32, d->vendor, 0)
SFL_DISPLAY_FIELD(modelNumber, quint32, d->model, 0)
SFL_DISPLAY_FIELD(serialNumber, quint32, d->serial, 0)
SFL_DISPLAY_FIELD(unitNumber, quint32, d->unit, 0)
SFL_DISPLAY_FIELD(isMain, bool, d->number == state().mainNumber, false)
SFL_DISPLAY_FIELD(isBuiltin, bool, d->builtin, false)
SFL_DISPLAY_FIELD(mirrorsDisplay, DisplayNumber, d->mirrorOf, 0)
SFL_DISPLAY_FIELD(ioService, ServiceHandle, d->service, 0)
SFL_DISPLAY_FIELD(gammaTableCapacity, quint32, d->capacity, 0)

#undef SFL_DISPLAY_FIELD

bool isInMirrorSet(DisplayNumber display)
{
    auto g = World::instance().lock();
    const auto* d = find(display);
    if (!d)
        return false;
    if (d->mirrorOf != 0)
        return true;
    const auto& all = state().displays;
    return std::any_of(all.begin(), all.end(), [&](const detail::Display& o) { return o.mirrorOf == display; });
}

QList<ScreenDescription> screens()
{
    auto g = World::instance().lock();
    QList<ScreenDescription> out;
    for (const auto& d : state().displays)
        if (d.hasScreen)
            out.append({d.number, d.localizedName});
    return out;
}

std::optional<ScreenDescription> screenOfWindow(const void* window)
{
    if (!window)
        return std::nullopt;
    // The native window of our stand-in is the Qt window itself.
    const QScreen* qs = static_cast<const QWindow*>(window)->screen();
    auto g = World::instance().lock();
    if (!qs)
        return std::nullopt;
    for (const auto& d : state().displays)
        if (d.hasScreen && d.qscreen == qs)
            return ScreenDescription{d.number, d.localizedName};
    // A screen the world does not know: described, but without a number.
    return ScreenDescription{std::nullopt, qs->name()};
}

std::optional<InfoDictionary> infoDictionary(ServiceHandle service, quint32 options)
{
    Q_UNUSED(options);
    auto g = World::instance().lock();
    const auto* d = detail::findByService(service);
    if (!d)
        return std::nullopt;
    InfoDictionary info;
    info.productNames = d->productNames;
    info.isBuiltin = d->infoBuiltinEntry ? *d->infoBuiltinEntry : std::optional<QVariant>(d->builtin);
    const auto ids = d->infoIds.value_or(detail::Display::InfoIds{d->vendor, d->model, d->serial});
    info.vendorId = ids.vendor;
    info.productId = ids.product;
    info.serialNumber = ids.serial;
    return info;
}

std::optional<QList<PciDevice>> pciDevices()
{
    auto g = World::instance().lock();
    if (state().pciMatchFails)
        return std::nullopt;
    return state().pci;
}

int getTransferTables(DisplayNumber display, quint32 capacity, float* red, float* green, float* blue,
                      quint32* sampleCount)
{
    auto g = World::instance().lock();
    auto* d = find(display);
    if (!d)
        return InvalidDisplay;
    if (!red || !green || !blue || !sampleCount)
        return IllegalArgument;
    if (d->readResult != Success)
        return d->readResult;
    const quint32 available = d->reportedSamples ? std::min(*d->reportedSamples, quint32(d->red.size()))
                                                 : quint32(d->red.size());
    const quint32 n = std::min(available, capacity);
    std::copy_n(d->red.constData(), n, red);
    std::copy_n(d->green.constData(), n, green);
    std::copy_n(d->blue.constData(), n, blue);
    *sampleCount = n;
    return Success;
}

namespace {
void keepTables(detail::Display& d, quint32 count, const float* red, const float* green, const float* blue)
{
    for (auto [table, values] : {std::pair{&d.red, red}, std::pair{&d.green, green}, std::pair{&d.blue, blue}}) {
        table->resize(qsizetype(count));
        std::copy_n(values, count, table->data());
    }
    ++d.writes;
}

int writeTransferTables(DisplayNumber display, quint32 count, const float* red, const float* green,
                        const float* blue)
{
    quint32 output = 0;
    {
        auto g = World::instance().lock();
        auto* d = find(display);
        if (!d)
            return InvalidDisplay;
        if (!red || !green || !blue || count < 2 || count > d->capacity)
            return IllegalArgument;
        // Called every 16 ms per display during a ramp: the log's text only while a test records
        // (one allocation then), and the tables copied into the storage they already have.
        if (World::instance().recording()) {
            char detail[32];
            char* end = std::to_chars(detail, detail + 10, display).ptr;
            end = std::copy_n(" n=", 3, end);
            end = std::to_chars(end, detail + sizeof detail, count).ptr;
            World::instance().log(QStringLiteral("displays.setTransferTables"),
                                  QString::fromLatin1(detail, end - detail));
        }
        if (d->writeResult != Success)
            return d->writeResult;
        output = d->x11Output;
        if (output == 0) {
            keepTables(*d, count, red, green, blue);
            return Success;
        }
    }
    // A real output: the X server is asked without the world lock, so readers never wait on it.
    if (x11::writeTables(output, count, red, green, blue) != Success)
        return Failure;
    auto g = World::instance().lock();
    auto* d = find(display);
    if (!d || d->x11Output != output)
        return InvalidDisplay;
    keepTables(*d, count, red, green, blue);
    return Success;
}
} // namespace

int setTransferTables(DisplayNumber display, quint32 count, const float* red, const float* green,
                      const float* blue)
{
    // Outside the world lock: a test may hold the writer here while it reads the world.
    detail::passWriteGate(display);
    const int result = writeTransferTables(display, count, red, green, blue);
    if (result == Success)
        detail::reportTableWrite(display);
    return result;
}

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
        const quint32 i = std::min(quint32(at), count - 2);
        const double f = at - double(i);
        out[qsizetype(j)] = float(double(table[i]) * (1.0 - f) + double(table[i + 1]) * f);
    }
    return out;
}

bool tablesSurviveReconfiguration()
{
    auto g = World::instance().lock();
    return state().tablesSurvive;
}

int takeOverDisplays()
{
    {
        auto g = World::instance().lock();
        if (!state().followsOutputs)
            return Success;
    }
    // The X server is asked without the world lock, as for every write.
    return x11::takeOver() ? Success : Failure;
}

int registerReconfigurationCallback(ReconfigurationCallback callback, void* userInfo)
{
    if (!callback)
        return IllegalArgument;
    auto g = World::instance().lock();
    state().callbacks.append({callback, userInfo});
    return Success;
}

int removeReconfigurationCallback(ReconfigurationCallback callback, void* userInfo)
{
    auto g = World::instance().lock();
    return state().callbacks.removeOne(qMakePair(callback, userInfo)) ? Success : IllegalArgument;
}

} // namespace sysapi::displays
