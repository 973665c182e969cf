#pragma once
// Shared set-up of the display controller tests: two simulated displays of 256 entries with
// tables unlike anything the gamma backend writes, known settings, a frozen clock, and helpers
// that wait for the transition thread instead of for fixed times.

#include "core/csetting.h"
#include "display/displayctrl.h"
#include "display/macgammadisplaycontrol.h"
#include "sysapi/clock.h"
#include "sysapi/testing/clock_driver.h"
#include "sysapi/testing/displays_driver.h"
#include "sysapi/world.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

namespace drv = sysapi::testing::displays;

// Logs every backend operation with its thread; forwards to the real backend, if any.
class SpyControl : public IDisplayControl {
public:
    struct Call {
        QString text;   // "apply gamma 1", "restore mac_grayscale 2", ...
        Qt::HANDLE thread = nullptr;
    };
    struct Log {
        std::mutex mutex;
        QList<Call> calls;
        std::function<void()> onProbe;   // runs inside every probe (transition thread)

        void add(const QString& text)
        {
            std::lock_guard<std::mutex> lock(mutex);
            calls.append({text, QThread::currentThreadId()});
        }
        QStringList texts(const QString& filter = {})
        {
            std::lock_guard<std::mutex> lock(mutex);
            QStringList out;
            for (const auto& c : calls)
                if (filter.isEmpty() || c.text.startsWith(filter))
                    out.append(c.text);
            return out;
        }
        QList<Call> all()
        {
            std::lock_guard<std::mutex> lock(mutex);
            return calls;
        }
        void clear()
        {
            std::lock_guard<std::mutex> lock(mutex);
            calls.clear();
        }
    };

    SpyControl(const QString& id, std::unique_ptr<IDisplayControl> inner, Log* log)
        : m_id(id)
        , m_inner(std::move(inner))
        , m_log(log)
    {
    }

    bool Init(const void* target) override { return m_inner && m_inner->Init(target); }
    bool UnInit() override { return !m_inner || m_inner->UnInit(); }
    bool IsVaild() override { return m_inner && m_inner->IsVaild(); }
    bool SetTemperatureBrightness(double b, double t, EnumDisplayMode m) override
    {
        return m_inner && m_inner->SetTemperatureBrightness(b, t, m);
    }
    bool Restore() override { return m_inner && m_inner->Restore(); }

    bool probeEligibility(const DisplayTarget& target, DisplayEffects effects) override
    {
        m_log->add(QStringLiteral("probe %1 %2").arg(m_id, target.displayId));
        if (m_log->onProbe)
            m_log->onProbe();
        return m_inner && m_inner->probeEligibility(target, effects);
    }
    bool apply(const DisplayTarget& target, const DisplayRequest& request, DisplayEffects effects) override
    {
        m_log->add(QStringLiteral("apply %1 %2").arg(m_id, target.displayId));
        return m_inner && m_inner->apply(target, request, effects);
    }
    bool restore(const DisplayTarget& target, DisplayEffects effects) override
    {
        m_log->add(QStringLiteral("restore %1 %2").arg(m_id, target.displayId));
        return !m_inner || m_inner->restore(target, effects);
    }
    void resetRuntimeState(const DisplayTarget& target) override
    {
        m_log->add(QStringLiteral("reset %1 %2").arg(m_id, target.displayId));
        if (m_inner)
            m_inner->resetRuntimeState(target);
    }

private:
    QString m_id;
    std::unique_ptr<IDisplayControl> m_inner;
    Log* m_log;
};

class DisplayCtrlFixture {
public:
    std::unique_ptr<DisplayCtrl> ctrl;
    QList<quint32> displays;
    QStringList screenIds;   // in display order
    QList<drv::Tables> originals;
    SpyControl::Log spyLog;

    // A curve unlike any ramp the program writes, different for every display.
    static drv::Tables curve(int n, int seed)
    {
        drv::Tables t;
        for (int i = 0; i < n; ++i) {
            const float x = float(i) / float(n - 1);
            t.red << std::pow(x, 2.2f + 0.1f * float(seed));
            t.green << std::pow(x, 1.8f) * 0.9f;
            t.blue << std::sqrt(x) * (0.95f - 0.01f * float(seed));
        }
        return t;
    }

    // What the gamma backend writes for a colour and brightness on a 256-entry display.
    static drv::Tables expectedTables(double kelvin, double brightness, int n = 256)
    {
        const ChannelValues c = ColorTemperatureToChannels(kelvin);
        const float s = float(std::clamp(brightness, 0.0, 100.0) / 100.0);
        const float f[3] = {float(c.red) / 255.0f * s, float(c.green) / 255.0f * s, float(c.blue) / 255.0f * s};
        drv::Tables t;
        QVector<float>* ramps[3] = {&t.red, &t.green, &t.blue};
        for (int k = 0; k < 3; ++k) {
            for (int i = 0; i < n; ++i)
                ramps[k]->append(std::min(1.0f, f[k] * float(i) / float(n - 1)));
            ramps[k]->last() = std::clamp(ramps[k]->last(), 1.0f / 4096.0f, 1.0f);
        }
        return t;
    }

    static bool sameTables(const drv::Tables& a, const drv::Tables& b)
    {
        auto same = [](const QVector<float>& x, const QVector<float>& y) {
            if (x.size() != y.size())
                return false;
            for (int i = 0; i < x.size(); ++i)
                if (std::abs(x[i] - y[i]) > 1e-6f)
                    return false;
            return true;
        };
        return same(a.red, b.red) && same(a.green, b.green) && same(a.blue, b.blue);
    }

    bool showsOriginal(int i) const { return sameTables(drv::tables(displays[i]), originals[i]); }

    // Every setting the controller reads, back to a known state; the schedule off.
    static void resetSettings()
    {
        CSetting* s = CSetting::GetInstance();
        s->SetCurrentScreenId(QStringLiteral("screen"));
        s->SetEnableSunset(false);
        s->EnableTransition(true);
        s->SetTransitionDuration(PackTimeOfDay(1, 0));
        s->SetSunrise(PackTimeOfDay(6, 0));
        s->SetSunset(PackTimeOfDay(18, 0));
        s->EnableSmooth(true);
        s->EnableAutoLocation(true);
        s->EnableAutoDaylightSavingTime(false);
        s->EnableWiderColorTempRange(false);
        s->EnableWiderBrightnessRange(false);
        s->SetScreenWorkType(QStringLiteral("screen"), DM_Health);
        for (EnumDisplayMode m : {DM_Health, DM_Game, DM_Movie, DM_Office, DM_Editing, DM_Reading, DM_Custom})
            s->Restore(QStringLiteral("screen"), m);
    }

    void setUp(int count = 2)
    {
        ctrl.reset();
        sysapi::World::instance().reset();
        drv::clear();
        displays.clear();
        screenIds.clear();
        originals.clear();
        spyLog.clear();
        spyLog.onProbe = nullptr;
        for (int i = 0; i < count; ++i)
            addDisplay();
        resetSettings();
        sysapi::testing::clock::setLocalNow(QDateTime(QDate(2024, 3, 12), QTime(12, 0)));
    }

    quint32 addDisplay()
    {
        drv::DisplaySpec spec;
        spec.serial = 4200 + quint32(displays.size());
        spec.name = QStringLiteral("Display %1").arg(displays.size());
        const quint32 n = drv::addDisplay(spec);
        const drv::Tables t = curve(256, int(displays.size()));
        drv::setTables(n, t);
        displays.append(n);
        originals.append(t);
        screenIds.append(MakeScreenId(MakeDeviceId(spec.vendor, spec.model, n, spec.serial)));
        return n;
    }

    DisplayCtrl& start()
    {
        ctrl = std::make_unique<DisplayCtrl>();
        return *ctrl;
    }

    // Replaces a backend object by a spy around it, on the transition thread.
    void spyOn(const QString& backendId)
    {
        ctrl->RunOnTransitionSync([&] {
            BackendRegistration* b = ctrl->FindBackend(backendId);
            QVERIFY(b);
            b->control = std::make_unique<SpyControl>(backendId, std::move(b->control), &spyLog);
        });
    }

    // One whole pass (day and night, then smoothing) on the transition thread, between two of
    // its own passes: whatever a pass would do now has been done when this returns.
    void passBarrier()
    {
        ctrl->RunOnTransitionSync([this] {
            ctrl->TransitionSunriseSunset();
            ctrl->SmoothChangeColorTemp();
        });
    }

    // A new target set on the transition thread, so that no pass falls between the target and
    // the raised flag (such a pass would apply it, and the flag would write it once more).
    void setTarget(const QString& id, double colorTemp, double brightness, EnumDisplayMode mode)
    {
        ctrl->RunOnTransitionSync([=, this] { ctrl->SetTargetTransitionValue(id, colorTemp, brightness, mode); });
    }

    ScreenValue target(const QString& id)
    {
        ScreenValue v;
        ctrl->GetTargetTransitionValue(id, v.colorTemp, v.brightness, v.mode);
        return v;
    }

    // Every connected screen shows its target.
    bool settled()
    {
        const auto applied = ctrl->GetLastScreenValue();
        for (const QString& id : std::as_const(screenIds)) {
            const ScreenValue t = target(id);
            const ScreenValue c = applied.value(id);
            if (!applied.contains(id) || c.colorTemp != t.colorTemp || c.brightness != t.brightness
                || c.mode != t.mode)
                return false;
        }
        return true;
    }
};

#define SETTLE(fx)                                                                                                     \
    do {                                                                                                               \
        QTRY_VERIFY_WITH_TIMEOUT((fx).settled(), 20000);                                                               \
        (fx).passBarrier();                                                                                            \
    } while (false)
