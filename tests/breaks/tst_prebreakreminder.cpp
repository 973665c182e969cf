// The pre-break notice on an offscreen layout of three screens (one at negative x; the primary
// one is the leftmost): placement under the pointer, sliding in and out, the compact form's hover
// expansion, the 30-second countdown and the four buttons. Animations are checked by their
// duration and end value and then run to their end at once.

#include "breakwindowfixture.h"

#include "breaks/animatedtimelabel.h"
#include "breaks/paintedpushbutton.h"
#include "breaks/prebreakreminder.h"
#include "core/eventnames.h"
#include "tests/controls/test_translator.h"
#include "sysapi/testing/input_driver.h"
#include "tests/core/eventrecorder.h"

#include <QEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSequentialAnimationGroup>
#include <QTest>

using namespace breakfixture;

namespace {

QWidget* child(QWidget* w, const char* name)
{
    return w->findChild<QWidget*>(QString::fromLatin1(name));
}

QPushButton* button(QWidget* w, const QString& name)
{
    return w->findChild<QPushButton*>(name);
}

AnimatedTimeLabel* timerLabel(QWidget* w)
{
    return w->findChild<AnimatedTimeLabel*>(QStringLiteral("lblTimer"));
}

QAbstractAnimation* bounceOf(QWidget* w)
{
    return w->findChild<QSequentialAnimationGroup*>(QStringLiteral("chevronBounce"));
}

double opacityOf(QWidget* w)
{
    return static_cast<QGraphicsOpacityEffect*>(w->graphicsEffect())->opacity();
}

void send(QWidget* w, QEvent::Type type)
{
    if (type == QEvent::Enter) {
        QEnterEvent e(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), w->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(w, &e);
    } else {
        QEvent e(type);
        QApplication::sendEvent(w, &e);
    }
}

} // namespace

class TestPreBreakReminder : public QObject {
    Q_OBJECT

    QList<QPointer<PreBreakReminder>> m_cards;

    PreBreakReminder* make(bool compact, bool preview = false)
    {
        auto* card = new PreBreakReminder(nullptr, compact, preview);
        m_cards << card;
        return card;
    }
    // Shown and slid in.
    PreBreakReminder* shown(bool compact, bool preview = false)
    {
        PreBreakReminder* card = make(compact, preview);
        card->show();
        finish(animation(card, "slideIn"));
        return card;
    }

private slots:
    void init()
    {
        resetWorld();
        resetBreakSettings();
        sysapi::testing::input::movePointer({2000, 500});   // on the wide screen
    }
    void cleanup()
    {
        for (const QPointer<PreBreakReminder>& c : std::as_const(m_cards))
            delete c.data();
        m_cards.clear();
        sysapi::testing::clock::useRealTime();
    }

    // A freshly made card, before it is shown, already has its window flags, its fixed 450 px
    // width, the 30-second starting text and a running one-second countdown timer.
    void flagsAndForm()
    {
        PreBreakReminder* card = make(false);
        QCOMPARE(card->windowType(), Qt::ToolTip);
        QVERIFY(card->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(card->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(card->testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(card->testAttribute(Qt::WA_DeleteOnClose));
        QVERIFY(card->testAttribute(Qt::WA_ShowWithoutActivating));
        QVERIFY(card->styleSheet().contains(QStringLiteral("QFrame#containerFrame")));
        QCOMPARE(card->width(), 450);
        QCOMPARE(timerLabel(card)->timeText(), QStringLiteral("00:30"));
        QCOMPARE(child(card, "lblTitle")->property("text").toString(), QStringLiteral("Get ready to rest your eyes"));
        QCOMPARE(countdownTimerOf(card)->interval(), 1000);
        QVERIFY(countdownTimerOf(card)->isActive());
        QVERIFY(!static_cast<QLabel*>(child(card, "lblSnoozeChevron"))->pixmap().isNull());
        const QStringList names {"btnStartBreak", "btnAdd2m", "btnAdd5m", "btnAdd10m"};
        const QStringList texts {"Start Break", "+2 min", "+5 min", "+10 min"};
        for (int i = 0; i < 4; ++i) {
            QPushButton* b = button(card, names[i]);
            QCOMPARE(b->text(), texts[i]);
            QCOMPARE(b->height(), 28);
            QCOMPARE(b->cursor().shape(), Qt::PointingHandCursor);
            // Only the three snooze buttons are PaintedPushButtons; index 0, Start Break, is
            // checked to be a plain QPushButton.
            QCOMPARE(qobject_cast<PaintedPushButton*>(b) != nullptr, i > 0);
        }
    }

    // The screen under the pointer: its available area starts at x 1440 and is 1920 wide.
    void placement_data()
    {
        // The screen under (2000, 500) has an area from x 1440, 1920 wide, and every row expects y
        // 10. Left is 1440 + 10 = 1450, centre is 1440 + 735 = 2175 and right is 1440 + 1920 - 450
        // - 10 = 2900.
        QTest::addColumn<int>("position");
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::newRow("left") << 0 << QPoint(2000, 500) << 1450 << 10;
        QTest::newRow("centre") << 1 << QPoint(2000, 500) << 1440 + (1920 - 450) / 2 << 10;
        QTest::newRow("right") << 2 << QPoint(2000, 500) << 2900 << 10;
        // Any position code outside 0 to 2 falls back to centring, so 5 gives the same 2175 as row
        // "centre".
        QTest::newRow("unknown 5 reads centre") << 5 << QPoint(2000, 500) << 2175 << 10;
        // (-100, 1000) lies on the primary screen at x -1280, so the left placement is -1280 + 10
        // = -1270.
        QTest::newRow("screen at negative x") << 0 << QPoint(-100, 1000) << -1270 << 10;
        // The screen under (10, 10) ends at x 1440, so the right placement is 1440 - 450 - 10 =
        // 980.
        QTest::newRow("first screen, right") << 2 << QPoint(10, 10) << 1440 - 450 - 10 << 10;
        // A pointer on no screen places the card on the primary screen: -1280 + (1280 - 450) / 2 =
        // -865.
        QTest::newRow("outside every screen: primary") << 1 << QPoint(-5000, -5000) << -1280 + (1280 - 450) / 2 << 10;
        // (700, 950) is expected on the primary screen as well, and its right placement is -1280 +
        // 1280 - 450 - 10 = -460.
        QTest::newRow("below the first screen: primary") << 2 << QPoint(700, 950) << -450 - 10 << 10;
    }
    void placement()
    {
        QFETCH(int, position);
        QFETCH(QPoint, pointer);
        QFETCH(int, x);
        QFETCH(int, y);
        // Every primary-screen row relies on this layout, so a changed fixture fails here first
        // rather than in the arithmetic.
        QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(-1280, 0, 1280, 1024));
        CSetting::GetInstance()->SetRemindPosition(EnumRemindPosition(position));
        sysapi::testing::input::movePointer(pointer);
        // The position is already computed when the card is constructed, before show() is ever
        // called.
        PreBreakReminder* card = make(false);
        QCOMPARE(card->pos(), QPoint(x, y));

        // Shown 12 px above its place, it slides down into it.
        card->show();
        // show() starts the slide from 12 px above the target; finish() then jumps it to the end
        // value.
        QPropertyAnimation* in = animation(card, "slideIn");
        QCOMPARE(in->state(), QAbstractAnimation::Running);
        QCOMPARE(in->duration(), 180);
        QCOMPARE(in->easingCurve().type(), QEasingCurve::OutCubic);
        QCOMPARE(in->startValue().toPoint(), QPoint(x, y - 12));
        QCOMPARE(in->endValue().toPoint(), QPoint(x, y));
        finish(in);
        QCOMPARE(card->pos(), QPoint(x, y));
    }

    // Any other position is centred; without any screen the card stays where it is.
    void placementRule()
    {
        // topPositionOn takes the screen, the card width, the position code and a fallback point.
        QScreen* wide = QGuiApplication::screenAt({2000, 500});
        // Codes 7 and -1 both centre the card: 1440 + (1920 - 450) / 2 = 2175.
        QCOMPARE(PreBreakReminder::topPositionOn(wide, 450, 7, {}), QPoint(2175, 10));
        QCOMPARE(PreBreakReminder::topPositionOn(wide, 450, -1, {}), QPoint(2175, 10));
        // The right placement uses the width that is passed in: 1440 + 1920 - 300 - 10 = 3050.
        QCOMPARE(PreBreakReminder::topPositionOn(wide, 300, 2, {}), QPoint(1440 + 1920 - 300 - 10, 10));
        // Without a screen the fallback point comes back unchanged.
        QCOMPARE(PreBreakReminder::topPositionOn(nullptr, 450, 1, {40, 50}), QPoint(40, 50));
    }

    // Where the pointer is when the card is shown counts, not where it was when it was made.
    void showingPlacesUnderThePointerAgain()
    {
        // The card is made while init's pointer is on the wide screen, then the pointer moves
        // before show.
        PreBreakReminder* card = make(false);
        sysapi::testing::input::movePointer({100, 100});
        card->show();
        // With the reset settings the card centres on the screen under (100, 100): (1440 - 450) /
        // 2 = 495.
        QCOMPARE(animation(card, "slideIn")->endValue().toPoint(), QPoint((1440 - 450) / 2, 10));
    }

    void sizesOfBothForms_data()
    {
        QTest::addColumn<bool>("compact");
        QTest::addColumn<int>("height");
        QTest::newRow("full") << false << 110;
        QTest::newRow("compact") << true << 60;
    }
    // The 50 px between the two heights is the footer, which the compact form hides and fades to 0
    // while it shows the chevron.
    void sizesOfBothForms()
    {
        QFETCH(bool, compact);
        QFETCH(int, height);
        PreBreakReminder* card = shown(compact);
        QCOMPARE(card->size(), QSize(450, height));
        QCOMPARE(child(card, "containerFrame")->height(), height);
        QCOMPARE(child(card, "footerSection")->isVisible(), !compact);
        QCOMPARE(opacityOf(child(card, "footerSection")), compact ? 0.0 : 1.0);
        QCOMPARE(opacityOf(child(card, "lblSnoozeChevron")), compact ? 1.0 : 0.0);
        QCOMPARE(card->hoverProgress(), compact ? 0.0 : 1.0);
        QCOMPARE(bounceOf(card)->state(), QAbstractAnimation::Running);   // once slid in
        // A loop count of -1 repeats forever, so Qt reports the group's total duration as -1.
        QCOMPARE(bounceOf(card)->loopCount(), -1);
        QCOMPARE(bounceOf(card)->totalDuration(), -1);
    }

    void compactGrowsAndShrinksWithTheHover()
    {
        PreBreakReminder* card = shown(true);
        QWidget* footer = child(card, "footerSection");
        QPropertyAnimation* hover = animation(card, "hoverAnimation");

        // Entering expands the compact card: the hover animation runs toward 1 and the chevron
        // bounce stops.
        send(card, QEvent::Enter);
        QVERIFY(card->isExpanded());
        QCOMPARE(hover->state(), QAbstractAnimation::Running);
        QCOMPARE(hover->duration(), 400);
        QCOMPARE(hover->endValue().toDouble(), 1.0);
        QCOMPARE(hover->easingCurve().type(), QEasingCurve::OutCubic);
        QCOMPARE(bounceOf(card)->state(), QAbstractAnimation::Stopped);

        // Leaving part-way back takes the remaining fraction of the 400 ms.
        hover->setCurrentTime(83);   // OutCubic: about half-way
        QVERIFY(footer->isVisible());
        const double reached = card->hoverProgress();
        QVERIFY(reached > 0.45 && reached < 0.55);
        // The height follows the progress: 60 + round(50 × 0.498) = 85.
        QCOMPARE(card->height(), 60 + qRound(50 * reached));
        send(card, QEvent::Leave);
        QVERIFY(!card->isExpanded());
        QCOMPARE(hover->state(), QAbstractAnimation::Running);
        // The shrink starts from the value the grow reached, so there is no jump back to 1.
        QCOMPARE(hover->startValue().toDouble(), reached);
        QCOMPARE(hover->endValue().toDouble(), 0.0);
        // The duration scales with the distance left, here about 0.498 × 400 ≈ 199 ms.
        QCOMPARE(hover->duration(), qRound(reached * 400));
        finish(hover);
        QCOMPARE(card->height(), 60);
        QVERIFY(!footer->isVisible());
        // The bounce resumes only once the card is fully closed again.
        QCOMPARE(bounceOf(card)->state(), QAbstractAnimation::Running);

        // All the way open.
        send(card, QEvent::Enter);
        finish(hover);
        QCOMPARE(card->height(), 110);
        QCOMPARE(child(card, "containerFrame")->height(), 110);
        QCOMPARE(opacityOf(footer), 1.0);
        QCOMPARE(opacityOf(child(card, "lblSnoozeChevron")), 0.0);
        QVERIFY(footer->isVisible());
    }

    // Only the compact form reacts to hover, so the full card never counts as expanded and its
    // hover animation stays idle.
    void fullFormIgnoresTheHover()
    {
        PreBreakReminder* card = shown(false);
        send(card, QEvent::Enter);
        QVERIFY(!card->isExpanded());
        QCOMPARE(animation(card, "hoverAnimation")->state(), QAbstractAnimation::Stopped);
        send(card, QEvent::Leave);
        QCOMPARE(card->height(), 110);
        QVERIFY(child(card, "footerSection")->isVisible());
    }

    void hoverProgressAndChevron_data()
    {
        // Progress outside 0 to 1 is clamped, so -0.5 acts as 0 and 2.0 acts as 1. The heights are
        // 60 + round(50 × v), for example 75 at 0.3 and 85 at 0.5, and the chevron moves from y 4
        // to y 9.
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("chevronY");
        QTest::newRow("below 0") << -0.5 << 60 << 4;
        QTest::newRow("0") << 0.0 << 60 << 4;
        QTest::newRow("0.3") << 0.3 << 75 << 5;
        QTest::newRow("0.5") << 0.5 << 85 << 6;
        QTest::newRow("1") << 1.0 << 110 << 9;
        QTest::newRow("above 1") << 2.0 << 110 << 9;
    }
    void hoverProgressAndChevron()
    {
        QFETCH(double, value);
        QFETCH(int, height);
        QFETCH(int, chevronY);
        PreBreakReminder* card = shown(true);
        // The bounce is stopped so the chevron's y reflects the progress alone.
        bounceOf(card)->stop();
        card->setHoverProgress(value);
        QCOMPARE(card->height(), height);
        QCOMPARE(PreBreakReminder::contentHeightForProgress(value), height);
        // For these heights the window is exactly as tall as its content.
        QCOMPARE(card->windowHeightForContent(height), height);
        QCOMPARE(child(card, "lblSnoozeChevron")->y(), chevronY);
        QCOMPARE(child(card, "footerSection")->isVisible(), value > 0);
        // A bounce offset of -3.7 puts the chevron at y 1 in every row, whatever the progress.
        card->setSnoozeChevronBounce(-3.7);
        QCOMPARE(child(card, "lblSnoozeChevron")->y(), 1);
    }

    // Each updateCountdown call stands for one tick of the one-second timer, so the test needs no
    // waiting.
    void countdown()
    {
        PreBreakReminder* card = shown(false);
        AnimatedTimeLabel* label = timerLabel(card);
        const QColor teal(0x0F, 0x7E, 0x8E), red(0xEF, 0x44, 0x44);
        for (int left = 29; left >= 1; --left) {
            card->updateCountdown();
            QCOMPARE(label->timeText(), QStringLiteral("00:%1").arg(left, 2, 10, QLatin1Char('0')));
            // The text is red with 5 to 1 seconds left and teal above that.
            QCOMPARE(label->textColor(), left < 6 ? red : teal);
            QVERIFY(countdownTimerOf(card)->isActive());
            QCOMPARE(animation(card, "slideOut")->state(), QAbstractAnimation::Stopped);
        }
        // The 30th tick keeps 00:01 on the label rather than showing 00:00; it stops the timer and
        // starts the slide-out.
        card->updateCountdown();   // the 30th second: the break starts
        QCOMPARE(label->timeText(), QStringLiteral("00:01"));
        QVERIFY(!countdownTimerOf(card)->isActive());
        QCOMPARE(animation(card, "slideOut")->state(), QAbstractAnimation::Running);
    }

    // The card slides 12 px up and closes; its opacity never changes.
    void closingSlidesAwayAndDeletes()
    {
        PreBreakReminder* card = shown(true);
        // The QPointer turns null once the card is deleted, which shows that closing destroys it.
        const QPointer<PreBreakReminder> held(card);
        const QPoint at = card->pos();
        // Closing stops the countdown and the bounce and starts a 180 ms InCubic slide 12 px
        // upward.
        card->fadeOutAndClose();
        QPropertyAnimation* out = animation(card, "slideOut");
        QCOMPARE(out->state(), QAbstractAnimation::Running);
        QCOMPARE(out->duration(), 180);
        QCOMPARE(out->easingCurve().type(), QEasingCurve::InCubic);
        QCOMPARE(out->startValue().toPoint(), at);
        QCOMPARE(out->endValue().toPoint(), at - QPoint(0, 12));
        QVERIFY(!countdownTimerOf(card)->isActive());
        QCOMPARE(bounceOf(card)->state(), QAbstractAnimation::Stopped);

        out->setCurrentTime(90);
        // A second close while sliding leaves the running animation as it was, without restarting
        // it.
        card->fadeOutAndClose();   // again while sliding: nothing changes
        QCOMPARE(out->endValue().toPoint(), at - QPoint(0, 12));
        QCOMPARE(out->currentTime(), 90);
        finish(out);
        QCOMPARE(card->pos(), at - QPoint(0, 12));
        QCOMPARE(card->windowOpacity(), 1.0);
        QVERIFY(!card->isVisible());
        // Once the deferred deletions are processed the pointer is null, so a single close both
        // hid and deleted the card.
        flushDeletes();
        QVERIFY(held.isNull());
    }

    void buttons_data()
    {
        // Live snooze buttons post TimerDelay with their minutes as the payload, and Start Break
        // posts TimerBreak with no payload. Close posts nothing, and each of these closes the
        // card. In preview nothing is posted and only close closes the card.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("preview");
        QTest::addColumn<QString>("event");   // empty: nothing posted
        QTest::addColumn<QVariant>("payload");
        QTest::addColumn<bool>("closes");
        QTest::newRow("+2 min") << "btnAdd2m" << false << Events::TimerDelay << QVariant(2) << true;
        QTest::newRow("+5 min") << "btnAdd5m" << false << Events::TimerDelay << QVariant(5) << true;
        QTest::newRow("+10 min") << "btnAdd10m" << false << Events::TimerDelay << QVariant(10) << true;
        QTest::newRow("Start Break") << "btnStartBreak" << false << Events::TimerBreak << QVariant() << true;
        QTest::newRow("close") << "btnClose" << false << QString() << QVariant() << true;
        QTest::newRow("preview +2 min") << "btnAdd2m" << true << QString() << QVariant() << false;
        QTest::newRow("preview +5 min") << "btnAdd5m" << true << QString() << QVariant() << false;
        QTest::newRow("preview +10 min") << "btnAdd10m" << true << QString() << QVariant() << false;
        QTest::newRow("preview Start Break") << "btnStartBreak" << true << QString() << QVariant() << false;
        QTest::newRow("preview close") << "btnClose" << true << QString() << QVariant() << true;
    }
    void buttons()
    {
        QFETCH(QString, name);
        QFETCH(bool, preview);
        QFETCH(QString, event);
        QFETCH(QVariant, payload);
        QFETCH(bool, closes);
        EventRecorder recorder;
        PreBreakReminder* card = shown(false, preview);
        QPushButton* b = button(card, name);
        QVERIFY(b->isEnabled());
        QTest::mouseClick(b, Qt::LeftButton);
        // An empty event column means the recorder must have seen no posted event at all.
        if (event.isEmpty()) {
            QVERIFY(recorder.posted.isEmpty());
        } else {
            QCOMPARE(recorder.posted.size(), 1);
            QCOMPARE(recorder.posted.first().first, event);
            QCOMPARE(recorder.posted.first().second, payload);
        }
        // Closing shows up as a running slide-out and a stopped countdown; a card that stays open
        // keeps counting.
        QCOMPARE(animation(card, "slideOut")->state() == QAbstractAnimation::Running, closes);
        QCOMPARE(countdownTimerOf(card)->isActive(), !closes);
    }

    // Even a preview card, whose break buttons do nothing, closes on the 30th tick.
    void previewStillClosesAtTheEndOfTheCountdown()
    {
        PreBreakReminder* card = shown(false, true);
        for (int i = 0; i < 30; ++i)
            card->updateCountdown();
        QCOMPARE(animation(card, "slideOut")->state(), QAbstractAnimation::Running);
    }

    void snoozeButtons_data()
    {
        QTest::addColumn<bool>("restTimer");
        QTest::addColumn<bool>("delayTimer");
        QTest::addColumn<int>("taken");
        QTest::addColumn<int>("allowed");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("none taken") << true << true << 0 << 2 << true;
        QTest::newRow("one of two") << true << true << 1 << 2 << true;
        QTest::newRow("two of two") << true << true << 2 << 2 << false;
        QTest::newRow("none allowed") << true << true << 0 << 0 << false;
        QTest::newRow("snoozing off") << true << false << 0 << 3 << false;
        QTest::newRow("break timer off") << false << true << 0 << 3 << false;
    }
    // The snooze buttons are expected to be enabled only when both timers are on and fewer snoozes
    // have been taken than are allowed. Start Break stays enabled in every row.
    void snoozeButtons()
    {
        QFETCH(bool, restTimer);
        QFETCH(bool, delayTimer);
        QFETCH(int, taken);
        QFETCH(int, allowed);
        QFETCH(bool, enabled);
        CSetting* s = CSetting::GetInstance();
        s->EnableRestTimer(restTimer);
        s->EnableDelayTimer(delayTimer);
        s->SetDelayTimes(allowed);
        // Each AddTimerDelayedTimes call counts one snooze as already taken.
        for (int i = 0; i < taken; ++i)
            s->AddTimerDelayedTimes();
        // The enabled state is read at construction, so the card is never shown.
        PreBreakReminder* card = make(false);
        for (const char* name : {"btnAdd2m", "btnAdd5m", "btnAdd10m"})
            QCOMPARE(button(card, QString::fromLatin1(name))->isEnabled(), enabled);
        QVERIFY(button(card, QStringLiteral("btnStartBreak"))->isEnabled());
    }

    // The window list and the window switcher name the card, in the user's language.
    void titleNamesTheCard()
    {
        // With no translator installed, the source text is the title.
        QCOMPARE(make(false)->windowTitle(), QStringLiteral("Break reminder"));
        MapTranslator german;
        // The translation is keyed by the "PreBreakReminder" context and the source text.
        german.add("PreBreakReminder", "Break reminder", QStringLiteral("Pausenerinnerung"));
        QCoreApplication::installTranslator(&german);
        PreBreakReminder* card = make(true);
        // The translator is removed before the check, yet the title stays German, because it was
        // set at construction.
        QCoreApplication::removeTranslator(&german);
        QCOMPARE(card->windowTitle(), QStringLiteral("Pausenerinnerung"));
    }

    // A long start text (French) takes the room the short snooze texts leave; every text shows whole.
    void buttonTextsFitTheRow()
    {
        MapTranslator french;
        french.add("PreBreakReminder", "Start Break", QStringLiteral("Commencer la pause"));
        QCoreApplication::installTranslator(&french);
        PreBreakReminder* card = shown(false);
        QCoreApplication::removeTranslator(&french);
        QPushButton* start = button(card, QStringLiteral("btnStartBreak"));
        QCOMPARE(start->text(), QStringLiteral("Commencer la pause"));
        // Start Break must be at least as wide as its size hint so that the long French text shows
        // whole.
        QVERIFY2(start->width() >= start->sizeHint().width(),
                 qPrintable(QStringLiteral("%1 < %2").arg(start->width()).arg(start->sizeHint().width())));
        for (const char* name : {"btnAdd2m", "btnAdd5m", "btnAdd10m"}) {
            auto* b = static_cast<PaintedPushButton*>(button(card, QString::fromLatin1(name)));
            // A snooze text needs its advance plus the padding on both sides. Each snooze button
            // must also lie entirely to the right of Start Break.
            const int need = b->fontMetrics().horizontalAdvance(b->text()) + 2 * b->horizontalPadding();
            QVERIFY2(b->width() >= need, name);
            QVERIFY2(b->x() > start->geometry().right(), name);
        }
    }

    // Presses and moves on the card are accepted without moving it or stopping its countdown.
    void pressesAndDragsAreSwallowed()
    {
        PreBreakReminder* card = shown(false);
        const QPoint at = card->pos();
        // Events are sent directly, so each is handled before the acceptance check.
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseMove}) {
            QMouseEvent e(type, QPointF(200, 30), card->mapToGlobal(QPointF(200, 30)), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(card, &e);
            QVERIFY(e.isAccepted());
        }
        QCOMPARE(card->pos(), at);
        QVERIFY(countdownTimerOf(card)->isActive());
    }
};

// QTEST_MAIN builds the application and runs each private slot as a test, with init before and
// cleanup after each one.
QTEST_MAIN(TestPreBreakReminder)
#include "tst_prebreakreminder.moc"
