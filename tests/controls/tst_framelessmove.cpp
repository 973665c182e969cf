// Frameless windows on an X desktop without a native title bar (Xvfb with a window manager):
// the header stays visible, a press in it hands the move to the window manager, and the window
// draws its edge.

#include "controls/framelesswindowmixin.h"
#include "sysapi/x11connection.h"
#include "tests/common/windowmanagerfirst.h"

#include <QDialog>
#include <QFrame>
#include <QMainWindow>
#include <QProcess>
#include <QThread>
#include <QVBoxLayout>
#include <QTest>

namespace xc = sysapi::x11;

namespace {
template <typename Base>
class Framed : public FramelessWindowMixin<Base> {
public:
    explicit Framed(Qt::WindowFlags flags)
    {
        auto* content = new QWidget;
        auto* layout = new QVBoxLayout(content);
        layout->setContentsMargins(0, 0, 0, 0);
        header = new QFrame(content);
        header->setFixedHeight(40);
        header->setStyleSheet(QStringLiteral("background: #DDEEFF"));
        layout->addWidget(header);
        layout->addStretch();
        if constexpr (std::is_same_v<Base, QMainWindow>)
            this->setCentralWidget(content);
        else
            (new QVBoxLayout(this))->addWidget(content);
        this->setWindowFlags(flags);
        this->titleWidget = header;
        this->setupTitleBar(false, false);
        this->setGeometry(200, 200, 400, 300);
    }
    QFrame* header = nullptr;
    bool isDragging() const { return this->dragging; }
    void setDrawsEdge(bool on) { this->drawsEdge = on; }
};

bool dragging(QWidget* w, bool isMain)
{
    return isMain ? static_cast<Framed<QMainWindow>*>(w)->isDragging() : static_cast<Framed<QDialog>*>(w)->isDragging();
}

} // namespace

class TestFramelessMove : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY(!OSXHideTitleBar::hasNativeTitleBar());
    }

    void theHeaderHandsTheMoveToTheWindowManager_data()
    {
        QTest::addColumn<bool>("isMain");
        QTest::newRow("main window") << true;
        QTest::newRow("dialog") << false;
    }
    void theHeaderHandsTheMoveToTheWindowManager()
    {
        QFETCH(bool, isMain);
        std::unique_ptr<QWidget> w;
        QFrame* header = nullptr;
        if (isMain) {
            auto* m = new Framed<QMainWindow>(Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint);
            header = m->header, w.reset(m);
        } else {
            auto* d = new Framed<QDialog>(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint);
            header = d->header, w.reset(d);
        }
        w->show();
        QTRY_VERIFY_WITH_TIMEOUT(w->windowHandle() && w->windowHandle()->isExposed(), 20000);
        QVERIFY(header->isVisible());
        // The content keeps clear of the edge.
        QCOMPARE(w->contentsMargins(), QMargins(1, 1, 1, 1));

        // A left press in the header hands the move to the window manager: the window does
        // not follow the pointer by itself.
        const QPoint grip = header->mapToGlobal(QPoint(60, 20));
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(w->mapFromGlobal(grip)), QPointF(grip), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w.get(), &press);
        QVERIFY(press.isAccepted());
        QVERIFY(!dragging(w.get(), isMain));
    }

    // The edge is drawn on the window's outer pixels, darker than the content beside it.
    void theWindowDrawsItsEdge()
    {
        Framed<QDialog> d(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint);
        d.setStyleSheet(QStringLiteral("QDialog { background: white; }"));
        const QImage image = d.grab().toImage();
        const QColor edge = image.pixelColor(0, image.height() / 2);
        const QColor inside = image.pixelColor(5, image.height() / 2);
        QVERIFY2(edge.lightness() < inside.lightness() - 20,
                 qPrintable(QStringLiteral("edge %1, inside %2").arg(edge.name(), inside.name())));
    }

    // The edge has the pixels of a one-pixel outline drawn with its colour over the window,
    // at sizes whose sides are long or short, even or odd.
    void theEdgeIsTheOutlineOfTheWindow_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("main window's") << QSize(740, 508);
        QTest::newRow("odd sides") << QSize(401, 257);
        QTest::newRow("short sides") << QSize(120, 70);
        QTest::newRow("two strips' height") << QSize(90, 66);
    }

    void theEdgeIsTheOutlineOfTheWindow()
    {
        QFETCH(QSize, size);
        Framed<QDialog> d(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint);
        d.setStyleSheet(QStringLiteral("QDialog { background: #F4F6F9; }"));
        d.resize(size);
        d.setDrawsEdge(false);
        const QImage bare = d.grab().toImage();
        QImage expected = bare;
        {
            QPainter p(&expected);
            p.setPen(QColor(0, 0, 0, 70));
            p.drawRect(QRect(QPoint(0, 0), size).adjusted(0, 0, -1, -1));
        }
        QVERIFY(expected != bare);
        d.setDrawsEdge(true);
        QCOMPARE(d.grab().toImage(), expected);
        QCOMPARE(d.size(), size);
    }
};

int main(int argc, char** argv)
{
    return windowmanagerfirst::run<TestFramelessMove>(argc, argv);
}
#include "tst_framelessmove.moc"
