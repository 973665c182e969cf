/*
 * Builds and changes the simulated display list in displays state and injects failures into the
 * calls that read it. Changes are made under the World lock, and detail::notify runs only after
 * that lock is released, so callbacks that take it again can run. Table writes are counted through
 * WriteWatch and can be held at a gate; the see functions forward to the X11 seam.
 */
#include "displays_driver.h"

#include "sysapi/displays_gate.h"
#include "sysapi/displays_state.h"
#include "sysapi/world.h"
#include "sysapi/x11displays_seam.h"

namespace sysapi::testing::displays {

using sysapi::displays::detail::find;
using sysapi::displays::detail::state;
namespace d = sysapi::displays;

void clear()
{
    // Numbers are collected under the lock and one Removed notice per display is sent once it is
    // dropped.
    QList<DisplayNumber> gone;
    {
        auto g = World::instance().lock();
        auto& s = state();
        for (const auto& disp : s.displays)
            gone.append(disp.number);
        s.displays.clear();
        s.mainNumber = 0;
        // Marks the state seeded so the default display list is not built over the emptied one.
        s.seeded = true;
        s.followsScreens = false;
        s.tablesSurvive = false;
    }
    for (auto n : gone)
        d::detail::notify(n, d::Removed);
}

DisplayNumber addDisplay(const DisplaySpec& spec)
{
    DisplayNumber number = 0;
    {
        auto g = World::instance().lock();
        auto& s = state();
        d::detail::Display disp;
        // An explicit number may skip ahead and nextNumber moves past it: adding number 7 while
        // nextNumber is 2 makes the next default 8.
        disp.number = spec.number ? *spec.number : s.nextNumber;
        s.nextNumber = std::max(s.nextNumber, disp.number + 1);
        disp.vendor = spec.vendor;
        disp.model = spec.model;
        disp.serial = spec.serial;
        disp.unit = spec.unit;
        disp.builtin = spec.builtin;
        disp.hasScreen = spec.hasScreen;
        disp.localizedName = spec.name;
        // Service handles come from a counter shared with addService; 0 means the display has no
        // I/O service.
        disp.service = spec.hasService ? s.nextService++ : 0;
        disp.productNames = spec.productNames;
        disp.capacity = spec.capacity;
        // Capacity is copied before this call, which sets the tables up from it.
        d::detail::fillIdentity(disp);
        s.displays.append(disp);
        // The first display added becomes main when none is set.
        if (s.mainNumber == 0)
            s.mainNumber = disp.number;
        number = disp.number;
    }
    d::detail::notify(number, d::Added);
    return number;
}

void removeDisplay(DisplayNumber display)
{
    {
        auto g = World::instance().lock();
        auto& s = state();
        // A number not in the list changes nothing here, yet Removed is still reported.
        s.displays.removeIf([&](const d::detail::Display& x) { return x.number == display; });
        // When the main display goes, the first remaining one becomes main, or 0 when none remain.
        if (s.mainNumber == display)
            s.mainNumber = s.displays.isEmpty() ? 0 : s.displays.first().number;
    }
    d::detail::notify(display, d::Removed);
}

void setMain(DisplayNumber display)
{
    {
        auto g = World::instance().lock();
        // The number is not checked against the list.
        state().mainNumber = display;
    }
    d::detail::notify(display, d::SetMain);
}

void setMirror(DisplayNumber display, DisplayNumber source)
{
    {
        auto g = World::instance().lock();
        // An unknown display is ignored here, though MirrorChanged is still sent.
        if (auto* x = find(display))
            x->mirrorOf = source;
    }
    d::detail::notify(display, d::MirrorChanged);
}

QList<DisplayNumber> numbers()
{
    auto g = World::instance().lock();
    QList<DisplayNumber> out;
    for (const auto& x : state().displays)
        out.append(x.number);
    return out;
}

void setListResult(int result)
{
    auto g = World::instance().lock();
    state().listResult = result;
}

void setDataCallReportsNone(bool none)
{
    auto g = World::instance().lock();
    state().dataCallReportsNone = none;
}

void setCapacity(DisplayNumber display, quint32 capacity)
{
    {
        auto g = World::instance().lock();
        auto* x = find(display);
        // An unknown display returns before notify, so no change is reported.
        if (!x)
            return;
        x->capacity = capacity;
        // Each channel is resampled from its current length to the new capacity, so the display
        // keeps its curve at the new length.
        for (QVector<float>* table : {&x->red, &x->green, &x->blue})
            *table = d::resample(table->constData(), quint32(table->size()), capacity);
    }
    d::detail::notify(display, d::CapacityChanged);
}

void setTablesSurviveReconfiguration(bool survive)
{
    auto g = World::instance().lock();
    d::detail::state().tablesSurvive = survive;
}

void setReportedSamples(DisplayNumber display, std::optional<quint32> samples)
{
    auto g = World::instance().lock();
    if (auto* x = find(display))
        x->reportedSamples = samples;
}

void setReadResult(DisplayNumber display, int result)
{
    auto g = World::instance().lock();
    if (auto* x = find(display))
        x->readResult = result;
}

void setWriteResult(DisplayNumber display, int result)
{
    auto g = World::instance().lock();
    if (auto* x = find(display))
        x->writeResult = result;
}

void setPciMatchFails(bool fails)
{
    auto g = World::instance().lock();
    state().pciMatchFails = fails;
}

void setProductNames(DisplayNumber display, const std::optional<QList<QPair<QString, QString>>>& names)
{
    auto g = World::instance().lock();
    if (auto* x = find(display))
        x->productNames = names;
}

void removeService(DisplayNumber display)
{
    auto g = World::instance().lock();
    if (auto* x = find(display))
        x->service = 0;
}

void setInfoBuiltinEntry(DisplayNumber display, const std::optional<QVariant>& entry)
{
    auto g = World::instance().lock();
    if (auto* x = find(display))
        x->infoBuiltinEntry = entry;
}

void setPciDevices(const QList<sysapi::displays::PciDevice>& devices)
{
    auto g = World::instance().lock();
    state().pci = devices;
}

void setInfoIds(DisplayNumber display, const InfoIds& ids)
{
    auto g = World::instance().lock();
    if (auto* x = find(display))
        x->infoIds = d::detail::Display::InfoIds{ids.vendor, ids.product, ids.serial};
}

sysapi::displays::ServiceHandle addService(DisplayNumber display)
{
    auto g = World::instance().lock();
    auto* x = find(display);
    if (!x)
        return 0;
    // The handle comes from the same counter as the displays' main services; an unknown display
    // gets 0, the no-service value.
    const auto service = state().nextService++;
    x->otherServices.append(service);
    return service;
}

Tables tables(DisplayNumber display)
{
    auto g = World::instance().lock();
    if (const auto* x = find(display))
        return {x->red, x->green, x->blue};
    // An unknown display answers three empty tables.
    return {};
}

void setTables(DisplayNumber display, const Tables& t)
{
    auto g = World::instance().lock();
    if (auto* x = find(display)) {
        x->red = t.red;
        x->green = t.green;
        x->blue = t.blue;
    }
}

void loseTables(DisplayNumber display, const Tables& shownNow)
{
    // setTables takes and releases the lock itself, so notify runs without it.
    setTables(display, shownNow);
    d::detail::notify(display, d::TablesLost);
}

int writes(DisplayNumber display)
{
    auto g = World::instance().lock();
    const auto* x = find(display);
    // An unknown display answers 0.
    return x ? x->writes : 0;
}

// The start count is taken at construction, so wait and count see only later writes.
WriteWatch::WriteWatch(DisplayNumber display)
    : m_display(display)
    , m_start(d::detail::tableWriteCount(display))
{
}

std::optional<WriteTime> WriteWatch::wait(int timeoutMs, int n) const
{
    WriteTime time;
    // Waits for the display's total count to reach start plus n; n below 1 answers nullopt without
    // waiting. With start 4 and n 2 it waits for the sixth write overall and answers its time.
    if (n < 1 || !d::detail::waitForTableWrite(m_display, m_start + quint64(n), timeoutMs, &time))
        return std::nullopt;
    return time;
}

int WriteWatch::count() const
{
    // The difference of two unsigned counts, narrowed to int.
    return int(d::detail::tableWriteCount(m_display) - m_start);
}

// These three forward to the write gate in the displays layer without taking the World lock.
void holdNextWrite(DisplayNumber display)
{
    d::detail::holdNextWrite(display);
}

bool waitUntilWriteHeld(DisplayNumber display, int timeoutMs)
{
    return d::detail::waitUntilWriteHeld(display, timeoutMs);
}

void releaseWrite(DisplayNumber display)
{
    d::detail::releaseWrite(display);
}

// The three see functions forward unchanged to the X11 seam.
void seeOutputOn(quint32 output, quint32 crtc)
{
    sysapi::displays::x11::seam::seeOutputOn(output, crtc);
}

void seeCrtcGone(quint32 crtc)
{
    sysapi::displays::x11::seam::seeCrtcGone(crtc);
}

void seeServerAsItIs()
{
    sysapi::displays::x11::seam::seeServerAsItIs();
}

} // namespace sysapi::testing::displays
