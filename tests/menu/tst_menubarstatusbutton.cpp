// The menu-bar item's button: what the stand-in's status item shows for each setting, read back
// through the driver. Each case uses a fresh object in a fresh simulated system.

#include "menu/menubarstatus.h"

#include "sysapi/testing/statusbar_driver.h"
#include "sysapi/world.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QThread>
#include <QTest>
#include <QSignalSpy>

using namespace sysapi;
namespace sb = sysapi::statusbar;
namespace drv = sysapi::testing::statusbar;

namespace {

// The object is a singleton in the program; a test makes its own.
class FreshStatus : public MenuBarStatus {
public:
    // A null parent leaves the object owned by the test case's scope alone, so it is destroyed
    // when the case returns; destructionRemovesTheItem relies on that to see the status item go.
    FreshStatus()
        : MenuBarStatus(nullptr)
    {
    }
};

// A 64-pixel square with a black circle on a transparent background, wider than every
// representation the size cases expect (at most 40 pixels).
QIcon testIcon()
{
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setBrush(Qt::black);
    p.drawEllipse(8, 8, 48, 48);
    return QIcon(pixmap);
}

// With zero items or more than one, a default-constructed info comes back, so a case fails on its
// fields (no image, not visible) instead of reading from an empty list.
drv::StatusItemInfo onlyItem()
{
    const auto items = drv::statusItems();
    return items.size() == 1 ? *drv::statusItem(items.first()) : drv::StatusItemInfo{};
}

// Counts accumulate from the reset in init, so cases compare a count taken before an action with
// one taken after.
int calls(const char* name)
{
    return int(World::instance().calls(QString::fromLatin1(name)).size());
}

// Widths in the order the image holds its representations; both "no image" and "image with no
// representations" give an empty list.
QList<int> repPixels(const drv::StatusItemInfo& info)
{
    QList<int> out;
    if (info.button.image)
        for (const auto& rep : info.button.image->representations)
            out << rep.pixels.width();
    return out;
}

} // namespace

class TestMenuBarStatusButton : public QObject {
    Q_OBJECT
private slots:
    // Every case starts from a clean simulated system, and cleanup fails any case that made a
    // system call off the GUI thread.
    void init() { World::instance().reset(); }
    void cleanup() { QCOMPARE(World::instance().offGuiThreadCallNames(), QStringList{}); }

    // Setters used before the first show only store their values; the item is created at
    // setVisible(true) with the stored title and icon, and hiding it keeps the item.
    void createdOnFirstShowWithStoredValues()
    {
        FreshStatus status;
        status.setVisible(false);   // never shown: no item
        status.setTitle("25:00");
        status.setIcon(testIcon(), true);
        QVERIFY(drv::statusItems().isEmpty());

        status.setVisible(true);
        QVERIFY(status.isVisible());
        const auto info = onlyItem();
        QCOMPARE(info.length, sb::kVariableStatusItemLength);
        QVERIFY(info.visible);
        QCOMPARE(info.button.sendActionOn, quint64(sb::LeftMouseUpMask | sb::RightMouseUpMask));
        QCOMPARE(info.button.action, QString("onClick:"));
        QVERIFY(info.button.targetAlive);
        QCOMPARE(info.button.title, QString("25:00"));
        QVERIFY(info.button.image);
        QCOMPARE(info.button.imagePosition, int(sb::ImageLeft));

        // Hidden, not removed.
        status.setVisible(false);
        QCOMPARE(drv::statusItems().size(), 1);
        QVERIFY(!onlyItem().visible);
    }

    void imageSizeRule_data()
    {
        QTest::addColumn<double>("thickness");
        QTest::addColumn<int>("pointSize");
        QTest::addColumn<bool>("highResolution");
        QTest::addColumn<int>("imagePoints");
        QTest::addColumn<int>("repPoints");
        QTest::addColumn<QList<int>>("pixels");
        // Representation points are the image points minus 4, and a high-resolution icon adds a
        // second representation at twice the pixels: bar 22 gives a 22-point image and 18-point
        // reps of 18 and 36 pixels; bar 24.7 is cut to 24, giving 20 and 40. A positive point size
        // replaces the bar (16 gives 12, 5 gives 1), and zero or a negative size falls back to the
        // bar.
        QTest::newRow("bar 22") << 22.0 << 0 << true << 22 << 18 << QList<int>{18, 36};
        QTest::newRow("bar 22, low resolution") << 22.0 << 0 << false << 22 << 18 << QList<int>{18};
        QTest::newRow("bar 24.7") << 24.7 << 0 << true << 24 << 20 << QList<int>{20, 40};
        QTest::newRow("16 points") << 22.0 << 16 << true << 16 << 12 << QList<int>{12, 24};
        QTest::newRow("6 points") << 22.0 << 6 << true << 6 << 2 << QList<int>{2, 4};
        QTest::newRow("5 points") << 22.0 << 5 << true << 5 << 1 << QList<int>{1, 2};
        QTest::newRow("negative: the bar") << 22.0 << -3 << true << 22 << 18 << QList<int>{18, 36};
    }
    void imageSizeRule()
    {
        QFETCH(double, thickness);
        QFETCH(int, pointSize);
        QFETCH(bool, highResolution);
        QFETCH(int, imagePoints);
        QFETCH(int, repPoints);
        QFETCH(QList<int>, pixels);
        drv::setStatusBarThickness(thickness);
        FreshStatus status;
        status.setIconPointSize(pointSize);
        status.setIcon(testIcon(), highResolution);
        status.setVisible(true);
        const auto info = onlyItem();
        QVERIFY(info.button.image);
        QCOMPARE(info.button.image->size, QSizeF(imagePoints, imagePoints));
        QVERIFY(info.button.image->isTemplate);
        QCOMPARE(repPixels(info), pixels);
        for (const auto& rep : info.button.image->representations) {
            QCOMPARE(rep.size, QSizeF(repPoints, repPoints));
            QCOMPARE(rep.pixels.format(), QImage::Format_ARGB32_Premultiplied);
            QCOMPARE(rep.pixels.height(), rep.pixels.width());
        }
        // The stored point size reads back as given, even when it is negative and the bar
        // thickness was used instead.
        QCOMPARE(status.iconPointSize(), pointSize);
    }

    void displayModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("image");
        QTest::addColumn<int>("position");
        QTest::newRow("icon and text") << int(MenuBarStatus::IconAndText) << "24:59" << true << int(sb::ImageLeft);
        // Icon only shows no title even though "24:59" was set, and text only drops the image
        // altogether.
        QTest::newRow("icon only") << int(MenuBarStatus::IconOnly) << "" << true << int(sb::ImageOnly);
        QTest::newRow("text only") << int(MenuBarStatus::TextOnly) << "24:59" << false << int(sb::NoImage);
    }
    void displayModes()
    {
        QFETCH(int, mode);
        QFETCH(QString, title);
        QFETCH(bool, image);
        QFETCH(int, position);
        FreshStatus status;
        status.setIcon(testIcon(), true);
        status.setVisible(true);
        // The title is set on an existing item before the mode changes, so the mode change itself
        // must rewrite both the title and the image.
        status.setTitle("24:59");
        status.setDisplayMode(MenuBarStatus::DisplayMode(mode));
        QCOMPARE(int(status.displayMode()), mode);
        const auto info = onlyItem();
        QCOMPARE(info.button.title, title);
        QCOMPARE(bool(info.button.image), image);
        QCOMPARE(info.button.imagePosition, position);
        // Any non-empty title is written as an attributed string in a 12-point regular
        // monospaced-digit font with the label colour.
        if (!title.isEmpty()) {
            QVERIFY(info.button.attributed);
            QCOMPARE(info.button.font, sb::monospacedDigitSystemFont(12.0, sb::kFontWeightRegular));
            QCOMPARE(info.button.color, QString("labelColor"));
        }
    }

    void titleRedrawsOnlyTheTitle()
    {
        FreshStatus status;
        status.setIcon(testIcon(), true);
        status.setVisible(true);
        // Baselines taken after the first show, so only the calls made by the title updates are
        // counted.
        const int images = calls("statusbar.setButtonImage");
        const int fonts = calls("statusbar.monospacedDigitSystemFont");
        status.setTitle("24:59");
        status.setTitle("24:58");
        QCOMPARE(calls("statusbar.setButtonImage"), images);
        QCOMPARE(calls("statusbar.setButtonAttributedTitle"), 2);
        // Two different titles produce two attributed writes but one more font creation, and the
        // image is not written again.
        QCOMPARE(calls("statusbar.monospacedDigitSystemFont"), fonts + 1);   // made once, kept
        const int before = int(World::instance().calls().size());
        // An unchanged title records no system call of any kind, not just no title write.
        status.setTitle("24:58");   // unchanged: no system call at all
        QCOMPARE(int(World::instance().calls().size()), before);
        QCOMPARE(status.title(), QString("24:58"));

        // Clearing the title writes a plain empty one.
        status.setTitle("");
        QVERIFY(!onlyItem().button.attributed);
        QCOMPARE(onlyItem().button.title, QString());
    }

    void unconvertibleTitleShowsEmpty()
    {
        FreshStatus status;
        status.setVisible(true);
        // The whole title is expected to be dropped, digits included, not only the character that
        // cannot be converted.
        status.setTitle(QString(QChar(0xD800)) + "12");   // a lone surrogate
        QCOMPARE(onlyItem().button.title, QString());
    }

    void missingPicturesGiveNoImage()
    {
        FreshStatus status;
        status.setVisible(true);
        // A null icon removes the image from the button.
        status.setIcon(QIcon(), true);
        QVERIFY(!onlyItem().button.image);

        // A representation that cannot be made is left out.
        drv::setBitmapRepFails(true);
        status.setIcon(testIcon(), true);
        QVERIFY(onlyItem().button.image);
        QVERIFY(onlyItem().button.image->representations.isEmpty());
        drv::setBitmapRepFails(false);

        // Turning the template flag off renders the stored icon again, now with creation working,
        // so both representations (18 and 36 pixels) come back, without a new setIcon.
        status.setTemplate(false);
        QVERIFY(!status.isTemplate());
        QCOMPARE(repPixels(onlyItem()), (QList<int>{18, 36}));
        QVERIFY(!onlyItem().button.image->isTemplate);
    }

    void iconFromResource_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("image");
        QTest::newRow("qrc url") << "qrc:/res/images/main_bar.png" << true;
        QTest::newRow("resource path") << ":/res/images/main_bar.png" << true;
        QTest::newRow("missing") << "qrc:/res/images/none.png" << false;
    }
    void iconFromResource()
    {
        QFETCH(QString, path);
        QFETCH(bool, image);
        FreshStatus status;
        status.setVisible(true);
        status.setIconFromResource(path, false);
        // The icon is loaded without high resolution, so a found file gives a single 18-pixel
        // representation; both the qrc URL form and the colon path form load, and a missing file
        // gives no image.
        QCOMPARE(repPixels(onlyItem()), image ? QList<int>{18} : QList<int>{});
    }

    // Setters from another thread store their value there and leave every system call to the main thread.
    void settersFromAnotherThread()
    {
        FreshStatus status;
        status.setVisible(true);
        status.setIcon(testIcon(), true);
        const int images = calls("statusbar.setButtonImage");
        // The worker calls three setters; the button may change only after the hand-off reaches
        // the main thread, hence the QTRY on the image.
        QThread* worker = QThread::create([&status] {
            status.setTitle("12:00");
            status.setDisplayMode(MenuBarStatus::TextOnly);
            status.syncMenu();
        });
        worker->start();
        // Bounded wait so a stuck hand-off fails the case instead of hanging it; the thread object
        // is deleted only after it finished.
        QVERIFY(worker->wait(5000));
        delete worker;
        // The stored title is already visible to the caller when the worker ends, before the main
        // thread has updated the button.
        QCOMPARE(status.title(), QString("12:00"));
        QTRY_VERIFY(!onlyItem().button.image);
        QCOMPARE(onlyItem().button.title, QString("12:00"));
        QVERIFY(calls("statusbar.setButtonImage") > images);
        QVERIFY(calls("statusbar.dispatchAsyncMain") >= 3);
        // Apart from the dispatch call itself, every recorded system call must have run on the GUI
        // thread.
        for (const CallRecord& c : World::instance().calls())
            if (c.call != "statusbar.dispatchAsyncMain")
                QVERIFY2(c.onGuiThread, qPrintable(c.call));
    }

    void destructionRemovesTheItem()
    {
        // The item id is kept outside the scope so the driver can be asked about it after the
        // object is destroyed.
        drv::StatusItem item = 0;
        {
            FreshStatus status;
            status.setMenuModelProvider([] { return ContextMenuModel::Build(); });
            status.setVisible(true);
            item = drv::statusItems().value(0);
            QVERIFY(drv::statusItem(item)->menu != 0);
        }
        // Destruction removes the item and releases its native menu, and a click on the stale id
        // is refused.
        QVERIFY(drv::statusItems().isEmpty());
        QCOMPARE(drv::liveMenus(), 0);
        QVERIFY(!drv::clickButton(item));   // a late click does nothing
    }

    // Without the native menu a click shows a Qt menu under the button.
    void qtMenuInsteadOfTheNativeOne()
    {
        FreshStatus status;
        status.setMenuModelProvider([] { return ContextMenuModel::Build(); });
        status.setVisible(true);
        const drv::StatusItem item = onlyItem().id;
        const auto screen = sb::buttonScreen(item);
        QVERIFY(screen);
        // The driver's screen frame uses a bottom-left origin, so the frame's bottom() is the
        // screen's top edge and the 22-point button sits right under it.
        const double top = screen->frame.bottom();   // bottom-left space: the screen's top edge
        drv::setButtonFrame(item, QRectF(300, top - 22, 40, 22));

        status.setUseNativeMenu(false);
        QVERIFY(!status.useNativeMenu());
        // With the Qt menu in use, no native menu is attached to the item, so the click reaches
        // the object and emits clicked once.
        QCOMPARE(onlyItem().menu, drv::Menu(0));
        QSignalSpy clicks(&status, &MenuBarStatus::clicked);
        QVERIFY(drv::clickButton(item));
        QCOMPARE(clicks.size(), 1);
        QPointer<QMenu> shown;
        QTRY_VERIFY((shown = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
        // The menu is placed at the button's left edge and, in top-left coordinates, at screen
        // height minus the button's bottom; for a screen at origin 0 and 900 high, top is 900, the
        // button's y is 878, and the menu lands at y 22.
        QCOMPARE(shown->pos(), QPoint(300, int(screen->frame.height() - (top - 22))));
        QCOMPARE(shown->actions().size(), ContextMenuModel::Build().size());
        shown->hide();
        // QPointer clears only when the menu is destroyed, so this checks the popup is deleted
        // after it closes, not just hidden.
        QTRY_VERIFY(!shown);

        // Switching back reattaches a native menu to the item.
        status.setUseNativeMenu(true);
        QVERIFY(onlyItem().menu != 0);
    }
};

QTEST_MAIN(TestMenuBarStatusButton)
#include "tst_menubarstatusbutton.moc"
