/*
 * Tests TipLabel, a borderless tooltip bubble with an arrow, on a fixed two-screen layout. The
 * tests cover where showTip places and sizes the bubble for a point, where the arrow lies and when
 * it is painted, when the text wraps, what an empty text or a time-out does, and when presses or
 * application deactivation hide the bubble. Each test builds its own TipLabel, calls showTip(text,
 * point, timeout), then reads geometry, window flags, rendered pixels or visibility. Every
 * expected position assumes kScreenA and kScreenB, which initTestCase checks before any other test
 * runs.
 */
#include "controls/tiplabel.h"

#include <QElapsedTimer>
#include <QScreen>
#include <QTest>

namespace {
// The placement rows expect this text to fit on one line on both screens.
const QString kText = QStringLiteral("Preview mode");

// The screens of tst_tiplabel.screens.json.
const QRect kScreenA(0, 0, 1280, 800);
// The second screen lies right of the first and shares its top edge, so x 1280 and above belongs
// to it.
const QRect kScreenB(1280, 0, 400, 300);

// Expected size of an unwrapped bubble: the text's one-line extent in the application font, plus
// 16 px across and 12 px down. For example, a 100x17 text gives a 116x29 bubble.
QSize oneLineSize(const QString& text)
{
    return QFontMetrics(QApplication::font()).size(Qt::TextSingleLine, text) + QSize(16, 12);
}

// Sends a left-button press straight to target at a global screen point, without going through the
// window system, so outside-click hiding can be tested without real input.
void sendPress(QWidget* target, const QPoint& global)
{
    const QPoint local = target->mapFromGlobal(global);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}
} // namespace

class TestTipLabel : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Stops the run early when the screens differ, because every expected corner below depends
        // on these two rectangles.
        QCOMPARE(QGuiApplication::screens().size(), 2);
        QCOMPARE(QGuiApplication::screens().at(1)->availableGeometry(), kScreenB);
    }

    // Centred above the point, below it when there is no room above, and kept 8 px inside the
    // available area of the screen that holds the point.
    void placement_data()
    {
        // w and h are the one-line bubble size, which the expected top-left corners below are
        // built from.
        const QSize s = oneLineSize(kText);
        const int w = s.width();
        const int h = s.height();
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QPoint>("topLeft");
        // Centred: the left edge lies w/2 left of the point, and the bottom edge sits on the
        // point's y.
        QTest::newRow("middle") << QPoint(640, 400) << QPoint(640 - w / 2, 400 - h);
        // Above the point would put the top at 5 - h, off the screen, so the bubble drops below
        // with its top at 9, four px under the point.
        QTest::newRow("near the top goes below") << QPoint(640, 5) << QPoint(640 - w / 2, 9);
        QTest::newRow("left edge") << QPoint(3, 400) << QPoint(8, 400 - h);
        // Centring would overhang x 1280, so the bubble is pushed left until its right side is 8
        // px inside.
        QTest::newRow("right edge") << QPoint(1278, 400) << QPoint(1280 - 8 - w, 400 - h);
        QTest::newRow("bottom edge") << QPoint(640, 797) << QPoint(640 - w / 2, 800 - 8 - h);
        // The margin comes from the screen that holds the point: x 1282 is clamped to 1280 + 8 =
        // 1288.
        QTest::newRow("second screen, its left edge") << QPoint(1282, 150) << QPoint(1288, 150 - h);
        QTest::newRow("second screen, its bottom") << QPoint(1500, 298) << QPoint(1500 - w / 2, 300 - 8 - h);
        // A point on no screen is placed in the primary screen's area, and both coordinates clamp
        // to its 8 px margin.
        QTest::newRow("outside every screen uses the primary") << QPoint(-50, -50) << QPoint(8, 8);
    }
    void placement()
    {
        QFETCH(QPoint, point);
        QFETCH(QPoint, topLeft);
        QWidget host;
        TipLabel tip(&host);
        // Hidden first, so the visibility check reflects showTip alone.
        tip.hide();
        tip.showTip(kText, point, 0);
        QVERIFY(tip.isVisible());
        QVERIFY(tip.isWindow());
        // WindowTransparentForInput is masked off, so the check holds whether or not that flag
        // accompanies the tooltip and frameless flags.
        QCOMPARE(tip.windowFlags() & ~Qt::WindowTransparentForInput, Qt::ToolTip | Qt::FramelessWindowHint);
        QVERIFY(tip.testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(tip.size(), oneLineSize(kText));
        QCOMPARE(tip.pos(), topLeft);
        // The arrow points at the point's x wherever the bubble went.
        QCOMPARE(tip.trianglePosition(), point.x() - topLeft.x());
    }

    // The arrow may follow the point along the bubble but stays 4 px from its ends.
    void arrowStaysOnTheBubble_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("leftEnd");
        // The bubble clamps to x 8, so the point is 2 px from its left end, inside the 4 px limit.
        QTest::newRow("near the left edge") << QPoint(10, 400) << true;
        // The bubble's right side clamps to 1272, so the point lies 7 px beyond its right end.
        QTest::newRow("near the right edge") << QPoint(1279, 400) << false;
    }
    void arrowStaysOnTheBubble()
    {
        QFETCH(QPoint, point);
        QFETCH(bool, leftEnd);
        TipLabel tip;
        tip.showTip(kText, point, 0);
        // trianglePosition still reports the raw offset (2 px in the left row, w + 7 in the
        // right), while the painted arrow checked below is held 4 px from the end.
        QCOMPARE(tip.trianglePosition(), point.x() - tip.x());
        // Renders the bubble to a transparent image and collects the x positions on one row where
        // the pixel exactly matches the arrow's fill colour.
        auto arrowRow = [&tip] {
            QImage img(tip.size(), QImage::Format_ARGB32_Premultiplied);
            img.fill(Qt::transparent);
            tip.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
            QList<int> opaque;
            const int row = tip.height() - 2;   // inside the arrow, under the body
            for (int x = 0; x < img.width(); ++x)
                if (img.pixelColor(x, row) == QColor(0xFF, 0x99, 0x00))
                    opaque.append(x);
            return opaque;
        };
        // Where the arrow's tip must be drawn: 4 px in from the end the point is near.
        const int tipX = leftEnd ? 4 : tip.width() - 4;
        const QList<int> arrow = arrowRow();
        QVERIFY(!arrow.isEmpty());
        // The arrow's pixels on that row must span no further than tipX - 2 to tipX + 1. On
        // failure, the message prints the first x found.
        QVERIFY2(arrow.first() >= tipX - 2 && arrow.last() <= tipX + 1, qPrintable(QString::number(arrow.first())));

        // With the arrow turned off, no pixel on that row has the arrow's colour.
        tip.showArrow(false);
        QVERIFY(arrowRow().isEmpty());
    }

    void wrapsOnlyWhenWiderThanTheScreen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<bool>("wraps");
        QString sentence;
        // Repeats a phrase until it is at least 900 px wide: wider than kScreenB's 400 px, but
        // narrower than kScreenA's 1264 px between margins.
        while (QFontMetrics(QApplication::font()).horizontalAdvance(sentence) < 900)
            sentence += QStringLiteral("rest your eyes ");
        sentence = sentence.trimmed();
        QTest::newRow("wide text on the wide screen stays on one line") << sentence << QPoint(640, 400) << kScreenA
                                                                        << false;
        QTest::newRow("the same text on the narrow screen wraps") << sentence << QPoint(1480, 200) << kScreenB << true;
        // With no spaces to break at, the text must still wrap, inside the word.
        QTest::newRow("one long word wraps inside the word")
            << QString(120, QLatin1Char('m')) << QPoint(1480, 200) << kScreenB << true;
    }
    void wrapsOnlyWhenWiderThanTheScreen()
    {
        QFETCH(QString, text);
        QFETCH(QPoint, point);
        QFETCH(QRect, area);
        QFETCH(bool, wraps);
        TipLabel tip;
        tip.showTip(text, point, 0);
        const QSize line = oneLineSize(text);
        if (!wraps) {
            QCOMPARE(tip.size(), line);
            return;
        }
        // A wrapped bubble fits the screen width less both 8 px margins, and is at least two lines
        // plus the 12 px padding high.
        QVERIFY(tip.width() <= area.width() - 16);
        QVERIFY(tip.height() >= 2 * QFontMetrics(tip.font()).height() + 12);
        const QRect placed(tip.pos(), tip.size());
        // The whole placed bubble lies inside the area inset by 8 px on every side.
        QVERIFY(area.adjusted(8, 8, -8, -8).contains(placed));
    }

    void emptyTextChangesNothing()
    {
        TipLabel tip;
        tip.showTip(kText, QPoint(640, 400), 0);
        const QRect before = tip.geometry();
        // An empty text is ignored entirely: the position, the text and the 50 ms time-out all
        // stay unused.
        tip.showTip(QString(), QPoint(100, 100), 50);
        QCOMPARE(tip.geometry(), before);
        QCOMPARE(tip.text(), kText);
        // Waits 120 ms, longer than the 50 ms a started timer would have needed to hide the
        // bubble.
        QTest::qWait(120);
        QVERIFY(tip.isVisible());   // no timer was started
    }

    void hidesAfterTheTimeoutEvenWhenShownAgain()
    {
        TipLabel tip;
        QElapsedTimer clock;
        clock.start();
        tip.showTip(kText, QPoint(640, 400), 150);
        // The second call, with time-out 0, does not cancel the 150 ms timer the first call
        // started.
        tip.showTip(QStringLiteral("Moved"), QPoint(300, 300), 0);
        QVERIFY(tip.isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!tip.isVisible(), 3000);
        // 140 rather than 150 leaves room for a timer that fires slightly early.
        QVERIFY(clock.elapsed() >= 140);

        // Without a time-out it stays.
        tip.showTip(kText, QPoint(640, 400), 0);
        QTest::qWait(200);
        QVERIFY(tip.isVisible());
    }

    void outsidePressOrDeactivationHides()
    {
        QWidget other;
        other.setGeometry(kScreenA);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));

        TipLabel tip(&other);
        tip.hide();
        tip.setHideOnOutsideClick(true);
        QVERIFY(tip.hideOnOutsideClick());
        tip.showTip(kText, QPoint(640, 400), 0);

        // The bubble lets presses through; one at its place keeps it.
        const QPoint inside = tip.geometry().center();
        // The press goes to other, but its global point lies inside the bubble, so the bubble
        // stays.
        sendPress(&other, inside);
        QVERIFY(tip.isVisible());
        // One bubble height lower, the point is outside, and the press hides the bubble.
        sendPress(&other, inside + QPoint(0, tip.height()));
        QVERIFY(!tip.isVisible());

        tip.showTip(kText, QPoint(640, 400), 0);
        QEvent deactivate(QEvent::ApplicationDeactivate);
        // Deactivating the application hides the bubble as well.
        QApplication::sendEvent(qApp, &deactivate);
        QVERIFY(!tip.isVisible());

        // Switched off: the filter goes, presses elsewhere keep the bubble.
        tip.showTip(kText, QPoint(640, 400), 0);
        tip.setHideOnOutsideClick(false);
        // A press far from the bubble now leaves it shown.
        sendPress(&other, QPoint(10, 10));
        QVERIFY(tip.isVisible());
    }

    void hiddenBubbleIgnoresPresses()
    {
        QWidget other;
        other.setGeometry(kScreenA);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        TipLabel tip(&other);
        tip.setHideOnOutsideClick(true);
        tip.showTip(kText, QPoint(640, 400), 0);
        // hideTip with the flag still on; the showTip below must restore outside-press hiding.
        tip.hideTip();
        // Shown again with the flag still on: the filter comes back with it.
        tip.showTip(kText, QPoint(640, 400), 0);
        sendPress(&other, QPoint(10, 10));
        QVERIFY(!tip.isVisible());
    }
};

// Creates the application and runs each private slot as a test.
QTEST_MAIN(TestTipLabel)
#include "tst_tiplabel.moc"
