/*
 * Recolours a display by writing its gamma transfer tables: a colour temperature becomes three
 * channel factors, brightness scales them, and each factor becomes a straight ramp that rises, or
 * falls in editing mode. Init binds a display by parsing its id text and reading its current
 * tables into m_captured. The set and restore calls need that binding, and UnInit drops it. apply
 * runs bind, write and unbind under one lock, and keeps in m_saved the tables read at binding by
 * the first successful apply for a target text; restore writes those back and then forgets them.
 * Each public entry point locks m_mutex once and calls an Unlocked variant, since QMutex is not
 * recursive by default.
 */
#include "macgammadisplaycontrol.h"
#include "displayid.h"

#include "sysapi/displays.h"

#include <algorithm>
#include <cmath>

namespace sd = sysapi::displays;

namespace {

// Lower bound for the last entry of each ramp written through WriteRamps; 1 is the upper bound
// (see ClampGammaTableEnds).
constexpr float kMinLastEntry = 1.0f / 4096.0f;

// Limits to 0..255; a value that is not a number counts as 0.
double limitChannel(double v)
{
    if (std::isnan(v))
        return 0.0;
    return std::clamp(v, 0.0, 255.0);
}

// Rounds half away from zero after limiting, so 254.11 gives 254 and a value that is not a number
// gives 0.
int roundChannel(double v)
{
    return int(std::lround(limitChannel(v)));
}

// Empties a record but keeps its storage for the next capture.
void emptyTables(MacGammaDisplayControl::GammaTables& tables)
{
    tables.red.clear();
    tables.green.clear();
    tables.blue.clear();
    tables.displayId = 0;
}

// One ramp: a line from 0 to factor (capped at 1), or from factor down to 0.
void fillRamp(float* out, const float* unit, int n, float factor, bool inverted)
{
    // The inverted branch needs no cap for the callers here: factor is a channel over 255 times a
    // brightness share of at most 1, so it stays within 0..1.
    if (inverted) {
        for (int i = 0; i < n; ++i)
            out[i] = factor * (1.0f - unit[i]);
    } else {
        for (int i = 0; i < n; ++i)
            out[i] = std::min(1.0f, factor * unit[i]);
    }
}

// The effects this backend handles. probeEligibility rejects any request outside this set, and
// restore does nothing unless the requested effects share one with it.
constexpr DisplayEffects kGammaEffects = DisplayEffects(DisplayEffect::Brightness) | DisplayEffect::Temperature
                                         | DisplayEffect::Invert;

} // namespace

ChannelValues ColorTemperatureToChannels(double temperature)
{
    // The logarithm of the green channel is undefined at 0 K and below; such a colour is pure red.
    if (!(temperature > 0.0))
        return {255, 0, 0};
    // The fit works in hundreds of kelvin. Worked: 6500 K gives t = 65, so red is 255, green is
    // round(99.47 × ln 65 − 161.12) = 254 and blue is round(138.52 × ln 55 − 305.04) = 250.
    const double t = temperature / 100.0;
    ChannelValues c;
    if (t <= 66.0) {
        c.red = 255;
        c.green = roundChannel(99.4708025861 * std::log(t) - 161.1195681661);
    } else {
        c.red = roundChannel(329.698727466 * std::pow(t - 60.0, -0.1332047592));
        c.green = roundChannel(288.1221695283 * std::pow(t - 60.0, -0.0755148492));
    }
    // At exactly t = 66 red and green take the first branch and blue is 255; at t of 19 or below
    // (1900 K) there is no blue at all.
    if (t >= 66.0)
        c.blue = 255;
    else if (t <= 19.0)
        c.blue = 0;
    else
        c.blue = roundChannel(138.5177312231 * std::log(t - 10.0) - 305.0447927307);
    return c;
}

// At least two entries are required because FillAndWriteRamps divides by n − 1 when it builds its
// unit ramp.
bool MacGammaDisplayControl::GammaTables::isUsable() const
{
    return displayId != 0 && red.size() >= 2 && red.size() == green.size() && red.size() == blue.size();
}

MacGammaDisplayControl::MacGammaDisplayControl() = default;

// Saved tables are dropped here without being written back; only restore returns a display to
// them.
MacGammaDisplayControl::~MacGammaDisplayControl()
{
    QMutexLocker lock(&m_mutex);
    UnInitUnlocked();
    m_saved.clear();
}

bool MacGammaDisplayControl::Init(const void* target)
{
    QMutexLocker lock(&m_mutex);
    return InitUnlocked(target);
}

bool MacGammaDisplayControl::UnInit()
{
    QMutexLocker lock(&m_mutex);
    return UnInitUnlocked();
}

bool MacGammaDisplayControl::IsVaild()
{
    QMutexLocker lock(&m_mutex);
    return IsValidUnlocked();
}

bool MacGammaDisplayControl::SetTemperatureBrightness(double brightness, double temperature, EnumDisplayMode mode)
{
    QMutexLocker lock(&m_mutex);
    return SetTemperatureBrightnessUnlocked(brightness, temperature, mode);
}

bool MacGammaDisplayControl::Restore()
{
    QMutexLocker lock(&m_mutex);
    return RestoreUnlocked();
}

// target must point at a QString holding the display id text. Binding again first drops the old
// binding, so a failed rebind leaves the object unbound with m_captured empty.
bool MacGammaDisplayControl::InitUnlocked(const void* target)
{
    if (!target)
        return false;
    if (m_bound)
        UnInitUnlocked();
    const QString text = *static_cast<const QString*>(target);
    unsigned id = 0;
    if (!ResolveTargetDisplayId(text, id))
        return false;
    // Read into the record's own storage: nothing to allocate on a ramp's later steps.
    if (!CaptureGammaTables(id, m_captured))
        return false;
    // The binding is recorded only after the id parses and the tables read back usable.
    m_boundText = text;
    m_boundId = id;
    m_bound = true;
    return true;
}

bool MacGammaDisplayControl::UnInitUnlocked()
{
    // Always succeeds; m_captured keeps its allocated storage for the next InitUnlocked.
    m_bound = false;
    m_boundText.clear();
    m_boundId = 0;
    emptyTables(m_captured);
    return true;
}

bool MacGammaDisplayControl::IsValidUnlocked() const
{
    // Also requires the captured tables to belong to the bound display, so ramps are sized for the
    // display being written.
    return m_bound && m_boundId != 0 && m_captured.isUsable() && m_captured.displayId == m_boundId;
}

bool MacGammaDisplayControl::SetTemperatureBrightnessUnlocked(double brightness, double temperature,
                                                              EnumDisplayMode mode)
{
    if (!IsValidUnlocked())
        return false;
    // Editing mode writes falling ramps through Invert, which does its own temperature conversion.
    if (mode == DM_Editing)
        return Invert(brightness, temperature);
    const ChannelValues c = ColorTemperatureToChannels(temperature);
    return SetGamma(brightness, c.red, c.green, c.blue);
}

bool MacGammaDisplayControl::RestoreUnlocked()
{
    return RestoreGamma();
}

// Writes back the tables read when the current binding was made, not the ones kept in m_saved.
bool MacGammaDisplayControl::RestoreGamma()
{
    if (!IsValidUnlocked())
        return false;
    return ApplyGammaTables(m_boundId, m_captured);
}

bool MacGammaDisplayControl::ResolveTargetDisplayId(const QString& text, unsigned& displayId)
{
    return display_id::parse(text, displayId);
}

bool MacGammaDisplayControl::CaptureGammaTables(unsigned displayId, GammaTables& tables)
{
    // Emptied first, so every failure below leaves tables empty with displayId 0.
    emptyTables(tables);
    if (displayId == 0)
        return false;
    const quint32 capacity = sd::gammaTableCapacity(displayId);
    if (capacity == 0)
        return false;
    tables.red.resize(int(capacity));
    tables.green.resize(int(capacity));
    tables.blue.resize(int(capacity));
    quint32 samples = 0;
    const int result = sd::getTransferTables(displayId, capacity, tables.red.data(), tables.green.data(),
                                             tables.blue.data(), &samples);
    if (result != sd::Success || samples == 0) {
        emptyTables(tables);
        return false;
    }
    // The display may report fewer samples than its capacity, and the tables are cut to what was
    // filled. A single sample still fails isUsable.
    if (samples < capacity) {
        tables.red.resize(int(samples));
        tables.green.resize(int(samples));
        tables.blue.resize(int(samples));
    }
    tables.displayId = displayId;
    return tables.isUsable();
}

void MacGammaDisplayControl::ClampGammaTableEnds(QVector<float>& red, QVector<float>& green, QVector<float>& blue)
{
    // Does nothing on empty or unequal tables, and touches only the last entry. Worked: an
    // inverted ramp ends at 0, which becomes 1/4096.
    if (red.isEmpty() || red.size() != green.size() || red.size() != blue.size())
        return;
    for (QVector<float>* ramp : {&red, &green, &blue})
        ramp->last() = std::clamp(ramp->last(), kMinLastEntry, 1.0f);
}

bool MacGammaDisplayControl::ApplyGammaTables(unsigned displayId, const GammaTables& tables)
{
    if (!tables.isUsable() || displayId == 0)
        return false;
    // Tables kept before the display's capacity shrank (a new mode) go back at the capacity it
    // has now: the display takes no more entries than it holds.
    const quint32 count = quint32(tables.red.size());
    const quint32 capacity = sd::gammaTableCapacity(displayId);
    // Worked: 1024 saved entries on a display that now holds 256 are resampled to 256 and applied
    // by the same call. With a capacity under 2, the tables are written as they are.
    if (count > capacity && capacity >= 2) {
        GammaTables fitted;
        fitted.red = sd::resample(tables.red.constData(), count, capacity);
        fitted.green = sd::resample(tables.green.constData(), count, capacity);
        fitted.blue = sd::resample(tables.blue.constData(), count, capacity);
        fitted.displayId = displayId;
        return ApplyGammaTables(displayId, fitted);
    }
    return sd::setTransferTables(displayId, count, tables.red.constData(), tables.green.constData(),
                                 tables.blue.constData())
        == sd::Success;
}

bool MacGammaDisplayControl::WriteRamps(QVector<float>& red, QVector<float>& green, QVector<float>& blue)
{
    // Writes to the bound display, so callers check IsValidUnlocked first.
    ClampGammaTableEnds(red, green, blue);
    return sd::setTransferTables(m_boundId, quint32(red.size()), red.constData(), green.constData(),
                                 blue.constData())
        == sd::Success;
}

bool MacGammaDisplayControl::FillAndWriteRamps(float redFactor, float greenFactor, float blueFactor, bool inverted)
{
    const int n = int(m_captured.red.size());
    // The unit ramp is rebuilt only when the table length changes. Worked: n = 256 gives 0, 1/255,
    // …, 1. The captured values set only the length; the written ramps replace them.
    if (m_unit.size() != n) {
        m_unit.resize(n);
        for (int i = 0; i < n; ++i)
            m_unit[i] = float(i) / float(n - 1);
    }
    m_red.resize(n);
    m_green.resize(n);
    m_blue.resize(n);
    const float* unit = m_unit.constData();
    fillRamp(m_red.data(), unit, n, redFactor, inverted);
    fillRamp(m_green.data(), unit, n, greenFactor, inverted);
    fillRamp(m_blue.data(), unit, n, blueFactor, inverted);
    return WriteRamps(m_red, m_green, m_blue);
}

bool MacGammaDisplayControl::SetGamma(double brightness, int red, int green, int blue)
{
    if (!IsValidUnlocked())
        return false;
    // Brightness is a percentage limited to 0..100. Worked: 50 with 6500 K gives factors 0.5,
    // 0.498 and 0.490, each reached at the last entry.
    const float s = float(std::clamp(brightness, 0.0, 100.0) / 100.0);
    return FillAndWriteRamps(float(red) / 255.0f * s, float(green) / 255.0f * s, float(blue) / 255.0f * s, false);
}

bool MacGammaDisplayControl::Invert(double brightness, double temperature)
{
    if (!IsValidUnlocked())
        return false;
    // Uses the same factors as SetGamma but falling ramps: each channel starts at its factor and
    // ends at 0, which WriteRamps then lifts to 1/4096.
    const ChannelValues c = ColorTemperatureToChannels(temperature);
    const float s = float(std::clamp(brightness, 0.0, 100.0) / 100.0);
    return FillAndWriteRamps(float(c.red) / 255.0f * s, float(c.green) / 255.0f * s, float(c.blue) / 255.0f * s, true);
}

bool MacGammaDisplayControl::probeEligibility(const DisplayTarget& target, DisplayEffects effects)
{
    // Empty effects, or any effect outside kGammaEffects, rule the backend out. The capture goes
    // into a local record, so no binding or saved table changes.
    if (effects == DisplayEffects() || (effects & ~kGammaEffects))
        return false;
    unsigned id = 0;
    if (!ResolveTargetDisplayId(target.displayId, id))
        return false;
    GammaTables tables;
    return CaptureGammaTables(id, tables);
}

bool MacGammaDisplayControl::apply(const DisplayTarget& target, const DisplayRequest& request,
                                   DisplayEffects effects)
{
    QMutexLocker lock(&m_mutex);
    // The whole bind, write and unbind sequence runs under one lock, so only the Unlocked variants
    // are called from here.
    if (!InitUnlocked(&target.displayId))
        return false;
    if (!IsValidUnlocked()) {
        UnInitUnlocked();
        return false;
    }
    // Saved tables are keyed by the target's id text. Once a display has a record, later applies
    // leave it untouched, so restore returns to the tables from before the first change.
    const bool alreadySaved = m_saved.contains(target.displayId);
    // Shares the captured storage only when it is to be kept: otherwise the next capture would
    // have to copy it.
    GammaTables before;
    if (!alreadySaved)
        before = m_captured;
    bool ok = false;
    // Only a temperature-only request takes this branch; any other mix, including Brightness or
    // Invert, goes through the mode-aware path.
    if (effects == DisplayEffects(DisplayEffect::Temperature)) {
        // Another backend owns brightness here: write the colour at full brightness.
        const ChannelValues c = ColorTemperatureToChannels(request.temperature);
        ok = SetGamma(100.0, c.red, c.green, c.blue);
    } else {
        ok = SetTemperatureBrightnessUnlocked(request.brightness, request.temperature, request.mode);
    }
    // Tables are saved only on success, so a failed first apply leaves nothing to restore.
    // Unbinding afterwards leaves the written ramps on the display.
    if (ok && !alreadySaved)
        m_saved.insert(target.displayId, before);
    UnInitUnlocked();
    return ok;
}

bool MacGammaDisplayControl::restore(const DisplayTarget& target, DisplayEffects effects)
{
    // Effects that share nothing with kGammaEffects, and targets with no saved tables, count as
    // restored with nothing written.
    if (!(effects & kGammaEffects))
        return true;
    QMutexLocker lock(&m_mutex);
    const auto it = m_saved.constFind(target.displayId);
    if (it == m_saved.constEnd())
        return true;
    // Writes to the display id stored when the tables were captured. A failed write keeps the
    // record for a later restore.
    if (!ApplyGammaTables(it->displayId, *it))
        return false;
    m_saved.erase(it);
    return true;
}

void MacGammaDisplayControl::resetRuntimeState(const DisplayTarget& target)
{
    QMutexLocker lock(&m_mutex);
    // Forgets the saved tables without writing them.
    m_saved.remove(target.displayId);
}
