// The About page: version text, buttons and what they post or open, and a language switch.

#include "shell/about.h"

#include "core/eventbus.h"
#include "tests/common/localendpoints.h"
#include "tests/controls/test_translator.h"

#include <QDesktopServices>
#include <QLabel>
#include <QLayout>
#include <QSignalSpy>
#include <QToolButton>
#include <QTest>

// Catches the addresses the page asks the desktop to open: the test registers it as the handler
// for http and https by the slot name "open", so the click lands in urls instead of reaching a
// browser.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Every address handed over, in arrival order; the homepage test expects exactly one.
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

class TestAbout : public QObject {
    Q_OBJECT
private slots:
    // Runs before any page is built, so each page reads this version when it fills its version
    // label, giving "Version 2.5.1" below.
    void initTestCase() { QCoreApplication::setApplicationVersion("2.5.1"); }

    void pageAsBuilt()
    {
        About page;
        QCOMPARE(page.findChild<QLabel*>("labelVersion")->text(), QString("Version 2.5.1"));
        QCOMPARE(page.findChild<QLabel*>("labelTitle")->text(), QString("Soflumina Pro"));
        // The driver button starts hidden, yet the loop below still expects it to carry the same
        // class, icon and button style as the visible ones.
        QVERIFY(page.findChild<QToolButton*>("toolButtonDriver")->isHidden());
        page.show();   // the theme icons come with the first show
        for (const char* name : {"toolButtonHomepage", "toolButtonFeedback", "toolButtonUpdate", "toolButtonDriver"}) {
            auto* button = page.findChild<QToolButton*>(name);
            QVERIFY2(button, name);
            // The dynamic "class" property is what the style sheet selects on, so every button
            // must keep the value "white".
            QCOMPARE(button->property("class").toString(), QString("white"));
            QVERIFY2(!button->icon().isNull(), name);
            QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        }
        QVERIFY(page.findChild<QFrame*>("line")->property("line").toBool());
        QVERIFY(page.styleSheet().contains("QLabel#labelCopyright"));
        QCOMPARE(page.findChild<QLabel*>("labelCopyright")->text().count('\n'), 1);
    }

    // Title, version, rule and copyright block start at one left edge.
    void textsShareOneLeftEdge()
    {
        About page;
        // A fixed size and an exposed window make the layouts run before positions are compared;
        // mapping into page coordinates lets labels from different layouts be compared on one
        // frame.
        page.resize(620, 500);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const int left = page.findChild<QLabel*>("labelTitle")->mapTo(&page, QPoint(0, 0)).x();
        for (const char* name : {"labelVersion", "labelCopyright", "line"}) {
            auto* w = page.findChild<QWidget*>(name);
            QVERIFY2(w, name);
            QCOMPARE(w->mapTo(&page, QPoint(0, 0)).x(), left);
        }
        // The rule ends where the page's content ends, as the labels' column does.
        auto* line = page.findChild<QWidget*>("line");
        // Mapping the point at x = width gives the column just past the rule's last pixel; with a
        // 620-wide page that must equal 620 minus the layout's right margin.
        QCOMPARE(line->mapTo(&page, QPoint(line->width(), 0)).x(), page.width() - page.layout()->contentsMargins().right());
    }

    void homepageOpensTheConfiguredAddress()
    {
        // The local servers supply the homepage address, so the port compared below ties the
        // opened address to them.
        LocalEndpoints servers;
        UrlCatcher catcher;
        // The handlers are set just for the click and unset at once, so the local catcher is never
        // left registered once it goes out of scope.
        QDesktopServices::setUrlHandler("http", &catcher, "open");
        QDesktopServices::setUrlHandler("https", &catcher, "open");
        About page;
        page.findChild<QToolButton*>("toolButtonHomepage")->click();
        QDesktopServices::unsetUrlHandler("http");
        QDesktopServices::unsetUrlHandler("https");
        QCOMPARE(catcher.urls.size(), 1);
        QCOMPARE(catcher.urls[0], endpoints::url(endpoints::Endpoint::Homepage));
        QCOMPARE(catcher.urls[0].port(), QUrl(servers.homepage.origin()).port());
    }

    void buttonsPostTheirEvents_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("event");
        QTest::newRow("feedback") << "toolButtonFeedback" << "ui_feedback";
        QTest::newRow("update") << "toolButtonUpdate" << "update_manual_check";
    }

    void buttonsPostTheirEvents()
    {
        QFETCH(QString, button);
        QFETCH(QString, event);
        About page;
        // The spy starts after the page is built, so only what the click posts is counted; an
        // invalid second argument means the event carries no data.
        QSignalSpy posted(EventBus::instance(), &EventBus::eventPosted);
        page.findChild<QToolButton*>(button)->click();
        QCOMPARE(posted.count(), 1);
        QCOMPARE(posted[0][0].toString(), event);
        QVERIFY(!posted[0][1].isValid());
    }

    void languageSwitchTranslatesEveryText()
    {
        About page;
        MapTranslator translator;
        translator.add("About", "Soflumina Pro", "Soflumina Pro (es)");
        translator.add("About", "Version", "Versión");
        translator.add("About", "Version %1", "Versión %1");
        translator.add("About", "Homepage", "Página web");
        translator.add("About", "Feedback", "Comentarios");
        translator.add("About", "Update", "Actualizar");
        // Installing a translator sends a language change to the widgets; QTRY_COMPARE waits for
        // the page to retranslate, and removing it below must bring the English texts back.
        QCoreApplication::installTranslator(&translator);
        QTRY_COMPARE(page.findChild<QLabel*>("labelVersion")->text(), QString("Versión 2.5.1"));
        QCOMPARE(page.findChild<QLabel*>("labelTitle")->text(), QString("Soflumina Pro (es)"));
        QCOMPARE(page.findChild<QToolButton*>("toolButtonHomepage")->text(), QString("Página web"));
        QCOMPARE(page.findChild<QToolButton*>("toolButtonFeedback")->text(), QString("Comentarios"));
        QCOMPARE(page.findChild<QToolButton*>("toolButtonUpdate")->text(), QString("Actualizar"));
        // Retranslating must not drop the style class set at build time.
        QCOMPARE(page.findChild<QToolButton*>("toolButtonUpdate")->property("class").toString(), QString("white"));
        QCoreApplication::removeTranslator(&translator);
        QTRY_COMPARE(page.findChild<QLabel*>("labelVersion")->text(), QString("Version 2.5.1"));
    }
};

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
