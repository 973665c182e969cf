// The Display page's monitor list opened on a real X server under a window manager (Xvfb,
// openbox), with two, four and ten monitors of the stand-in: every entry shows whole, on the
// screen, and the list does not scroll.

#include "displaypagefixture.h"

#include "tests/common/openlist.h"
#include "tests/common/windowmanagerfirst.h"

#include <QGuiApplication>
#include <QScreen>

using namespace pagefixture;

class TestX11MonitorList : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb")); }
    void init() { resetAll(); }
    void cleanup() { sysapi::testing::clock::useRealTime(); }

    void everyEntryShowsWhole_data()
    {
        QTest::addColumn<int>("monitors");
        QTest::newRow("two") << 2;
        QTest::newRow("four") << 4;
        QTest::newRow("ten") << 10;
    }
    void everyEntryShowsWhole()
    {
        QFETCH(int, monitors);
        // The X screen is the first monitor; the others join it.
        for (int i = 2; i <= monitors; ++i) {
            drv::DisplaySpec spec;
            spec.serial = quint32(7300 + i);
            spec.name = QStringLiteral("Monitor %1").arg(i);
            spec.productNames = QList<QPair<QString, QString>>{{QStringLiteral("en_US"), *spec.name}};
            drv::addDisplay(spec);
        }
        // The page as a window of its own: built under its style sheet, as the main window
        // builds it, and never moved under another sheet that would polish it again.
        Display page;
        page.resize(593, 520);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QComboBox* list = monitorList(page);
        QTRY_COMPARE(list->count(), monitors + 1);

        QTest::mouseClick(list, Qt::LeftButton);
        QWidget* popup = list->view()->window();
        QTRY_VERIFY(popup->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(popup));
        QCoreApplication::processEvents();

        const openlist::Shown shown = openlist::shown(list);
        QCOMPARE(shown.entries, monitors + 1);
        QVERIFY(shown.fits());
        QCOMPARE(shown.firstCut, -1);
        QCOMPARE(shown.whole, shown.entries);
        QVERIFY(!shown.scrolls);
        QVERIFY(list->screen()->geometry().contains(popup->geometry()));
        list->hidePopup();
    }
};

int main(int argc, char** argv)
{
    return windowmanagerfirst::run<TestX11MonitorList>(argc, argv);
}

#include "tst_x11monitorlist.moc"
