#pragma once
// Three other programs' windows side by side under a window manager and a compositing manager,
// with the spotlight's layer below the front one, and what the screen shows at their centres
// and on the desktop: the scene the spotlight's switching is read on.

#include "tests/focus/spotlightdesktop.h"

#include <QStringList>

namespace spotlightdesktop {

inline bool fullColour(quint32 shown, quint32 colour)
{
    return x11desktop::dimmed(shown, colour, 0.0);
}

inline QString hex(quint32 c)
{
    return QStringLiteral("#%1").arg(c, 6, 16, QLatin1Char('0'));
}

// Whether two colours read differ by a few levels per channel at most.
inline bool sameColour(quint32 a, quint32 b)
{
    for (int shift : {0, 8, 16})
        if (qAbs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > 4)
            return false;
    return true;
}

// The same for two reads of the points.
inline bool sameColours(const QList<quint32>& a, const QList<quint32>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!sameColour(a[i], b[i]))
            return false;
    return true;
}

class ThreeWindows : protected EditorAndViewer {
protected:
    static constexpr int kWindows = 3;
    static inline const QRect kAreas[kWindows] = {{100, 150, 400, 300}, {760, 150, 400, 300}, {1420, 150, 400, 300}};
    static constexpr quint32 kColours[kWindows] = {0xd04040, 0x40c040, 0x4060e0};
    static inline const QPoint kDesktop{960, 800};

    x11desktop::StandInProcess thirdProcess;
    xcb_window_t windows[kWindows] = {};
    quint32 desktopColour = 0;

    // The points read: the windows' centres, then the desktop.
    static QList<QPoint> points()
    {
        QList<QPoint> out;
        for (const QRect& area : kAreas)
            out.append(area.center());
        out.append(kDesktop);
        return out;
    }

    // Shows the windows under the window manager and the compositing manager (xcompmgr unless
    // another is named), the last one in front, and waits until each shows its colour.
    void showThree(const QString& windowManager, x11desktop::Compositor& compositor,
                   const QString& compositingManager = QStringLiteral("xcompmgr"))
    {
        QVERIFY(useWindowManager(windowManager));
        QVERIFY(compositor.start(client, compositingManager));
        const qint64 pids[kWindows] = {editorProcess.pid(), viewerProcess.pid(), thirdProcess.pid()};
        for (int i = 0; i < kWindows; ++i) {
            windows[i] = showAndActivate(kAreas[i], pids[i], "Window" + QByteArray::number(i), kColours[i]);
            QVERIFY(windows[i]);
        }
        QTRY_COMPARE_WITH_TIMEOUT(Platform::WindowManager::instance()->getForegroundWindow().number(),
                                  windows[kWindows - 1], 20000);
        for (int i = 0; i < kWindows; ++i)
            QTRY_COMPARE_WITH_TIMEOUT(client.pixel(kAreas[i].center()).value_or(0), kColours[i], 20000);
        // A compositing manager fills a desktop without a picture of its own grey, once it has
        // drawn its first frame (picom may do so after the windows).
        QTRY_VERIFY_WITH_TIMEOUT((desktopColour = client.pixel(kDesktop).value_or(0)) != 0, 20000);
    }

    // Whether a read shows window `front` lit and every other point dimmed at the opacity.
    bool settled(const QList<quint32>& read, int front, double opacity = kOpacity) const
    {
        if (read.size() != kWindows + 1 || !fullColour(read[front], kColours[front]))
            return false;
        for (int i = 0; i < kWindows; ++i)
            if (i != front && !x11desktop::dimmed(read[i], kColours[i], opacity))
                return false;
        return x11desktop::dimmed(read[kWindows], desktopColour, opacity);
    }
    // What the points show with the layers as the spotlight holds them: each window's colour
    // under every layer that shows above its frame, the desktop's under every one that shows.
    QList<quint32> expectedRead()
    {
        const QList<quint32> stack = client.topLevels();   // bottom to top
        QList<std::pair<qsizetype, double>> shown;         // place in the stack, opacity
        for (FocusBlurWindow* layer : layers())
            if (layer->isVisible() && layer->immediateOpacity() > 0.0)
                shown.append({stack.indexOf(quint32(layer->winId())), layer->immediateOpacity()});
        QList<quint32> out;
        for (int p = 0; p <= kWindows; ++p) {
            const qsizetype place = p < kWindows ? stack.indexOf(client.topLevelOf(windows[p])) : -1;
            double through = 1.0;
            for (const auto& [at, opacity] : std::as_const(shown))
                if (at > place)
                    through *= 1.0 - opacity;
            const quint32 colour = p < kWindows ? kColours[p] : desktopColour;
            quint32 dimmedColour = 0;
            for (int shift : {0, 8, 16})
                dimmedColour |= quint32(qRound(((colour >> shift) & 0xff) * through)) << shift;
            out.append(dimmedColour);
        }
        return out;
    }
    // The points read now.
    QList<quint32> readNow()
    {
        QList<quint32> out;
        for (const QPoint& p : points())
            out.append(client.pixel(p).value_or(0));
        return out;
    }
    // Whether a read shows every point at its full colour.
    bool nothingDimmed(const QList<quint32>& read) const
    {
        if (read.size() != kWindows + 1)
            return false;
        for (int i = 0; i < kWindows; ++i)
            if (!fullColour(read[i], kColours[i]))
                return false;
        return fullColour(read[kWindows], desktopColour);
    }
    // Whether a point that stays dimmed (every window but those in `lit`, and the desktop)
    // shows its full colour in a read; `described` gets which.
    bool undimmed(const QList<quint32>& read, const QList<int>& lit, QStringList* described = nullptr) const
    {
        QStringList seen;
        for (int i = 0; i < kWindows; ++i)
            if (!lit.contains(i) && fullColour(read[i], kColours[i]))
                seen << QStringLiteral("window %1 at %2").arg(i).arg(hex(read[i]));
        if (fullColour(read[kWindows], desktopColour))
            seen << QStringLiteral("the desktop at %1").arg(hex(read[kWindows]));
        if (described)
            *described += seen;
        return !seen.isEmpty();
    }
};

} // namespace spotlightdesktop
