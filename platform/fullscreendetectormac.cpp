/*
 * Decides whether the frontmost application shows a window covering its screen, using the
 * on-screen window list and the screen frames. Each checkFullScreen reads the front app, takes a
 * one-shot verdict, and counts streaks, so isFullScreen flips only after two agreeing verdicts in
 * a row. The streaks reset when the front process changes. Besides update() calls, Space changes
 * and app activations arm a debounced single-shot check. FullScreenDetectorMac owns the impl and
 * reports stableFrontAppName, or Unknown while none is settled.
 */
#include "fullscreendetectormac.h"

#include "sysapi/clock.h"
#include "sysapi/windows.h"

#include <limits>

namespace {
// Seconds since the epoch, with a fractional part, from the local clock; used to stamp the last
// Space and app changes.
double absoluteNow()
{
    return double(sysapi::clock::localNow().toMSecsSinceEpoch()) / 1000.0;
}
} // namespace

// Titles of this program's own windows; verdict skips them so they never count as the front app's
// full-screen window.
const QStringList& FullScreenDetectorImpl::ownTitles()
{
    static const QStringList titles{
        QStringLiteral("Soflumina Overlay"), QStringLiteral("LockScreenWindow"), QStringLiteral("PreBreakReminder"),
        QStringLiteral("FloatWindow"),       QStringLiteral("FocusWindow"),      QStringLiteral("FocusBlurWindow"),
    };
    return titles;
}

FullScreenDetectorImpl::FullScreenDetectorImpl()
{
    m_delayedCheck.setSingleShot(true);
    m_delayedCheck.setInterval(kRecheckDelayMs);
    QObject::connect(&m_delayedCheck, &QTimer::timeout, [this] { checkFullScreen(); });
    using namespace sysapi::notify;
    m_spaceToken = addObserver(Center::Workspace, kActiveSpaceDidChange, [this](const Notification&) { onSpaceChanged(); });
    m_appToken = addObserver(Center::Workspace, kDidActivateApplication, [this](const Notification&) { onAppChanged(); });
    // The first verdict is taken at construction, before any notification arrives.
    checkFullScreen();
}

FullScreenDetectorImpl::~FullScreenDetectorImpl()
{
    frontAppName.clear();
    stableFrontAppName = QString();
    using namespace sysapi::notify;
    removeObserver(Center::Workspace, m_spaceToken);
    removeObserver(Center::Workspace, m_appToken);
}

void FullScreenDetectorImpl::onSpaceChanged()
{
    lastSpaceChangeAt = absoluteNow();
    scheduleCheck();
}

void FullScreenDetectorImpl::onAppChanged()
{
    lastAppChangeAt = absoluteNow();
    scheduleCheck();
}

void FullScreenDetectorImpl::scheduleCheck()
{
    // Several changes in a row lead to one check, after the last of them.
    m_delayedCheck.start();
}

QList<FullScreenDetectorImpl::Screen> FullScreenDetectorImpl::screens()
{
    QList<Screen> out;
    // Frames are converted to a top-left origin to match window rectangles; the visible height and
    // top safe area feed the camera-housing case of coversScreen.
    for (const auto& s : sysapi::windows::screens())
        out.append({sysapi::windows::toTopLeft(s.frame), s.visibleFrame.height(), s.safeAreaTop});
    return out;
}

// Picks the screen with the largest overlap with rect. With no overlap anywhere it returns the
// first screen, and with no screens a default Screen. Ties keep the earlier screen, since only a
// strictly larger area replaces it.
FullScreenDetectorImpl::Screen FullScreenDetectorImpl::screenForRect(const QList<Screen>& screens, const QRectF& rect)
{
    if (screens.isEmpty())
        return {};
    Screen best = screens.first();
    double bestArea = 0;
    for (const Screen& s : screens) {
        const QRectF overlap = s.frame.intersected(rect);
        const double area = (overlap.width() > 0 && overlap.height() > 0) ? overlap.width() * overlap.height() : 0.0;
        if (area > bestArea) {
            bestArea = area;
            best = s;
        }
    }
    return best;
}

bool FullScreenDetectorImpl::coversScreen(const QRectF& r, const Screen& s)
{
    const QRectF& f = s.frame;
    // Covers when x, y, width and height all match within 6. Example: frame 0,0,1440x900 and
    // window 0,3,1440x897 match.
    if (qAbs(r.x() - f.x()) <= 6 && qAbs(r.y() - f.y()) <= 6 && qAbs(r.width() - f.width()) <= 6
        && qAbs(r.height() - f.height()) <= 6)
        return true;
    // Below a camera housing a full-screen window starts under the housing's strip.
    if (s.safeAreaTop > 0 && qAbs(r.width() - f.width()) <= 6) {
        const double topGap = qAbs(r.top() - f.top());
        return qAbs(r.x() - f.x()) <= 6 && topGap >= 20 && topGap <= 60
            && qAbs((r.y() + r.height()) - (f.y() + f.height())) <= 6 && r.height() - s.visibleHeight >= 20;
    }
    return false;
}

bool FullScreenDetectorImpl::verdict()
{
    const auto list = sysapi::windows::copyWindowList(sysapi::windows::OnScreenOnly);
    // Without a list or a front process the answer is no.
    if (!list || frontPid == 0)
        return false;
    const QList<Screen> all = screens();
    bool found = false;
    QRectF bestRect;
    double bestScore = 1e18, bestArea = 0;
    qsizetype bestIndex = std::numeric_limits<qsizetype>::max();
    for (qsizetype i = 0; i < list->size(); ++i) {
        const auto& w = list->at(i);
        // Only the front process's layer-0 windows that are not transparent count; own overlays
        // and Window Server entries are dropped.
        if (!w.ownerPid || *w.ownerPid != frontPid)
            continue;
        if (w.title && !w.title->isEmpty() && ownTitles().contains(*w.title))
            continue;
        if (w.ownerName && *w.ownerName == QLatin1String("Window Server"))
            continue;
        if (!w.layer || *w.layer != 0)
            continue;
        if (w.alpha && *w.alpha <= 0)
            continue;
        const auto b = w.rect();
        if (!b || b->width() < 300 || b->height() < 300)
            continue;
        // The window server's own full-screen flag, where it keeps one, settles it.
        if (w.fullScreen.value_or(false))
            return true;
        const QRectF f = screenForRect(all, *b).frame;
        // Distance from the window to its screen's frame, with position errors weighted 1.5 times
        // size errors. Example: window 0,25,1440x875 on frame 0,0,1440x900 scores 25 + 1.5 * 25 =
        // 62.5.
        const double score = qAbs(b->width() - f.width()) + qAbs(b->height() - f.height())
            + 1.5 * qAbs(b->x() - f.x()) + 1.5 * qAbs(b->y() - f.y());
        const double area = b->width() * b->height();
        // Lowest score wins. Within 0.01, the larger area wins, then the earlier position in the
        // list.
        const bool better = score < bestScore - 0.01
            || (qAbs(score - bestScore) < 0.01 && area > bestArea)
            || (qAbs(score - bestScore) < 0.01 && qAbs(area - bestArea) < 0.01 && i < bestIndex);
        if (better) {
            found = true;
            bestRect = *b;
            bestScore = score;
            bestArea = area;
            bestIndex = i;
        }
    }
    if (!found || bestRect.isEmpty())
        return false;
    // Only the single best candidate is tested against the cover rule, on the screen it overlaps
    // most.
    return coversScreen(bestRect, screenForRect(all, bestRect));
}

void FullScreenDetectorImpl::checkFullScreen()
{
    const auto front = sysapi::apps::frontmost();
    frontAppName = (front && !front->name.isNull()) ? front->name : QStringLiteral("Unknown");
    frontPid = front ? front->pid : 0;
    // A different front process restarts both streaks. While lastObservedPid is still 0, on the
    // first check, there is nothing to reset.
    if (lastObservedPid != 0 && lastObservedPid != frontPid) {
        enterStreak = 0;
        exitStreak = 0;
    }
    lastObservedPid = frontPid;

    // enterStreak counts full-screen verdicts while not full screen, and exitStreak counts the
    // opposite verdicts while full screen. Example: true, true sets isFullScreen on the second
    // check, while true, false, true leaves it unset.
    if (verdict()) {
        exitStreak = 0;
        if (isFullScreen) {
            enterStreak = 0;
            // While full screen, the stable name follows the front app on each agreeing check.
            stableFrontAppName = frontAppName;
        } else if (++enterStreak >= 2) {
            isFullScreen = true;
            stableFrontAppName = frontAppName;
        }
    } else {
        enterStreak = 0;
        if (isFullScreen) {
            if (++exitStreak >= 2) {
                isFullScreen = false;
                stableFrontAppName = QString();
            }
        } else {
            exitStreak = 0;
        }
    }
}

FullScreenDetectorMac::FullScreenDetectorMac()
    : m_impl(std::make_unique<FullScreenDetectorImpl>())
{
}

FullScreenDetectorMac::~FullScreenDetectorMac() = default;

void FullScreenDetectorMac::update()
{
    m_impl->checkFullScreen();
}

bool FullScreenDetectorMac::isFullScreen() const
{
    return m_impl->isFullScreen;
}

QString FullScreenDetectorMac::frontAppName() const
{
    // A null stable name, before full screen is settled or after it ends, reads as Unknown.
    return m_impl->stableFrontAppName.isNull() ? QStringLiteral("Unknown") : m_impl->stableFrontAppName;
}
