// The painted button: property rules, frame geometry, colours per state, the window sheets.

#include "breaks/paintedpushbutton.h"
#include "paintcounter.h"
#include "core/qhelper.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

namespace {

// A transparent ARGB canvas keeps every pixel the button does not draw at alpha 0, which
// paintedPixels depends on.
QImage render(QWidget& w)
{
    QImage image(w.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    w.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Counts each pixel with any alpha at all, so antialiased edges count too.
int paintedPixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) > 0;
    return n;
}

// Twelve distinct colours, one per colour property.
void paintEveryStateDifferently(PaintedPushButton& b)
{
    // The channel marks the role (red for background, green for border, blue for text) and the
    // value marks the state (10 normal, 20 hover, 30 pressed, 40 disabled).
    b.setNormalBackgroundColor(QColor(10, 0, 0));
    b.setHoverBackgroundColor(QColor(20, 0, 0));
    b.setPressedBackgroundColor(QColor(30, 0, 0));
    b.setDisabledBackgroundColor(QColor(40, 0, 0));
    b.setNormalBorderColor(QColor(0, 10, 0));
    b.setHoverBorderColor(QColor(0, 20, 0));
    b.setPressedBorderColor(QColor(0, 30, 0));
    b.setDisabledBorderColor(QColor(0, 40, 0));
    b.setNormalTextColor(QColor(0, 0, 10));
    b.setHoverTextColor(QColor(0, 0, 20));
    b.setPressedTextColor(QColor(0, 0, 30));
    b.setDisabledTextColor(QColor(0, 0, 40));
}

using CountingButton = PaintCounter<PaintedPushButton>;

} // namespace

class TestPaintedPushButton : public QObject {
    Q_OBJECT
private slots:
    // Backgrounds default to white with zero alpha, and a radius of -1 means a pill, as
    // frameGeometry shows. The disabled text alpha of 120 is also written into the palette.
    void defaults()
    {
        PaintedPushButton b;
        QCOMPARE(b.normalBackgroundColor(), QColor(255, 255, 255, 0));
        QCOMPARE(b.hoverBackgroundColor(), QColor(255, 255, 255, 0));
        QCOMPARE(b.pressedBackgroundColor(), QColor(255, 255, 255, 0));
        QCOMPARE(b.disabledBackgroundColor(), QColor(255, 255, 255, 0));
        QCOMPARE(b.normalBorderColor(), QColor(Qt::transparent));
        QCOMPARE(b.disabledBorderColor(), QColor(Qt::transparent));
        QCOMPARE(b.normalTextColor(), QColor(255, 255, 255, 255));
        QCOMPARE(b.hoverTextColor(), QColor(255, 255, 255, 255));
        QCOMPARE(b.pressedTextColor(), QColor(255, 255, 255, 255));
        QCOMPARE(b.disabledTextColor(), QColor(255, 255, 255, 120));
        QCOMPARE(b.borderWidth(), 0.0);
        QCOMPARE(b.borderRadius(), -1.0);
        QCOMPARE(b.horizontalPadding(), 0);
        QVERIFY(b.isFlat());
        QVERIFY(b.testAttribute(Qt::WA_Hover));
        QVERIFY(b.hasMouseTracking());
        QVERIFY(!b.testAttribute(Qt::WA_StyledBackground));
        QCOMPARE(b.palette().color(QPalette::Active, QPalette::ButtonText), QColor(Qt::white));
        QCOMPARE(b.palette().color(QPalette::Disabled, QPalette::ButtonText), QColor(255, 255, 255, 120));
    }

    void defaultsDrawOnlyWhiteText()
    {
        PaintedPushButton b;
        b.setText(QStringLiteral("Lock Screen"));
        b.resize(200, 52);
        QImage image(b.size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        b.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        // Over black, white text leaves only greys, and only inside the text's own box.
        const QRect textBox = b.fontMetrics().boundingRect(QRect(0, 0, 200, 52), Qt::AlignCenter, b.text()).adjusted(-2, -2, 2, 2);
        int lit = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Every pixel must be grey, which proves that no coloured background or border was
                // drawn.
                QVERIFY2(c.red() == c.green() && c.green() == c.blue(), qPrintable(c.name()));
                if (c.red() > 0) {
                    ++lit;
                    QVERIFY2(textBox.contains(x, y), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                }
            }
        // More than 20 lit pixels show that the text was drawn.
        QVERIFY(lit > 20);
    }

    // Negative widths and padding clamp to 0, but a negative radius is kept, since it selects the
    // pill shape.
    void rangeRules()
    {
        PaintedPushButton b;
        b.setBorderWidth(-2);
        QCOMPARE(b.borderWidth(), 0.0);
        b.setHorizontalPadding(-5);
        QCOMPARE(b.horizontalPadding(), 0);
        b.setBorderRadius(-3);
        QCOMPARE(b.borderRadius(), -3.0);
        b.setBorderWidth(2.5);
        QCOMPARE(b.borderWidth(), 2.5);
    }

    void frameGeometry_data()
    {
        QTest::addColumn<double>("borderWidth");
        QTest::addColumn<double>("radius");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("inset");
        QTest::addColumn<double>("frameRadius");
        QTest::addColumn<bool>("painted");
        QTest::newRow("border 3 insets 1") << 3.0 << 10.0 << QSize(200, 52) << 1 << 10.0 << true;
        QTest::newRow("border 4 insets 2") << 4.0 << 10.0 << QSize(200, 52) << 2 << 10.0 << true;
        QTest::newRow("border 5 insets 2") << 5.0 << 10.0 << QSize(200, 52) << 2 << 10.0 << true;
        QTest::newRow("no border still insets 1") << 0.0 << 10.0 << QSize(200, 52) << 1 << 10.0 << true;
        QTest::newRow("thin border insets 1") << 0.5 << 10.0 << QSize(200, 52) << 1 << 10.0 << true;
        QTest::newRow("pill on 200 x 52") << 1.0 << -1.0 << QSize(200, 52) << 1 << 25.0 << true;
        QTest::newRow("any negative radius is a pill") << 4.0 << -7.0 << QSize(200, 52) << 2 << 24.0 << true;
        QTest::newRow("radius 26 kept") << 1.0 << 26.0 << QSize(200, 52) << 1 << 26.0 << true;
        QTest::newRow("radius 0 is square") << 1.0 << 0.0 << QSize(200, 52) << 1 << 0.0 << true;
        QTest::newRow("2 px wide paints nothing") << 0.0 << -1.0 << QSize(2, 52) << 1 << 0.0 << false;
        QTest::newRow("3 px wide paints") << 0.0 << 0.0 << QSize(3, 52) << 1 << 0.0 << true;
        QTest::newRow("2 px high paints nothing") << 0.0 << 0.0 << QSize(200, 2) << 1 << 0.0 << false;
        QTest::newRow("thick border eats a small button") << 10.0 << 0.0 << QSize(10, 40) << 5 << 0.0 << false;
    }
    void frameGeometry()
    {
        QFETCH(double, borderWidth);
        QFETCH(double, radius);
        QFETCH(QSize, size);
        QFETCH(int, inset);
        QFETCH(double, frameRadius);
        QFETCH(bool, painted);
        PaintedPushButton b;
        b.resize(size);
        b.setBorderWidth(borderWidth);
        b.setBorderRadius(radius);
        b.setNormalBackgroundColor(Qt::red);
        b.setNormalBorderColor(QColor(0, 0, 255, 0));   // a clear border is not drawn
        const QImage image = render(b);
        QCOMPARE(paintedPixels(image) > 0, painted);
        if (!painted) {
            QVERIFY(b.frameRect().isEmpty());
            return;
        }
        // The frame is the widget shrunk by the inset on every side, for example 200 x 52 with
        // inset 2 giving (2, 2, 196, 48).
        QCOMPARE(b.frameRect(), QRectF(inset, inset, size.width() - 2 * inset, size.height() - 2 * inset));
        QCOMPARE(b.frameRadius(), frameRadius);
        // The background starts exactly at the inset.
        const int midY = size.height() / 2;
        // The first pixel inside the frame is opaque red, the pixel before it is clear, and x =
        // width - inset is the first column past the frame.
        QVERIFY(qAlpha(image.pixel(inset, midY)) > 240);
        QCOMPARE(qRed(image.pixel(inset, midY)), 255);
        QCOMPARE(qAlpha(image.pixel(inset - 1, midY)), 0);
        QCOMPARE(qAlpha(image.pixel(size.width() - inset, midY)), 0);
    }

    void borderOnlyWhenWideAndVisible_data()
    {
        QTest::addColumn<double>("borderWidth");
        QTest::addColumn<int>("alpha");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("width and colour") << 2.0 << 255 << true;
        QTest::newRow("no width") << 0.0 << 255 << false;
        QTest::newRow("clear colour") << 2.0 << 0 << false;
    }
    void borderOnlyWhenWideAndVisible()
    {
        QFETCH(double, borderWidth);
        QFETCH(int, alpha);
        QFETCH(bool, drawn);
        PaintedPushButton b;
        b.resize(100, 40);
        b.setBorderRadius(0);
        b.setBorderWidth(borderWidth);
        b.setNormalBorderColor(QColor(0, 0, 255, alpha));
        const QImage image = render(b);
        // The pen runs along the frame edge at x = inset (1).
        QCOMPARE(qBlue(image.pixel(1, 20)) > 100, drawn);
    }

    void stateColours_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("down");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("hover");
        QTest::addColumn<int>("level");   // 10 normal, 20 hover, 30 pressed, 40 disabled
        QTest::newRow("normal") << true << false << false << false << 10;
        QTest::newRow("hover") << true << false << false << true << 20;
        QTest::newRow("down") << true << true << false << false << 30;
        QTest::newRow("down under the pointer") << true << true << false << true << 30;
        QTest::newRow("checked") << true << false << true << false << 30;
        QTest::newRow("checked under the pointer") << true << false << true << true << 30;
        QTest::newRow("disabled") << false << false << false << false << 40;
        QTest::newRow("disabled ignores hover") << false << false << false << true << 40;
        QTest::newRow("disabled ignores checked") << false << false << true << true << 40;
    }
    void stateColours()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, down);
        QFETCH(bool, checked);
        QFETCH(bool, hover);
        QFETCH(int, level);
        PaintedPushButton b;
        paintEveryStateDifferently(b);
        b.setCheckable(checked);
        b.setChecked(checked);
        b.setDown(down);
        // Sets the hover state directly, without moving a pointer.
        b.setAttribute(Qt::WA_UnderMouse, hover);
        b.setEnabled(enabled);
        // The pressed look is down or checked; checked needs a checkable button, which
        // setCheckable(checked) provides here.
        QCOMPARE(b.isPressedVisualState(), down || checked);
        QCOMPARE(b.currentBackgroundColor(), QColor(level, 0, 0));
        QCOMPARE(b.currentBorderColor(), QColor(0, level, 0));
        QCOMPARE(b.currentTextColor(), QColor(0, 0, level));

        b.resize(120, 40);
        b.setBorderWidth(1);
        b.setBorderRadius(0);
        const QImage image = render(b);
        // The pixel at (60, 4) is inside the 1 px border at inset 1, so it shows the background
        // colour for the state.
        QCOMPARE(image.pixelColor(60, 4), QColor(level, 0, 0));
    }

    void checkedWithoutCheckableIsNotPressed()
    {
        PaintedPushButton b;
        // A button that is not checkable ignores setChecked, so it never looks pressed this way.
        b.setChecked(true);   // ignored by a button that is not checkable
        QVERIFY(!b.isPressedVisualState());
    }

    void textFallbacks_data()
    {
        QTest::addColumn<QColor>("hoverText");
        QTest::addColumn<QColor>("pressedText");
        QTest::addColumn<QColor>("shownHover");
        QTest::addColumn<QColor>("shownPressed");
        const QColor normal(1, 2, 3), hover(4, 5, 6), pressed(7, 8, 9);
        QTest::newRow("both set") << hover << pressed << hover << pressed;
        QTest::newRow("pressed unset uses hover") << hover << QColor() << hover << hover;
        QTest::newRow("hover unset uses normal") << QColor() << pressed << normal << pressed;
        QTest::newRow("both unset use normal") << QColor() << QColor() << normal << normal;
    }
    void textFallbacks()
    {
        QFETCH(QColor, hoverText);
        QFETCH(QColor, pressedText);
        QFETCH(QColor, shownHover);
        QFETCH(QColor, shownPressed);
        PaintedPushButton b;
        b.setNormalTextColor(QColor(1, 2, 3));
        b.setHoverTextColor(QColor(50, 50, 50));
        b.setPressedTextColor(QColor(60, 60, 60));
        // Setting an invalid colour unsets it again.
        b.setHoverTextColor(hoverText);
        b.setPressedTextColor(pressedText);
        QCOMPARE(b.hoverTextColor(), shownHover);
        QCOMPARE(b.pressedTextColor(), shownPressed);
        // The property read through the meta-object reports the same fallback as the getter.
        QCOMPARE(b.property("hoverTextColor").value<QColor>(), shownHover);

        b.setAttribute(Qt::WA_UnderMouse, true);
        QCOMPARE(b.currentTextColor(), shownHover);
        b.setDown(true);
        QCOMPARE(b.currentTextColor(), shownPressed);
        b.setAttribute(Qt::WA_UnderMouse, false);
        // Pressed keeps its colour after the pointer leaves, because down outranks hover.
        QCOMPARE(b.currentTextColor(), shownPressed);
        b.setDown(false);
        QCOMPARE(b.currentTextColor(), QColor(1, 2, 3));
    }

    void textPaletteFollowsTheColours()
    {
        PaintedPushButton b;
        b.setNormalTextColor(QColor(1, 2, 3));
        b.setDisabledTextColor(QColor(4, 5, 6));
        // ButtonText takes the normal colour in both the Active and the Inactive groups, and the
        // disabled colour in the Disabled group.
        QCOMPARE(b.palette().color(QPalette::Active, QPalette::ButtonText), QColor(1, 2, 3));
        QCOMPARE(b.palette().color(QPalette::Inactive, QPalette::ButtonText), QColor(1, 2, 3));
        QCOMPARE(b.palette().color(QPalette::Disabled, QPalette::ButtonText), QColor(4, 5, 6));
        // A palette installed from outside gets the text colours back.
        QPalette other = b.palette();
        other.setColor(QPalette::ButtonText, Qt::green);
        // The green ButtonText in a palette installed from outside is replaced by the button's own
        // text colours.
        b.setPalette(other);
        QCOMPARE(b.palette().color(QPalette::Active, QPalette::ButtonText), QColor(1, 2, 3));
        QCOMPARE(b.palette().color(QPalette::Disabled, QPalette::ButtonText), QColor(4, 5, 6));
    }

    void textIsPaddedAndCentred()
    {
        PaintedPushButton b;
        b.resize(200, 40);
        // Thirty W's are wider than the 100 px left after padding, so clipping is what keeps the
        // edges clear.
        b.setText(QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"));
        b.setHorizontalPadding(50);
        const QImage image = render(b);
        // The text is clipped to the padded rectangle: nothing within 50 px of either side.
        for (int y = 0; y < 40; ++y)
            for (int x : {0, 25, 49, 150, 175, 199})
                QCOMPARE(qAlpha(image.pixel(x, y)), 0);
        // Some text is still drawn inside the padded middle.
        QVERIFY(paintedPixels(image) > 0);
    }

    void pressAndHoverRepaint()
    {
        QWidget window;
        window.resize(300, 100);
        auto* b = new CountingButton(&window);
        b->setGeometry(50, 25, 200, 52);
        b->setText(QStringLiteral("Lock Screen"));
        paintEveryStateDifferently(*b);
        QSignalSpy clicked(b, &QPushButton::clicked);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Waits for the first paint after exposure; the counter is reset before each step so that
        // each step must cause its own repaint.
        QTRY_VERIFY(b->paints > 0);

        b->paints = 0;
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(100, 26));
        // Pressing switches to the pressed colour at once, before any repaint.
        QCOMPARE(b->currentBackgroundColor(), QColor(30, 0, 0));
        QTRY_VERIFY(b->paints > 0);
        b->paints = 0;
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(100, 26));
        QCOMPARE(clicked.size(), 1);
        QTRY_VERIFY(b->paints > 0);

        b->paints = 0;
        // Local (10, 10) lies at window (60, 35) because the button sits at (50, 25).
        QEnterEvent enter(QPointF(10, 10), QPointF(60, 35), QPointF(60, 35));
        QApplication::sendEvent(b, &enter);
        QTRY_VERIFY(b->paints > 0);
    }

    void windowSheetsSetTheProperties()
    {
        QWidget lockWindow;
        auto* lock = new PaintedPushButton(&lockWindow);
        lock->setObjectName(QStringLiteral("lockos_btn"));
        qhelper::ApplyStyle(&lockWindow, QStringLiteral("lock_screen.qss"));
        // Polishing applies the sheet's property values, which are read here and not set in code.
        lock->ensurePolished();
        QCOMPARE(lock->borderRadius(), 26.0);
        QCOMPARE(lock->borderWidth(), 1.0);
        QCOMPARE(lock->horizontalPadding(), 24);
        QCOMPARE(lock->normalBorderColor(), QColor(255, 255, 255, 108));
        QCOMPARE(lock->normalTextColor(), QColor(255, 255, 255, 245));

        QWidget notice;
        auto* snooze = new PaintedPushButton(&notice);
        snooze->setObjectName(QStringLiteral("btnAdd5m"));
        qhelper::ApplyStyle(&notice, QStringLiteral("pre_break_reminder.qss"));
        snooze->ensurePolished();
        // The second sheet sets a different look for a button with a different object name.
        QCOMPARE(snooze->normalBackgroundColor(), QColor(Qt::white));
        QCOMPARE(snooze->hoverTextColor(), QColor(QStringLiteral("#1F2937")));
        QCOMPARE(snooze->borderRadius(), 14.0);
        QCOMPARE(snooze->horizontalPadding(), 10);
    }
};

QTEST_MAIN(TestPaintedPushButton)
#include "tst_paintedpushbutton.moc"
