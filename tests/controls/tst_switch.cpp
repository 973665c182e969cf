/*
 * Tests two toggle controls: Switch, a checkbox with text and a track at its right end, and
 * SwitchBtn, a bare track button. Both are rendered to images, and pixels are read at points
 * derived from the track geometry the constants describe. The tests also drive the controls with
 * synthetic mouse and key input and poll the knob position over time. Both test classes run from
 * one main under a single QApplication, and the exit status combines the two runs.
 */
#include "controls/switch.h"
#include "controls/switchbtn.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QTest>

namespace {
// The constants follow the Switch's layout: a 26x16 track kept kRing pixels from the right edge.
constexpr int kTrackW = 26;
constexpr int kTrackH = 16;
constexpr int kRing = 3;   // kept around the track for the keyboard's focus ring

QImage renderOf(QWidget& w)
{
    // Filled transparent, so any pixel the widget does not paint reads alpha 0, which the
    // emptiness checks rely on.
    QImage img(w.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    // Only DrawChildren is passed, without DrawWindowBackground, so just the widget's own painting
    // lands in the image.
    w.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);   // no window background
    return img;
}

QRect trackRectOf(const QWidget& w)
{
    // For an 80x30 switch the track is at x = 80 - 26 - 3 = 51, y = (30 - 16) / 2 = 7.
    return QRect(w.width() - kTrackW - kRing, (w.height() - kTrackH) / 2, kTrackW, kTrackH);
}
} // namespace

class TestSwitch : public QObject {
    Q_OBJECT
private slots:
    void sizeHintFollowsTextAndFont_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("no text") << QString();
        QTest::newRow("short text") << QStringLiteral("Pomodoro Settings");
    }
    void sizeHintFollowsTextAndFont()
    {
        QFETCH(QString, text);
        Switch sw;
        sw.setText(text);
        const QFontMetrics fm(sw.font());
        // The width is the track and one ring, then either a second ring (no text) or the text's
        // advance plus an 8-pixel gap. The height is the larger of 22 (track plus two rings) and
        // the font height.
        const int width = kTrackW + kRing + (text.isEmpty() ? kRing : fm.horizontalAdvance(text) + 8);
        QCOMPARE(sw.sizeHint(), QSize(width, qMax(kTrackH + 2 * kRing, fm.height())));
    }

    // Track colour and knob place follow the knob position, clamped to [0, 1] when painted.
    void paintsTrackColourAndKnob_data()
    {
        QTest::addColumn<float>("position");
        QTest::addColumn<QColor>("track");
        QTest::addColumn<int>("knobOffset");
        QTest::newRow("off") << 0.0f << QColor(0xE5, 0xE7, 0xEB) << 0;
        QTest::newRow("on") << 1.0f << QColor(0x01, 0xbd, 0xd6) << 10;
        // The halfway colour is the midpoint of off and on: (0xE5 + 0x01) / 2 = 115, and likewise
        // 210 and 224. The knob offset of 5 is half of 26 - 16 = 10.
        QTest::newRow("half way") << 0.5f << QColor(115, 210, 224) << 5;
        QTest::newRow("beyond on") << 1.7f << QColor(0x01, 0xbd, 0xd6) << 10;
        QTest::newRow("below off") << -0.5f << QColor(0xE5, 0xE7, 0xEB) << 0;
    }
    void paintsTrackColourAndKnob()
    {
        QFETCH(float, position);
        QFETCH(QColor, track);
        QFETCH(int, knobOffset);
        Switch sw;
        sw.resize(80, 30);
        sw.setPosition(position);
        // Only painting clamps; the position reads back exactly as set, even at 1.7 or -0.5.
        QCOMPARE(sw.position(), position);   // stored unclamped

        const QImage img = renderOf(sw);
        const QRect t = trackRectOf(sw);
        const int row = t.top() + kTrackH / 2;
        // The knob centre sits kTrackH / 2 past its offset. For the on row in an 80x30 switch that
        // is 51 + 10 + 8 = 69, on row 7 + 8 = 15.
        const int knobCentre = t.left() + knobOffset + 8;
        QCOMPARE(img.pixelColor(knobCentre, row), QColor(Qt::white));
        // A track pixel beside the knob, on the side the knob is not.
        const int trackX = knobOffset >= 5 ? t.left() + 3 : t.left() + 22;
        QCOMPARE(img.pixelColor(trackX, row), track);
        // Right-aligned: nothing is painted left of the track.
        QCOMPARE(img.pixelColor(t.left() - 2, row).alpha(), 0);
        QCOMPARE(img.pixelColor(5, row).alpha(), 0);
    }

    void longTextIsElidedBeforeTheTrack()
    {
        Switch sw;
        // 200 W characters cannot fit in 140 pixels, so the text must be elided.
        sw.setText(QString(200, QLatin1Char('W')));
        sw.resize(140, 24);
        QPalette pal = sw.palette();
        pal.setColor(QPalette::WindowText, Qt::black);
        sw.setPalette(pal);
        const QImage img = renderOf(sw);
        bool textDrawn = false;
        for (int x = 0; x < 20; ++x)
            for (int y = 0; y < sw.height(); ++y)
                textDrawn |= img.pixelColor(x, y).alpha() > 0;
        QVERIFY(textDrawn);
        // The gap between the text area and the track stays clear.
        const int gapStart = trackRectOf(sw).left() - 8;
        for (int x = gapStart; x < trackRectOf(sw).left(); ++x)
            for (int y = 0; y < sw.height(); ++y)
                QCOMPARE(img.pixelColor(x, y).alpha(), 0);
    }

    void onlyTheTrackToggles()
    {
        QWidget host;
        Switch sw(&host);
        sw.setText(QStringLiteral("Blur background windows"));
        sw.setGeometry(0, 0, 240, 24);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QSignalSpy toggled(&sw, &QCheckBox::toggled);

        // A click on the text, unlike on a plain checkbox, does not toggle.
        QTest::mouseClick(&sw, Qt::LeftButton, {}, QPoint(10, 12));
        QCOMPARE(toggled.count(), 0);
        QVERIFY(!sw.isChecked());

        const QRect t = trackRectOf(sw);
        QTest::mouseClick(&sw, Qt::LeftButton, {}, t.center());
        QCOMPARE(toggled.count(), 1);
        QVERIFY(sw.isChecked());
        // Track edges count as inside.
        QTest::mouseClick(&sw, Qt::LeftButton, {}, t.topLeft());
        QVERIFY(!sw.isChecked());
        // Clicking one pixel left of the track changes nothing; the switch stays unchecked.
        QTest::mouseClick(&sw, Qt::LeftButton, {}, t.topLeft() - QPoint(1, 0));
        QVERIFY(!sw.isChecked());
    }

    void knobSlidesInFiftyMilliseconds()
    {
        Switch sw;
        QElapsedTimer clock;
        clock.start();
        sw.setChecked(true);
        QTRY_COMPARE_WITH_TIMEOUT(sw.position(), 1.0f, 2000);
        // At least 45 ms must pass before the knob arrives, which leaves some timer slack around
        // the 50 ms slide.
        QVERIFY2(clock.elapsed() >= 45, qPrintable(QString::number(clock.elapsed())));

        clock.restart();
        sw.setChecked(false);
        QTRY_COMPARE_WITH_TIMEOUT(sw.position(), 0.0f, 2000);
        QVERIFY(clock.elapsed() >= 45);
    }

    // A second change while the knob is under way starts from where the knob is.
    void reversalStartsFromTheCurrentPosition()
    {
        Switch sw;
        sw.setChecked(true);
        QTRY_COMPARE(sw.position(), 1.0f);
        // Stand the knob mid-way, as an unfinished slide would leave it.
        sw.setPosition(0.37f);
        sw.setChecked(false);
        // Unchecking does not move the knob at once; the slide starts from wherever the knob
        // stands.
        QCOMPARE(sw.position(), 0.37f);
        float previous = sw.position();
        QElapsedTimer clock;
        clock.start();
        while (sw.position() > 0.0f && clock.elapsed() < 2000) {
            QTest::qWait(2);
            // Polled every 2 ms, the position may only fall; any jump toward on fails here.
            QVERIFY(sw.position() <= previous);   // moves only towards off, no jump to on
            previous = sw.position();
        }
        QCOMPARE(sw.position(), 0.0f);

        // A real reversal in the middle of a slide.
        sw.setChecked(true);
        // About 20 ms into the slide, so the knob is caught between the ends.
        QTest::qWait(20);
        const float mid = sw.position();
        sw.setChecked(false);
        QCOMPARE(sw.position(), mid);
        QTRY_COMPARE(sw.position(), 0.0f);
    }

    void blockedSignalsLeaveTheKnobUntilShown()
    {
        QWidget host;
        Switch on(&host);
        Switch off(&host);
        off.setChecked(true);
        QTRY_COMPARE(off.position(), 1.0f);

        on.blockSignals(true);
        on.setChecked(true);
        on.blockSignals(false);
        off.blockSignals(true);
        off.setChecked(false);
        off.blockSignals(false);
        // Longer than a slide, so any slide started by the blocked changes would already have
        // finished.
        QTest::qWait(80);
        QCOMPARE(on.position(), 0.0f);
        QCOMPARE(off.position(), 1.0f);

        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // Until shown, the knobs stayed where they were, and on show the checked switch snaps to
        // on.
        QCOMPARE(on.position(), 1.0f);    // checked and at 0: jumps to on
        QCOMPARE(off.position(), 1.0f);   // unchecked: stays on the right
    }

    // The focus the Tab key brings shows as a ring around the track, clear of it and inside the
    // switch; a click's focus shows nothing.
    void theKeyboardsFocusRingsTheTrack_data()
    {
        QTest::addColumn<bool>("checked");
        QTest::newRow("off") << false;
        QTest::newRow("on") << true;
    }
    void theKeyboardsFocusRingsTheTrack()
    {
        QFETCH(bool, checked);
        QWidget host;
        Switch first(&host);
        Switch sw(&host);
        sw.setText(QStringLiteral("Blur background windows"));
        sw.setChecked(checked);
        first.setGeometry(0, 0, 40, 22);
        sw.setGeometry(0, 30, 240, sw.sizeHint().height());
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // The host must be the active window before keyboard focus and Tab reach the switches.
        QApplication::setActiveWindow(&host);
        QTest::qWait(80);   // the knob slides into place
        const QImage plain = renderOf(sw);
        sw.setFocus(Qt::MouseFocusReason);
        // Focus given by a mouse click leaves the rendering unchanged.
        QCOMPARE(renderOf(sw), plain);
        first.setFocus(Qt::MouseFocusReason);
        // Tab from the first switch gives sw focus with the keyboard's reason, which is what draws
        // the ring.
        QTest::keyClick(&first, Qt::Key_Tab);
        QVERIFY(sw.hasFocus());
        const QImage ringed = renderOf(sw);
        const QRect track = trackRectOf(sw);
        QPainterPath trackShape;
        trackShape.addRoundedRect(QRectF(track), kTrackH / 2, kTrackH / 2);
        int changed = 0;
        for (int y = 0; y < sw.height(); ++y)
            for (int x = 0; x < sw.width(); ++x) {
                if (ringed.pixel(x, y) == plain.pixel(x, y))
                    continue;
                ++changed;
                const QPointF p(x + 0.5, y + 0.5);
                // Pixel centres are tested. Each changed pixel must lie within kRing of the
                // track's rectangle but outside the track's rounded shape.
                QVERIFY2(QRectF(track).adjusted(-kRing, -kRing, kRing, kRing).contains(p) && !trackShape.contains(p),
                         qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            }
        // More than 2 * (26 + 16) = 84 changed pixels, so the ring goes around the track rather
        // than being a few stray pixels.
        QVERIFY(changed > 2 * (kTrackW + kTrackH));
    }
};

class TestSwitchBtn : public QObject {
    Q_OBJECT
private slots:
    void pressFlipsWithoutClick()
    {
        QWidget host;
        SwitchBtn btn(&host);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // The button has a fixed 26x16 size and never takes focus.
        QCOMPARE(btn.size(), QSize(26, 16));
        QCOMPARE(btn.focusPolicy(), Qt::NoFocus);

        QSignalSpy toggled(&btn, &SwitchBtn::toggled);
        QSignalSpy clicked(&btn, &QPushButton::clicked);
        QSignalSpy pressed(&btn, &QPushButton::pressed);
        QTest::mouseClick(&btn, Qt::LeftButton);
        QTest::mouseClick(&btn, Qt::LeftButton);
        QCOMPARE(toggled.count(), 2);
        QCOMPARE(toggled.at(0).at(0).toBool(), true);
        QCOMPARE(toggled.at(1).at(0).toBool(), false);
        // SwitchBtn toggles on each press, yet clicked and pressed are never emitted.
        QCOMPARE(clicked.count(), 0);
        QCOMPARE(pressed.count(), 0);
    }

    void paintsStateColourAndKnobSide_data()
    {
        QTest::addColumn<int>("presses");
        QTest::addColumn<QColor>("track");
        QTest::newRow("off") << 0 << QColor(0xE0, 0xE0, 0xE0);
        QTest::newRow("on") << 1 << QColor(0x00, 0xBC, 0xD4);
    }
    void paintsStateColourAndKnobSide()
    {
        QFETCH(int, presses);
        QFETCH(QColor, track);
        SwitchBtn btn;
        btn.resize(26, 16);
        for (int i = 0; i < presses; ++i)
            QTest::mousePress(&btn, Qt::LeftButton);
        const QImage img = renderOf(btn);
        const bool on = presses % 2 == 1;
        // The knob centre is at x = 26 - 16 + 2 + 6 = 18 when on and x = 8 when off. The track is
        // sampled at the opposite end.
        const int knobCentre = on ? 26 - 16 + 2 + 6 : 2 + 6;
        const int trackX = on ? 4 : 22;
        QCOMPARE(img.pixelColor(knobCentre, 8), QColor(Qt::white));
        QCOMPARE(img.pixelColor(trackX, 8), track);
    }
};

int main(int argc, char** argv)
{
    // Only one QApplication may exist, so both test objects share it instead of using QTEST_MAIN.
    QApplication app(argc, argv);
    int status = 0;
    {
        TestSwitch t;
        // The results are OR'ed, so a failure in either class gives a nonzero exit.
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TestSwitchBtn t;
        status |= QTest::qExec(&t, argc, argv);
    }
    return status;
}

#include "tst_switch.moc"
