#include "options/gradientpickerpopup.h"

#include "controls/keyboardfocus.h"
#include "sysapi/testing/windows_driver.h"
#include "tools/gallery/focusmark.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// A window of the application, shown, that counts the presses it gets.
class PressTarget : public QWidget {
public:
    explicit PressTarget(const QRect& geometry)
    {
        setGeometry(geometry);
        show();
    }
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        ++presses;
        QWidget::mousePressEvent(event);
    }
};

void sendMouse(QWidget* w, QEvent::Type type, const QPointF& pos)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button, type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, {});
    QApplication::sendEvent(w, &e);
}

enum class Ring { None, Current, Hover };

// What is painted just outside the left edge of a cell, halfway down.
Ring ringAt(const QImage& image, const QRect& cell)
{
    const QColor c = image.pixelColor(cell.x() - 2, cell.y() + cell.height() / 2);
    if (c.blue() > 200 && c.red() < 60)
        return Ring::Current;
    if (c.red() > 120 && c.green() > 120 && c.blue() > 120)
        return Ring::Hover;
    return Ring::None;
}

QImage rendered(GradientPickerPopup& popup)
{
    QImage image(popup.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    popup.render(&image);
    return image;
}

// A window with the "+" that opens the popup between two other stops, as the Timer options page
// holds it: its keys go where the focus is.
struct Opener {
    QWidget window;
    QPushButton* before = new QPushButton(QStringLiteral("before"), &window);
    QPushButton* plus = new QPushButton(QStringLiteral("+"), &window);
    QPushButton* after = new QPushButton(QStringLiteral("after"), &window);
    GradientPickerPopup popup{&window};
    QSignalSpy selected{&popup, &GradientPickerPopup::gradientSelected};

    explicit Opener(int current)
    {
        window.setGeometry(100, 100, 300, 60);
        before->setGeometry(10, 10, 80, 30);
        plus->setGeometry(110, 10, 30, 30);
        after->setGeometry(160, 10, 80, 30);
        keyboardfocus::followAll(&window);
        QObject::connect(plus, &QPushButton::clicked, &popup, [this, current] {
            popup.setCurrentIndex(current);
            popup.move(window.mapToGlobal(QPoint(300, 0)));
            popup.show();
        });
        window.show();
        QApplication::setActiveWindow(&window);
    }
    // Where the focus is, or the window when nothing in it holds the focus.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* at = QApplication::focusWidget();
        QTest::keyClick(at ? at : &window, key, modifiers);
    }
    // The "+" reached by Tab and pressed by Space, or clicked.
    bool open(bool byKeys)
    {
        if (byKeys) {
            before->setFocus(Qt::MouseFocusReason);
            press(Qt::Key_Tab);
            if (!keyboardfocus::shown(plus))
                return false;
            press(Qt::Key_Space);
        } else {
            QTest::mouseClick(plus, Qt::LeftButton);
        }
        return popup.isVisible();
    }
};

} // namespace

class TestGradientPickerPopup : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { sysapi::testing::windows::setBlendsTranslucentWindows(true); }

    void newPopup()
    {
        QWidget owner;
        GradientPickerPopup popup(&owner);
        QVERIFY(popup.isWindow());
        QCOMPARE(popup.windowType(), Qt::ToolTip);
        QVERIFY(popup.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(popup.testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(!popup.testAttribute(Qt::WA_DeleteOnClose));
        QVERIFY(popup.hasMouseTracking());
        QCOMPARE(popup.size(), QSize(306, 248));
        QCOMPARE(popup.minimumSize(), popup.maximumSize());
        QCOMPARE(popup.currentIndex(), 1);
        QCOMPARE(popup.hoverIndex(), -1);
        QVERIFY(popup.isHidden());
    }

    void hitTest_data()
    {
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<int>("index");
        QTest::newRow("first cell corner") << QPoint(12, 12) << 0;
        QTest::newRow("first cell far corner") << QPoint(61, 61) << 0;
        QTest::newRow("left margin") << QPoint(11, 12) << -1;
        QTest::newRow("top margin") << QPoint(12, 11) << -1;
        QTest::newRow("gap right of the first") << QPoint(62, 12) << -1;
        QTest::newRow("gap's last column") << QPoint(69, 12) << -1;
        QTest::newRow("second cell") << QPoint(70, 12) << 1;
        QTest::newRow("gap below the first") << QPoint(30, 62) << -1;
        QTest::newRow("second row") << QPoint(12, 70) << 5;
        QTest::newRow("last cell far corner") << QPoint(293, 235) << 19;
        QTest::newRow("right of the last") << QPoint(294, 235) << -1;
        QTest::newRow("below the last") << QPoint(293, 236) << -1;
        QTest::newRow("outside") << QPoint(-5, 400) << -1;
    }
    void hitTest()
    {
        QFETCH(QPoint, pos);
        QFETCH(int, index);
        GradientPickerPopup popup;
        QCOMPARE(popup.indexAtPos(pos), index);
        if (index >= 0)
            QVERIFY(popup.cellRect(index).contains(pos));
    }

    void cellRects()
    {
        GradientPickerPopup popup;
        QCOMPARE(popup.cellRect(0), QRect(12, 12, 50, 50));
        QCOMPARE(popup.cellRect(6), QRect(70, 70, 50, 50));
        QCOMPARE(popup.cellRect(19), QRect(244, 186, 50, 50));
        QCOMPARE(popup.cellRect(19).bottomRight(), QPoint(293, 235));
    }

    // Any press closes the popup; only a press on a swatch chooses, after rounding to pixels.
    void press_data()
    {
        QTest::addColumn<QPointF>("pos");
        QTest::addColumn<int>("chosen");   // 0: none
        QTest::newRow("first swatch") << QPointF(12, 12) << 1;
        QTest::newRow("rounds into the first") << QPointF(61.4, 12) << 1;
        QTest::newRow("rounds into the gap") << QPointF(61.6, 12) << 0;
        QTest::newRow("gap") << QPointF(62, 12) << 0;
        QTest::newRow("margin") << QPointF(3, 3) << 0;
        QTest::newRow("last swatch") << QPointF(293, 235) << 20;
        QTest::newRow("second row, fourth column") << QPointF(200, 80) << 9;
    }
    void press()
    {
        QFETCH(QPointF, pos);
        QFETCH(int, chosen);
        GradientPickerPopup popup;
        popup.setCurrentIndex(4);
        popup.move(100, 100);
        popup.show();
        QSignalSpy selected(&popup, &GradientPickerPopup::gradientSelected);

        sendMouse(&popup, QEvent::MouseButtonPress, pos);
        QVERIFY(popup.isHidden());
        if (chosen) {
            QCOMPARE(selected.count(), 1);
            QCOMPARE(selected.at(0).at(0).toInt(), chosen);
            QCOMPARE(popup.currentIndex(), chosen);
        } else {
            QCOMPARE(selected.count(), 0);
            QCOMPARE(popup.currentIndex(), 4);
        }
    }

    // The current swatch wears the blue ring, also under the pointer; the hovered one a white one.
    void rings_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<QPoint>("pointer");   // (-1, -1): not over the popup
        QTest::addColumn<int>("blueCell");     // -1: none
        QTest::addColumn<int>("whiteCell");
        QTest::newRow("first is current") << 1 << QPoint(-1, -1) << 0 << -1;
        QTest::newRow("hover on the current") << 1 << QPoint(30, 30) << 0 << -1;
        QTest::newRow("hover on another") << 3 << QPoint(30, 30) << 2 << 0;
        QTest::newRow("hover on the last") << 1 << QPoint(290, 230) << 0 << 19;
        QTest::newRow("hover in a gap") << 7 << QPoint(65, 30) << 6 << -1;
        QTest::newRow("index 0 marks none") << 0 << QPoint(-1, -1) << -1 << -1;
        QTest::newRow("index 21 marks none") << 21 << QPoint(80, 80) << -1 << 6;
    }
    void rings()
    {
        QFETCH(int, current);
        QFETCH(QPoint, pointer);
        QFETCH(int, blueCell);
        QFETCH(int, whiteCell);
        GradientPickerPopup popup;
        popup.setCurrentIndex(current);
        if (pointer.x() >= 0)
            sendMouse(&popup, QEvent::MouseMove, pointer);

        const QImage image = rendered(popup);
        for (int cell = 0; cell < 20; ++cell) {
            const Ring expected = cell == blueCell ? Ring::Current : cell == whiteCell ? Ring::Hover : Ring::None;
            QVERIFY2(ringAt(image, popup.cellRect(cell)) == expected, qPrintable(QString::number(cell)));
        }
    }

    void hoverFollowsThePointer()
    {
        GradientPickerPopup popup;
        popup.setCurrentIndex(20);
        popup.move(100, 100);
        popup.show();
        QVERIFY(QTest::qWaitForWindowExposed(&popup));

        sendMouse(&popup, QEvent::MouseMove, QPointF(30, 30));
        QCOMPARE(popup.hoverIndex(), 0);
        QCOMPARE(ringAt(rendered(popup), popup.cellRect(0)), Ring::Hover);
        sendMouse(&popup, QEvent::MouseMove, QPointF(65, 30));   // the gap to the next swatch
        QCOMPARE(popup.hoverIndex(), -1);
        QCOMPARE(ringAt(rendered(popup), popup.cellRect(0)), Ring::None);
        sendMouse(&popup, QEvent::MouseMove, QPointF(80, 30));
        QCOMPARE(popup.hoverIndex(), 1);

        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&popup, &leave);
        QCOMPARE(popup.hoverIndex(), -1);
        QCOMPARE(ringAt(rendered(popup), popup.cellRect(1)), Ring::None);
    }

    // Opened by the keys or the mouse, the popup takes the keys: the arrows move the focus ring
    // within the grid, Return or Space chooses as a click does, Escape closes without a choice,
    // Tab moves nothing underneath. The focus goes back to the "+", with its ring as a key
    // closed the popup.
    void keys_data()
    {
        QTest::addColumn<bool>("byKeys");
        QTest::addColumn<int>("current");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("chosen");   // 0: none
        const int left = Qt::Key_Left, right = Qt::Key_Right, up = Qt::Key_Up, down = Qt::Key_Down;
        const int enter = Qt::Key_Return, space = Qt::Key_Space, escape = Qt::Key_Escape, tab = Qt::Key_Tab;
        QTest::newRow("right, Return") << true << 1 << QList<int>{right, enter} << 2;
        QTest::newRow("down twice, Space") << true << 3 << QList<int>{down, down, space} << 13;
        QTest::newRow("up and left") << true << 13 << QList<int>{up, left, enter} << 7;
        QTest::newRow("no further than the left edge") << true << 6 << QList<int>{left, left, enter} << 6;
        QTest::newRow("no further than the right edge") << true << 4 << QList<int>{right, right, right, enter} << 5;
        QTest::newRow("no further than the bottom") << true << 18 << QList<int>{down, down, enter} << 18;
        QTest::newRow("no further than the top") << true << 2 << QList<int>{up, enter} << 2;
        QTest::newRow("enter on the keypad") << true << 20 << QList<int>{left, int(Qt::Key_Enter)} << 19;
        QTest::newRow("Return at once") << true << 9 << QList<int>{enter} << 9;
        QTest::newRow("none current: from the first") << true << 0 << QList<int>{right, enter} << 2;
        QTest::newRow("Tab stays") << true << 1 << QList<int>{tab, int(Qt::Key_Backtab), right, enter} << 2;
        QTest::newRow("Escape") << true << 5 << QList<int>{right, escape} << 0;
        QTest::newRow("opened by the mouse") << false << 1 << QList<int>{down, enter} << 6;
        QTest::newRow("opened by the mouse, Escape") << false << 1 << QList<int>{tab, escape} << 0;
    }
    void keys()
    {
        QFETCH(bool, byKeys);
        QFETCH(int, current);
        QFETCH(QList<int>, keys);
        QFETCH(int, chosen);
        Opener opener(current);
        QVERIFY(opener.open(byKeys));
        QVERIFY(!keyboardfocus::shown(opener.plus));
        for (int i = 0; i < keys.size(); ++i) {
            QVERIFY2(opener.popup.isVisible(), qPrintable(QStringLiteral("closed before key %1").arg(i)));
            opener.press(Qt::Key(keys.at(i)), keys.at(i) == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            QVERIFY2(!opener.before->hasFocus() && !opener.after->hasFocus(), "a key went on underneath");
        }
        QVERIFY(opener.popup.isHidden());
        QCOMPARE(opener.selected.count(), chosen ? 1 : 0);
        if (chosen) {
            QCOMPARE(opener.selected.at(0).at(0).toInt(), chosen);
            QCOMPARE(opener.popup.currentIndex(), chosen);
        }
        QCOMPARE(QApplication::focusWidget(), opener.plus);
        QVERIFY(keyboardfocus::shown(opener.plus));
        // Closed, it leaves the keys alone.
        opener.press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), opener.after);
    }

    // The focus ring: on the current swatch from the start when the keys opened the popup, from
    // the first arrow when the mouse did; a ring in the program's colour that stands out from the
    // popup it lies on. A click on a swatch gives the focus back to the "+" without a ring.
    void focusRing_data()
    {
        QTest::addColumn<bool>("byKeys");
        QTest::newRow("opened by keys") << true;
        QTest::newRow("opened by the mouse") << false;
    }
    void focusRing()
    {
        QFETCH(bool, byKeys);
        Opener opener(8);
        opener.popup.setCurrentIndex(8);
        const QImage plain = rendered(opener.popup);
        QVERIFY(opener.open(byKeys));
        QCOMPARE(opener.popup.focusIndex(), 7);
        QCOMPARE(opener.popup.focusShown(), byKeys);
        if (!byKeys) {
            QVERIFY(gallery::focusMarkOf(rendered(opener.popup), plain).points.isEmpty());
            opener.press(Qt::Key_Right);
            opener.press(Qt::Key_Left);
        }
        QVERIFY(opener.popup.focusShown());
        const QImage focused = rendered(opener.popup);
        const gallery::FocusMark mark = gallery::focusMarkOf(focused, plain);
        const QRect cell = opener.popup.cellRect(7);
        QVERIFY2(cell.adjusted(-6, -6, 6, 6).contains(mark.bounds()) && mark.bounds().width() >= cell.width() + 8,
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(mark.bounds().x()).arg(mark.bounds().y()).arg(mark.bounds().width()).arg(mark.bounds().height())));
        QVERIFY2(!mark.squareCorners(), "a square frame");
        QVERIFY2(mark.enoughContrast(), qPrintable(QStringLiteral("%1 of %2 pixels stand out").arg(mark.standingOut).arg(mark.points.size())));
        // Halfway down the left of the swatch, 4 px out: the program's ring colour.
        QCOMPARE(focused.pixelColor(cell.x() - 4, cell.center().y()).rgb(), keyboardfocus::ringColor().rgb());

        QTest::mouseClick(&opener.popup, Qt::LeftButton, {}, opener.popup.cellRect(2).center());
        QVERIFY(opener.popup.isHidden());
        QCOMPARE(opener.selected.count(), 1);
        QCOMPARE(QApplication::focusWidget(), opener.plus);
        QVERIFY(!keyboardfocus::shown(opener.plus));
    }

    // A press on another window closes the popup without a choice and still reaches that window;
    // the popup is then ready for its next opening.
    void pressElsewhereClosesAndIsDelivered()
    {
        PressTarget other(QRect(500, 400, 200, 150));
        QVERIFY(QTest::qWaitForWindowExposed(&other));

        GradientPickerPopup popup(&other);
        QSignalSpy selected(&popup, &GradientPickerPopup::gradientSelected);
        popup.move(100, 100);
        popup.show();
        QVERIFY(popup.isVisible());

        QTest::mousePress(&other, Qt::LeftButton, {}, QPoint(20, 20));
        QTest::mouseRelease(&other, Qt::LeftButton, {}, QPoint(20, 20));
        QVERIFY(popup.isHidden());
        QCOMPARE(other.presses, 1);
        QCOMPARE(selected.count(), 0);

        // Hidden, it leaves the application's presses alone.
        QTest::mouseClick(&other, Qt::LeftButton, {}, QPoint(30, 30));
        QCOMPARE(other.presses, 2);
        QVERIFY(popup.isHidden());

        popup.show();
        sendMouse(&popup, QEvent::MouseButtonPress, popup.cellRect(5).center());
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.at(0).at(0).toInt(), 6);
        QVERIFY(popup.isHidden());
    }

    // Where the window server draws a translucent window opaque (no compositing manager), the
    // popup is cut to the rounded shape it paints, so that its corners show what lies below; a
    // press there reaches the window below and closes the popup, as any press beside it does.
    // Where it blends, the popup is whole, its corners clear in its own picture.
    void cutToItsShapeWhereTheServerDrawsItOpaque()
    {
        PressTarget other(QRect(100, 100, 500, 400));
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        GradientPickerPopup popup(&other);
        popup.move(150, 150);
        popup.show();
        QVERIFY(popup.mask().isEmpty());
        popup.hide();

        sysapi::testing::windows::setBlendsTranslucentWindows(false);
        popup.show();
        const QRegion shape = popup.mask();
        const QImage picture = rendered(popup);
        int out = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const int alpha = qAlpha(picture.pixel(x, y));
                const bool kept = shape.contains(QPoint(x, y));
                if (alpha == 0 && kept)
                    QFAIL(qPrintable(QStringLiteral("%1,%2 is clear in the picture and kept").arg(x).arg(y)));
                if (alpha > 200 && !kept)
                    QFAIL(qPrintable(QStringLiteral("%1,%2 is painted and cut away").arg(x).arg(y)));
                out += !kept;
            }
        }
        QVERIFY2(out >= 4 * 16, qPrintable(QString::number(out)));

        QTest::mouseClick(&other, Qt::LeftButton, {}, other.mapFromGlobal(popup.mapToGlobal(QPoint(1, 1))));
        QVERIFY(popup.isHidden());
        QCOMPARE(other.presses, 1);
    }
};

QTEST_MAIN(TestGradientPickerPopup)
#include "tst_gradientpickerpopup.moc"
