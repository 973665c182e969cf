// The break window at 1440 x 900 (two gradient presets, a custom picture, strict mode) and the
// pre-break notice (full, compact, expanded, and red in its last seconds).

#include "gallery.h"

#include "breaks/lockscreenwindow.h"
#include "breaks/prebreakreminder.h"
#include "breaks/skipwaitbutton.h"
#include "core/csetting.h"
#include "sysapi/testing/clock_driver.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QDateTime>
#include <QImage>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPropertyAnimation>
#include <QRadialGradient>
#include <QScreen>
#include <QTemporaryDir>

#include <cmath>

namespace {

// Jumps a running animation to its end so the shot shows its final state. A null pointer or an
// animation that is not running is left alone.
void finish(QAbstractAnimation* a)
{
    if (a && a->state() == QAbstractAnimation::Running)
        a->setCurrentTime(a->totalDuration());
}

// Looks the animation up by object name among the owner's descendants. If none matches, findChild
// returns null and finish does nothing.
void finishNamed(QObject* owner, const char* name)
{
    finish(owner->findChild<QPropertyAnimation*>(QString::fromLatin1(name)));
}

// A calm landscape for the custom-picture shot: dusk sky, a low sun and two rows of hills.
QString writeLandscape(const QTemporaryDir& dir)
{
    // The picture is 1600 by 1000 and is saved as a PNG in the temporary directory. The returned
    // path is valid only while that directory exists.
    QImage image(1600, 1000, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 1000);
    sky.setColorAt(0.0, QColor(0x1E, 0x3A, 0x5F));
    sky.setColorAt(0.55, QColor(0xE8, 0x8D, 0x67));
    sky.setColorAt(1.0, QColor(0xF6, 0xC1, 0x77));
    p.fillRect(image.rect(), sky);
    QRadialGradient sun(QPointF(1100, 560), 140);
    sun.setColorAt(0.0, QColor(255, 236, 190));
    sun.setColorAt(0.6, QColor(255, 214, 150, 200));
    sun.setColorAt(1.0, QColor(255, 200, 140, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    p.drawEllipse(QPointF(1100, 560), 140, 140);
    auto hills = [&p](int base, int amplitude, const QColor& color, double phase) {
        QPainterPath path(QPointF(0, 1000));
        // Samples the ridge every 20 pixels from 0 to 1600, which is 81 points. The path starts
        // and ends on the bottom edge, so closing it fills everything below the ridge.
        for (int x = 0; x <= 1600; x += 20)
            path.lineTo(x, base - amplitude * std::sin(x / 260.0 + phase));
        path.lineTo(1600, 1000);
        path.closeSubpath();
        p.fillPath(path, color);
    };
    hills(720, 60, QColor(0x5B, 0x4B, 0x6E), 0.0);
    hills(820, 45, QColor(0x2F, 0x2A, 0x45), 1.7);
    p.end();
    const QString path = dir.filePath(QStringLiteral("landscape.png"));
    image.save(path);
    return path;
}

// The notice's footer and chevron are drawn through opacity effects: take it from the screen.
void shootFromScreen(gallery::Shooter& shooter, QWidget* widget, const QString& name)
{
    // grabScreen reads the pixels on screen instead of rendering the widget, so parts drawn
    // through opacity effects appear in the image.
    shooter.save(shooter.grabScreen(widget), name);
}

void shootBreakWindow(gallery::Shooter& shooter, const QString& name, bool holding = false)
{
    // Deleting through the QPointer at the end does nothing if the window was already destroyed,
    // because data() is then null.
    QPointer<LockScreenWindow> w = new LockScreenWindow(nullptr, 5 * 60, 3, nullptr);
    // The window is fixed at 1440 by 900 whatever the real screen size.
    w->setGeometry(0, 0, 1440, 900);
    if (holding) {
        // Held for a second of the three: the button says to keep holding and fills up.
        namespace clk = sysapi::testing::clock;
        w->show();
        gallery::settle();
        auto* skip = w->findChild<SkipWaitButton*>(QStringLiteral("skip_btn"));
        const QPointF at(20, 20);
        QMouseEvent press(QEvent::MouseButtonPress, at, skip->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(skip, &press);
        // The hold moves forward only when the test clock advances. updateWaitingState makes the
        // button read the clock, and the short settle lets the repaint land before the shot.
        clk::advance(1000);
        skip->updateWaitingState();
        gallery::settle(50);
        shooter.shoot(w, name);
        // The release comes after the shot, so the window is deleted with its button no longer
        // held.
        QMouseEvent release(QEvent::MouseButtonRelease, at, skip->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(skip, &release);
    } else {
        shooter.shoot(w, name);
    }
    delete w.data();
}

void breakWindows(gallery::Shooter& shooter)
{
    // Fade, alpha, custom wallpaper and strict mode start switched off, so each shot below changes
    // only the setting it is about.
    CSetting* s = CSetting::GetInstance();
    s->EnableLockFade(false);
    s->EnableLockAlpha(false);
    s->Enable24Format(true);
    s->EnableCustomWallpaper(false);
    s->EnableForceRest(false);

    s->SetLockBgStyle(1);
    shootBreakWindow(shooter, QStringLiteral("breakwindow_preset1"));
    s->SetLockBgStyle(15);
    shootBreakWindow(shooter, QStringLiteral("breakwindow_preset15"));
    shootBreakWindow(shooter, QStringLiteral("breakwindow_holding"), true);

    // The directory has to outlive the custom-picture shot because the wallpaper path points into
    // it; it is removed when breakWindows returns.
    const QTemporaryDir dir;
    s->EnableCustomWallpaper(true);
    s->SetLockWallpaperPath(writeLandscape(dir));
    shootBreakWindow(shooter, QStringLiteral("breakwindow_custom_image"));
    // The custom wallpaper and its path are cleared right away, so the strict shot uses a gradient
    // style again.
    s->EnableCustomWallpaper(false);
    s->SetLockWallpaperPath(QString());

    s->SetLockBgStyle(6);
    s->EnableForceRest(true);
    shootBreakWindow(shooter, QStringLiteral("breakwindow_strict"));
    s->EnableForceRest(false);
}

enum class Notice { Full, Compact, Expanded, LastSeconds };

void shootNotice(gallery::Shooter& shooter, Notice kind, const QString& name)
{
    // The second argument is true only for the Compact and Expanded kinds.
    QPointer<PreBreakReminder> card = new PreBreakReminder(nullptr, kind == Notice::Compact || kind == Notice::Expanded, true);
    card->show();
    // The slide-in is finished at once so the notice is shot in its final place.
    finishNamed(card, "slideIn");
    if (kind == Notice::Expanded) {
        card->setExpanded(true);
        finishNamed(card, "hoverAnimation");
    }
    if (kind == Notice::LastSeconds) {
        // The last-seconds kind drives the countdown with 25 direct updateCountdown calls instead
        // of waiting on a timer.
        for (int i = 0; i < 25; ++i)
            card->updateCountdown();
        gallery::settle(260);   // let the digits finish rolling
    }
    shootFromScreen(shooter, card, name);
    delete card.data();
}

void notices(gallery::Shooter& shooter)
{
    CSetting* s = CSetting::GetInstance();
    s->EnableRestTimer(true);
    s->EnableDelayTimer(true);
    shootNotice(shooter, Notice::Full, QStringLiteral("prebreak_full"));
    shootNotice(shooter, Notice::Compact, QStringLiteral("prebreak_compact"));
    shootNotice(shooter, Notice::Expanded, QStringLiteral("prebreak_expanded"));
    shootNotice(shooter, Notice::LastSeconds, QStringLiteral("prebreak_red_0005"));
}

const gallery::PageRegistrar registrar(QStringLiteral("breakwindows"), [](gallery::Shooter& shooter) {
    // Pinning local time to one fixed moment keeps any time the windows show the same on every
    // run. Real time is restored after both sections.
    sysapi::testing::clock::setLocalNow(QDateTime(QDate(2026, 1, 5), QTime(14, 25)));
    breakWindows(shooter);
    notices(shooter);
    sysapi::testing::clock::useRealTime();
});

} // namespace
