// The rolling time label: which digits roll, restarts, roll distance, fixed digit cells, painting.

#include "breaks/animatedtimelabel.h"
#include "paintcounter.h"

#include <QImage>
#include <QVariantAnimation>
#include <QTest>

namespace {

using CountingLabel = PaintCounter<AnimatedTimeLabel>;

// Finds the roll animation by type, not by name, so it returns the first QVariantAnimation child
// found; these tests expect the roll to be the label's only one.
QVariantAnimation* rollOf(AnimatedTimeLabel& label)
{
    return label.findChild<QVariantAnimation*>();
}

// Sets the size in pixels rather than points, so the widths and roll distances below do not depend
// on the screen's resolution.
QFont pixelFont(int px)
{
    QFont f;
    f.setPixelSize(px);
    return f;
}

// Renders onto a black image, so any lit pixel was drawn by the label. Leaving out
// DrawWindowBackground keeps the label's own background off the picture, which the colour,
// alignment and empty-text checks rely on.
QImage render(AnimatedTimeLabel& label)
{
    QImage image(label.size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    label.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace

class TestAnimatedTimeLabel : public QObject {
    Q_OBJECT
private slots:
    // Each row lists the character indices that roll when the text changes. Differing digits roll
    // only in the rightmost colon-separated field that changed; digits further left switch at
    // once, like the 5 at index 1 of 25:00, or indices 1, 3 and 4 of 01:00:00. A differing
    // non-digit always rolls. Decimal digits of other scripts count as digits. Any change of
    // length rolls nothing.
    void rollingPositions_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QList<int>>("rolling");
        QTest::newRow("25:00 to 24:59: seconds roll, the 5 switches") << "25:00" << "24:59" << QList<int>{3, 4};
        QTest::newRow("10:00 to 09:59") << "10:00" << "09:59" << QList<int>{3, 4};
        QTest::newRow("10:00 to 9:59 changes length") << "10:00" << "9:59" << QList<int>{};
        QTest::newRow("one digit") << "00:15" << "00:14" << QList<int>{4};
        QTest::newRow("minutes only") << "05:00" << "04:00" << QList<int>{1};
        QTest::newRow("stops at the colon") << "01:00:00" << "00:59:59" << QList<int>{6, 7};
        QTest::newRow("other characters roll whenever they differ") << "0a:00" << "0b:59" << QList<int>{1, 3, 4};
        QTest::newRow("digit to a sign") << "00:00" << "00:0-" << QList<int>{4};
        QTest::newRow("other decimal digits")
            << QString::fromUtf8("٢٥:٠٠") << QString::fromUtf8("٢٤:٥٩") << QList<int>{3, 4};
    }
    // The first text is shown without a roll. The second starts the roll, with progress back at 0,
    // only when both texts have the same length. text() and timeText() already report the new text
    // while it rolls in.
    void rollingPositions()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QList<int>, rolling);
        AnimatedTimeLabel label;
        label.setTimeText(from);
        QCOMPARE(label.rollingPositions(), QList<int>{});
        QCOMPARE(label.progress(), 1.0);
        label.setTimeText(to);
        QCOMPARE(label.rollingPositions(), rolling);
        QCOMPARE(label.text(), to);
        QCOMPARE(label.timeText(), to);
        QCOMPARE(rollOf(label)->state() == QAbstractAnimation::Running, from.size() == to.size());
        QCOMPARE(label.progress(), from.size() == to.size() ? 0.0 : 1.0);
    }

    // The roll is a 220 ms linear run of progress from 0 to 1, and it stops itself at the end.
    // QTRY_COMPARE waits for it in real time.
    void animationSettings()
    {
        AnimatedTimeLabel label;
        QVariantAnimation* roll = rollOf(label);
        QVERIFY(roll);
        QCOMPARE(roll->duration(), 220);
        QCOMPARE(roll->startValue().toDouble(), 0.0);
        QCOMPARE(roll->endValue().toDouble(), 1.0);
        QCOMPARE(roll->easingCurve().type(), QEasingCurve::Linear);
        QVERIFY(label.testAttribute(Qt::WA_StyledBackground));
        label.setTimeText(QStringLiteral("00:02"));
        label.setTimeText(QStringLiteral("00:01"));
        QTRY_COMPARE(label.progress(), 1.0);
        QCOMPARE(roll->state(), QAbstractAnimation::Stopped);
    }

    // Setting the text it already shows must neither restart the roll nor schedule a repaint, so
    // the paint count stays at zero.
    void sameTextNeitherRestartsNorRepaints()
    {
        CountingLabel label;
        label.resize(200, 60);
        label.setTimeText(QStringLiteral("25:00"));
        label.setTimeText(QStringLiteral("24:59"));
        label.show();
        QVERIFY(QTest::qWaitForWindowExposed(&label));
        QTRY_COMPARE(rollOf(label)->state(), QAbstractAnimation::Stopped);
        // Lets the paints from showing the window drain before the counter is zeroed, so they are
        // not counted against the unchanged text.
        QTest::qWait(20);
        label.paints = 0;
        label.setTimeText(QStringLiteral("24:59"));
        QCOMPARE(rollOf(label)->state(), QAbstractAnimation::Stopped);
        QCOMPARE(label.progress(), 1.0);
        QTest::qWait(50);
        QCOMPARE(label.paints, 0);
    }

    void newTextMidRollRestarts()
    {
        AnimatedTimeLabel label;
        label.setTimeText(QStringLiteral("25:00"));
        label.setTimeText(QStringLiteral("24:59"));
        QVariantAnimation* roll = rollOf(label);
        // 110 ms of the 220 ms linear roll gives progress 0.5.
        roll->setCurrentTime(110);
        QCOMPARE(label.progress(), 0.5);
        // A new text of the same length restarts the roll from time 0 instead of carrying on from
        // half way.
        label.setTimeText(QStringLiteral("24:58"));
        QCOMPARE(roll->state(), QAbstractAnimation::Running);
        QCOMPARE(roll->currentTime(), 0);
        QCOMPARE(label.progress(), 0.0);
        // The previous text is now the one that was rolling in.
        QCOMPARE(label.rollingPositions(), QList<int>{4});
    }

    // A change of length mid-roll stops the animation and shows the new text at once, with nothing
    // left rolling.
    void lengthChangeMidRollSwitchesAtOnce()
    {
        AnimatedTimeLabel label;
        label.setTimeText(QStringLiteral("10:01"));
        label.setTimeText(QStringLiteral("10:00"));
        rollOf(label)->setCurrentTime(110);
        label.setTimeText(QStringLiteral("9:59"));
        QCOMPARE(rollOf(label)->state(), QAbstractAnimation::Stopped);
        QCOMPARE(label.progress(), 1.0);
        QCOMPARE(label.rollingPositions(), QList<int>{});
    }

    void rollDistance_data()
    {
        QTest::addColumn<int>("contentsHeight");
        QTest::addColumn<int>("fontPx");
        QTest::addColumn<double>("distance");
        // 0.58 x min(0.7 x line height in 12..28, contents height - 2), kept in 6..16.
        QTest::newRow("30 px contents, 53 px font") << 30 << 53 << 0.58 * 19.6;
        // 20 px contents leave 18, which is less than 19.6, so the distance is 0.58 × 18 = 10.44.
        QTest::newRow("20 px contents, 53 px font") << 20 << 53 << 0.58 * 18;
        QTest::newRow("tall contents, 53 px font") << 300 << 53 << 0.58 * 19.6;
        // 10 px contents leave 8, and 0.58 × 8 = 4.64 is raised to the floor of 6.
        QTest::newRow("small label rolls at least 6") << 10 << 53 << 6.0;
        // 2 px contents leave no room at all, so only the floor of 6 remains.
        QTest::newRow("no room rolls 6") << 2 << 53 << 6.0;
        // A 6 px font's short line gives less than 6 after the factors, so the floor applies.
        QTest::newRow("tiny font rolls 6") << 30 << 6 << 6.0;
    }
    void rollDistance()
    {
        QFETCH(int, contentsHeight);
        QFETCH(int, fontPx);
        QFETCH(double, distance);
        AnimatedTimeLabel label;
        // Zero margins make the contents height equal the widget height. The check at the end
        // confirms the resize really gave that height.
        label.setContentsMargins(0, 0, 0, 0);
        label.setFont(pixelFont(fontPx));
        label.resize(300, contentsHeight);
        label.setTimeText(QStringLiteral("25:00"));
        QCOMPARE(label.contentsRect().height(), contentsHeight);
        // The tolerance of 1e-9 absorbs floating rounding, and the actual distance is printed on
        // failure.
        QVERIFY2(qAbs(label.rollDistance() - distance) < 1e-9, qPrintable(QString::number(label.rollDistance())));
        QVERIFY(label.rollDistance() >= 6.0 && label.rollDistance() <= 16.0);
    }

    // Each digit cell takes the width of an 8, so 11:11 and 88:88 measure the same and the text
    // keeps its width as digits change. Traced: four digit cells plus one colon advance.
    void digitsTakeTheWidthOfAnEight()
    {
        AnimatedTimeLabel ones, eights;
        ones.setTimeText(QStringLiteral("11:11"));
        eights.setTimeText(QStringLiteral("88:88"));
        QVERIFY(ones.textWidth() > 0);
        QCOMPARE(ones.textWidth(), eights.textWidth());
        const QFontMetricsF fm(ones.font());
        QCOMPARE(ones.textWidth(), 4 * fm.horizontalAdvance(QLatin1Char('8')) + fm.horizontalAdvance(QLatin1Char(':')));
    }

    void fontChangeRemeasures()
    {
        AnimatedTimeLabel label;
        label.setFont(pixelFont(20));
        label.setTimeText(QStringLiteral("25:00"));
        const double small = label.textWidth();
        label.setFont(pixelFont(40));
        // Doubling the pixel size must more than 1.8× the width; the margin below 2 allows for
        // rounding of the advances.
        QVERIFY(label.textWidth() > 1.8 * small);
        // A sheet's font reaches the layout too.
        label.setStyleSheet(QStringLiteral("font-size: 10px;"));
        // A style-sheet font only takes effect on polishing, so the label is polished before it is
        // measured.
        label.ensurePolished();
        QVERIFY(label.textWidth() < small);
    }

    void finishedRollLooksLikePlainText()
    {
        AnimatedTimeLabel rolled;
        rolled.resize(160, 60);
        rolled.setAlignment(Qt::AlignCenter);
        rolled.setTextColor(Qt::white);
        rolled.setTimeText(QStringLiteral("25:00"));
        rolled.setTimeText(QStringLiteral("24:59"));
        // At 220 ms the roll is complete. The finished frame must match, pixel for pixel, a label
        // given the text directly, so no offset from the roll remains.
        rollOf(rolled)->setCurrentTime(220);
        QCOMPARE(rolled.progress(), 1.0);

        AnimatedTimeLabel plain;
        plain.resize(160, 60);
        plain.setAlignment(Qt::AlignCenter);
        plain.setTextColor(Qt::white);
        plain.setTimeText(QStringLiteral("24:59"));
        QCOMPARE(render(rolled), render(plain));

        // Half way, the rolling digits are in motion and the picture differs.
        rollOf(rolled)->setCurrentTime(110);
        QVERIFY(render(rolled) != render(plain));
    }

    void textColour()
    {
        AnimatedTimeLabel label;
        label.resize(160, 60);
        label.setAlignment(Qt::AlignCenter);
        QPalette pal = label.palette();
        pal.setColor(QPalette::WindowText, Qt::green);
        label.setPalette(pal);
        label.setTimeText(QStringLiteral("00:15"));
        // Scans every pixel with the given test. The thresholds leave room for antialiased edge
        // pixels.
        auto hasPixel = [](const QImage& image, auto test) {
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (test(image.pixelColor(x, y)))
                        return true;
            return false;
        };
        // Without setTextColor, the palette's WindowText colour paints the digits.
        QVERIFY(hasPixel(render(label), [](QColor c) { return c.green() > 200 && c.red() < 50; }));
        label.setTextColor(QColor(QStringLiteral("#EF4444")));
        QCOMPARE(label.textColor(), QColor(QStringLiteral("#EF4444")));
        const QImage red = render(label);
        QVERIFY(hasPixel(red, [](QColor c) { return c.red() > 200 && c.green() < 100; }));
        // Once set, the text colour replaces the palette colour entirely, so no green pixel is
        // left.
        QVERIFY(!hasPixel(red, [](QColor c) { return c.green() > 200 && c.red() < 50; }));
    }

    // Each row says which halves of the 400 px wide picture should hold lit pixels for that
    // alignment.
    void alignment_data()
    {
        QTest::addColumn<int>("align");
        QTest::addColumn<bool>("leftHalf");
        QTest::addColumn<bool>("rightHalf");
        QTest::newRow("left") << int(Qt::AlignLeft | Qt::AlignVCenter) << true << false;
        QTest::newRow("right") << int(Qt::AlignRight | Qt::AlignVCenter) << false << true;
        QTest::newRow("centre") << int(Qt::AlignCenter) << true << true;
    }
    void alignment()
    {
        QFETCH(int, align);
        QFETCH(bool, leftHalf);
        QFETCH(bool, rightHalf);
        AnimatedTimeLabel label;
        label.setFont(pixelFont(20));
        label.resize(400, 40);
        label.setTextColor(Qt::white);
        label.setAlignment(Qt::Alignment(align));
        label.setTimeText(QStringLiteral("00:15"));
        const QImage image = render(label);
        bool left = false, right = false;
        // White text on black: any red above zero is a drawn pixel, and x < 200 splits the picture
        // into halves.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qRed(image.pixel(x, y)) > 0)
                    (x < 200 ? left : right) = true;
        QCOMPARE(left, leftHalf);
        QCOMPARE(right, rightHalf);
    }

    // An empty text measures zero width and leaves every pixel black.
    void emptyTextPaintsNothing()
    {
        AnimatedTimeLabel label;
        label.resize(100, 40);
        label.setTimeText(QString());
        QCOMPARE(label.textWidth(), 0.0);
        QImage image = render(label);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                QCOMPARE(qRed(image.pixel(x, y)), 0);
    }
};

QTEST_MAIN(TestAnimatedTimeLabel)
#include "tst_animatedtimelabel.moc"
