#include "options/gradientpickerpopup.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

namespace {

// A window of the application that counts the presses it gets.
class PressTarget : public QWidget {
public:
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

} // namespace

class TestGradientPickerPopup : public QObject {
    Q_OBJECT
private slots:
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

    // A press on another window closes the popup without a choice and still reaches that window;
    // the popup is then ready for its next opening.
    void pressElsewhereClosesAndIsDelivered()
    {
        PressTarget other;
        other.setGeometry(500, 400, 200, 150);
        other.show();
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
};

QTEST_MAIN(TestGradientPickerPopup)
#include "tst_gradientpickerpopup.moc"
