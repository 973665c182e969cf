#include "controls/colorslider.h"
#include "controls/tiplabel.h"
#include "sysapi/testing/clock_driver.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyleOptionSlider>
#include <QTest>

namespace {
QRect subRect(ColorSlider& s, QStyle::SubControl sc)
{
    QStyleOptionSlider opt;
    opt.initFrom(&s);
    opt.subControls = QStyle::SC_None;
    opt.activeSubControls = QStyle::SC_None;
    opt.orientation = s.orientation();
    opt.maximum = s.maximum();
    opt.minimum = s.minimum();
    opt.tickPosition = s.tickPosition();
    opt.tickInterval = s.tickInterval();
    opt.upsideDown = s.invertedAppearance();
    opt.direction = s.layoutDirection();
    opt.sliderPosition = s.sliderPosition();
    opt.sliderValue = s.value();
    opt.singleStep = s.singleStep();
    opt.pageStep = s.pageStep();
    return s.style()->subControlRect(QStyle::CC_Slider, &opt, sc, &s);
}

QImage renderOf(QWidget& w)
{
    QImage img(w.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    w.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img;
}

// A window holding one slider, shown, so the bubble has a parent window and global places.
struct Fixture {
    QWidget window;
    ColorSlider* slider;
    Fixture()
    {
        window.resize(400, 120);
        slider = new ColorSlider(&window);
        slider->setGeometry(20, 60, 291, 20);
        window.show();
    }
    QRect tipGlobal() const
    {
        TipLabel* tip = slider->tipLabel();
        return QRect(tip->parentWidget()->mapToGlobal(tip->pos()), tip->size());
    }
    QRect handleGlobal() const
    {
        const QRect h = subRect(*slider, QStyle::SC_SliderHandle);
        return QRect(slider->mapToGlobal(h.topLeft()), h.size());
    }
};

void sendKey(QWidget* w, QEvent::Type type, int key, bool autoRepeat = false)
{
    QKeyEvent e(type, key, Qt::NoModifier, QString(), autoRepeat);
    QCoreApplication::sendEvent(w, &e);
}

} // namespace

class TestColorSlider : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { sysapi::testing::clock::useRealTime(); }

    void newSliderShowsPercentBubbleOverTheHandle()
    {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        ColorSlider& s = *f.slider;
        QCOMPARE(s.orientation(), Qt::Horizontal);
        QCOMPARE(s.minimum(), 0);
        QCOMPARE(s.maximum(), 99);
        TipLabel* tip = s.tipLabel();
        QCOMPARE(tip->parentWidget(), &f.window);
        QVERIFY(!tip->isWindow());
        QVERIFY(tip->isVisible());
        QVERIFY(tip->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(tip->text(), QStringLiteral("0%"));
        QCOMPARE(tip->size(), QSize(51, 24));

        for (int v : {0, 37, 99}) {
            s.setValue(v);
            QCOMPARE(tip->text(), QStringLiteral("%1%").arg(v));
            QCOMPARE(tip->size(), QSize(51, 24));
            const QRect h = f.handleGlobal();
            const QRect t = f.tipGlobal();
            QCOMPARE(t.left(), h.left() + (h.width() - 51) / 2);
            QCOMPARE(t.top(), h.top() - 24 - 3);
        }
    }

    void formatterAndHiddenBubble()
    {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        ColorSlider& s = *f.slider;
        s.setRange(0, 100);
        s.setValue(50);
        s.setValueFormatFunction([](int v) { return QStringLiteral("%1K").arg(1500 + v * 50); });
        QCOMPARE(s.tipLabel()->text(), QStringLiteral("4000K"));
        QCOMPARE(s.formatValue(10), QStringLiteral("2000K"));

        s.setTipVisible(false);
        QVERIFY(!s.tipLabel()->isVisible());
        const QRect before = f.tipGlobal();
        s.setValue(90);
        QCOMPARE(s.tipLabel()->text(), QStringLiteral("6000K"));   // text still follows
        QCOMPARE(f.tipGlobal(), before);                           // place does not

        s.setTipVisible(true);
        QVERIFY(s.tipLabel()->isVisible());
        s.setValue(20);
        QVERIFY(f.tipGlobal() != before);

        s.setValueFormatFunction({});
        QCOMPARE(s.formatValue(7), QStringLiteral("7%"));
    }

    void wheelGoesToTheParent()
    {
        QWidget parent;
        parent.resize(400, 100);
        auto* s = new ColorSlider(&parent);
        s->setGeometry(10, 40, 291, 20);
        s->setValue(40);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        QSignalSpy changed(s, &QSlider::valueChanged);
        const QPoint local(100, 10);
        QWheelEvent wheel(local, s->mapToGlobal(local), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(s, &wheel);
        QCOMPARE(s->value(), 40);
        QCOMPARE(changed.count(), 0);
        // Left unaccepted, so the application passes a real wheel event on to the parent.
        QVERIFY(!wheel.isAccepted());
    }

    void pressReportsOldValueReleaseTheReachedOne()
    {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        ColorSlider& s = *f.slider;
        s.setRange(0, 100);
        s.setValue(10);
        QSignalSpy pressed(&s, &ColorSlider::mousePress);
        QSignalSpy released(&s, &ColorSlider::mouseRelease);
        QSignalSpy changed(&s, &QSlider::valueChanged);

        const QRect h = subRect(s, QStyle::SC_SliderHandle);
        QTest::mousePress(&s, Qt::LeftButton, {}, h.center());
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(pressed.at(0).at(0).toInt(), 10);
        QTest::mouseMove(&s, h.center() + QPoint(120, 0));
        QVERIFY(s.value() > 10);
        QTest::mouseRelease(&s, Qt::LeftButton, {}, h.center() + QPoint(120, 0));
        QCOMPARE(released.count(), 1);
        QCOMPARE(released.at(0).at(0).toInt(), s.value());

        // A press on the groove: the signal carries the value from before the slider moves.
        const int before = s.value();
        const QRect g = subRect(s, QStyle::SC_SliderGroove);
        QTest::mousePress(&s, Qt::LeftButton, {}, QPoint(g.right() - 2, g.center().y()));
        QCOMPARE(pressed.last().at(0).toInt(), before);
        QTest::mouseRelease(&s, Qt::LeftButton, {}, QPoint(g.right() - 2, g.center().y()));
        QVERIFY(s.value() != before);
        QCOMPARE(released.last().at(0).toInt(), s.value());
    }

    // A run of keys is held as the mouse button is: from its first step until its key has stayed
    // up for the wait (no press of it in between), another key steps, the slider loses the
    // keyboard or the mouse takes it. Each step is an action and the run's log after it: "+v" a
    // run began at v, "-v" one ended at v. Actions: P/R press/release (r: a release the toolkit
    // marks as a repeat) of L(eft), G (Right) or S(hift); "W n" the clock moves n ms ("w" is the
    // wait); F the keyboard goes elsewhere; M the mouse button pressed on the handle.
    void aRunOfKeys_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("a tap ends once its key stayed up for the wait")
            << QStringList{"PL:+50", "RL:+50", "W w-1:+50", "W 1:+50 -49"};
        QTest::newRow("repeats with marked releases")
            << QStringList{"PL:+50", "rL:+50", "PL:+50", "rL:+50", "PL:+50", "RL:+50", "W w:+50 -47"};
        // As a real X server repeats a held key: the toolkit marks few of the releases.
        QTest::newRow("repeats with unmarked releases")
            << QStringList{"PL:+50", "RL:+50", "W w-1:+50", "PL:+50", "RL:+50", "W w-1:+50", "PL:+50", "RL:+50",
                           "W w-1:+50", "W 1:+50 -47"};
        // Pressed again before the wait ran out and held from then on: the run goes on.
        QTest::newRow("the key pressed again in the wait, then held")
            << QStringList{"PL:+50", "RL:+50", "W w-1:+50", "PL:+50", "W w:+50", "F:+50 -48"};
        QTest::newRow("the same key again after the run ended begins another")
            << QStringList{"PL:+50", "RL:+50", "W w:+50 -49", "PL:+50 -49 +49", "RL:+50 -49 +49",
                           "W w:+50 -49 +49 -48"};
        QTest::newRow("another key ends the run and begins its own")
            << QStringList{"PL:+50", "PG:+50 -49 +49", "RL:+50 -49 +49", "W w:+50 -49 +49", "RG:+50 -49 +49",
                           "W w:+50 -49 +49 -50"};
        QTest::newRow("the keyboard goes elsewhere, the key held")
            << QStringList{"PL:+50", "PL:+50", "F:+50 -48"};
        QTest::newRow("the keyboard goes elsewhere in the wait")
            << QStringList{"PL:+50", "RL:+50", "F:+50 -49", "W w:+50 -49"};
        QTest::newRow("the mouse takes over") << QStringList{"PL:+50", "M:+50 -49"};
        QTest::newRow("a key the slider does not act on")
            << QStringList{"PS:", "RS:", "W w:", "PL:+50", "PS:+50", "RS:+50", "W w:+50", "RL:+50", "W w:+50 -49"};
    }
    void aRunOfKeys()
    {
        QFETCH(QStringList, steps);
        // Before the window: a run still held when a row fails ends as the window goes, and
        // its end is logged.
        QStringList log;
        QWidget window;
        auto* s = new ColorSlider(&window);
        s->setGeometry(20, 60, 291, 20);
        s->setRange(0, 100);
        s->setValue(50);
        auto* elsewhere = new QLineEdit(&window);
        elsewhere->setGeometry(20, 10, 100, 20);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        s->setFocus();
        QVERIFY(s->hasFocus());
        sysapi::testing::clock::setMonotonic(1000);
        connect(s, &ColorSlider::keyStepPress, this, [&](int v) { log << QString("+%1").arg(v); });
        connect(s, &ColorSlider::keyStepRelease, this, [&](int v) { log << QString("-%1").arg(v); });
        const QHash<char, int> keys{{'L', Qt::Key_Left}, {'G', Qt::Key_Right}, {'S', Qt::Key_Shift}};
        bool mouseDown = false;
        const int wait = ColorSlider::keyUpWaitMs();

        for (const QString& step : steps) {
            const QString action = step.section(':', 0, 0);
            const QString expected = step.section(':', 1);
            if (action.startsWith("W ")) {
                const QString by = action.mid(2);
                sysapi::testing::clock::advance(by == "w" ? wait : by == "w-1" ? wait - 1 : by.toInt());
            } else if (action == "F") {
                elsewhere->setFocus();
            } else if (action == "M") {
                QTest::mousePress(s, Qt::LeftButton, {}, s->handleRect().center());
                mouseDown = true;
            } else {
                const QEvent::Type type = action[0] == 'P' ? QEvent::KeyPress : QEvent::KeyRelease;
                sendKey(s, type, keys.value(action[1].toLatin1()), action[0] == 'r');
            }
            // What has not happened yet is given time to happen wrongly; the rest is waited for.
            QTest::qWait(2 * wait);
            QTRY_COMPARE_WITH_TIMEOUT(log.join(' '), expected, 10000);
            QVERIFY2(s->isHeld() == (log.count() % 2 == 1 || mouseDown), qPrintable(step));
        }
    }

    // Filled part up to the middle of the handle, grey groove beyond, ring in the handle colour,
    // shifted 1 px inwards at the ends.
    void paintsFillGrooveAndRing()
    {
        Fixture f;
        ColorSlider& s = *f.slider;
        s.setRange(0, 100);
        s.setProgressColor(QColor(255, 0, 0), QColor(255, 0, 0));
        s.setHandleColor(QColor(0, 0, 255));
        s.setValue(50);
        QImage img = renderOf(s);
        const QRect g = subRect(s, QStyle::SC_SliderGroove);
        const QRect h = subRect(s, QStyle::SC_SliderHandle);
        const int row = g.center().y();
        QCOMPARE(img.pixelColor(g.left() + 6, row), QColor(255, 0, 0));
        QCOMPARE(img.pixelColor(h.left() - 2, row), QColor(255, 0, 0));
        QCOMPARE(img.pixelColor(h.right() + 2, row), QColor(200, 200, 200));
        QCOMPARE(img.pixelColor(g.right() - 6, row), QColor(200, 200, 200));
        QCOMPARE(img.pixelColor(h.center().x(), h.center().y()), QColor(Qt::white));
        const int ringRow = h.top() + h.height() / 2;
        QCOMPARE(img.pixelColor(h.left() + 1, ringRow), QColor(0, 0, 255));

        // The ring moves 1 px right at the minimum and 1 px left at the maximum.
        auto ringColumns = [&](int value) {
            s.setValue(value);
            const QImage im = renderOf(s);
            const QRect hr = subRect(s, QStyle::SC_SliderHandle);
            QList<int> cols;
            for (int x = hr.left() - 2; x <= hr.right() + 2; ++x)
                if (im.pixelColor(x, hr.top() + hr.height() / 2) == QColor(0, 0, 255))
                    cols.append(x - hr.left());
            return cols;
        };
        const QList<int> mid = ringColumns(50);
        const QList<int> atMin = ringColumns(0);
        const QList<int> atMax = ringColumns(100);
        QVERIFY(!mid.isEmpty());
        QCOMPARE(atMin.first(), mid.first() + 1);
        QCOMPARE(atMax.first(), mid.first() - 1);
    }

    // Disabled: a drag moves nothing and reports nothing, and the slider shows it is disabled
    // by painting in greys where it was coloured.
    void disabledIgnoresDragsAndLooksIt()
    {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        ColorSlider& s = *f.slider;
        s.setRange(0, 100);
        s.setValue(50);
        s.setProgressColor(QColor(0xF0, 0xC0, 0x80), QColor(0x16, 0x9E, 0xB2));
        s.setHandleColor(QColor(0x16, 0x9E, 0xB2));
        const QImage enabledLook = renderOf(s);
        s.setEnabled(false);
        QSignalSpy pressed(&s, &ColorSlider::mousePress);
        QSignalSpy released(&s, &ColorSlider::mouseRelease);
        QSignalSpy changed(&s, &QSlider::valueChanged);
        const QRect h = subRect(s, QStyle::SC_SliderHandle);
        QTest::mousePress(&s, Qt::LeftButton, {}, h.center());
        QTest::mouseMove(&s, h.center() + QPoint(100, 0));
        QTest::mouseRelease(&s, Qt::LeftButton, {}, h.center() + QPoint(100, 0));
        QCOMPARE(s.value(), 50);
        QCOMPARE(pressed.count() + released.count() + changed.count(), 0);

        const QImage disabledLook = renderOf(s);
        auto mostSaturated = [](const QImage& img) {
            int most = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    const QColor c = img.pixelColor(x, y);
                    if (c.alpha() > 128)
                        most = qMax(most, c.hsvSaturation());
                }
            return most;
        };
        QVERIFY(mostSaturated(enabledLook) > 150);
        QVERIFY2(mostSaturated(disabledLook) < 10, qPrintable(QString::number(mostSaturated(disabledLook))));
        const int row = subRect(s, QStyle::SC_SliderGroove).center().y();
        // The unfilled groove is lighter too, and the fill still shows where the value is.
        QVERIFY(disabledLook.pixelColor(h.right() + 4, row).lightness() > enabledLook.pixelColor(h.right() + 4, row).lightness());
        QVERIFY(disabledLook.pixelColor(h.left() - 4, row) != disabledLook.pixelColor(h.right() + 4, row));

        s.setEnabled(true);
        QCOMPARE(renderOf(s), enabledLook);
    }
};

QTEST_MAIN(TestColorSlider)
#include "tst_colorslider.moc"
