// The spotlight under several window managers (Xvfb, xcompmgr): the layer ends directly below the
// window chosen by Alt+Tab held, also where the window manager raises it only once Alt is released
// (fluxbox, icewm), and follows the front window into its new frame when a window manager replaces
// another or itself, so the front window stays lit and the other dimmed.

#include "tests/focus/spotlightdesktop.h"

#include <QTest>

using namespace spotlightdesktop;

class TestX11SpotlightWindowManagers : public QObject, protected EditorAndViewer {
    Q_OBJECT
private slots:
    void initTestCase() { setUp(); }
    void cleanup() { tearDown(); }

    // Alt+Tab with Alt held: fluxbox and icewm make the chosen window the active one at once
    // but raise it only when Alt is released; openbox does both on the release. Either way the
    // layer ends directly below it, and the window that was in front is dimmed.
    void altTabHeldLeavesTheLayerBelowTheChosenWindow_data()
    {
        QTest::addColumn<QString>("windowManager");
        QTest::addColumn<bool>("activatesWhileHeld");
        QTest::newRow("openbox") << QStringLiteral("openbox") << false;
        QTest::newRow("fluxbox") << QStringLiteral("fluxbox") << true;
        QTest::newRow("icewm") << QStringLiteral("icewm") << true;
    }
    void altTabHeldLeavesTheLayerBelowTheChosenWindow()
    {
        QFETCH(QString, windowManager);
        QFETCH(bool, activatesWhileHeld);
        QVERIFY(useWindowManager(windowManager));
        Spotlit s;
        spotlightViewer(s, viewerProcess.pid());
        if (QTest::currentTestFailed())
            return;
        const xcb_window_t editor = s.windows.editor;

        {
            x11desktop::HeldKey alt(QStringLiteral("alt"));
            QVERIFY(alt.held());
            if (activatesWhileHeld) {
                QVERIFY(x11desktop::typeChord(QStringLiteral("Tab")));
                // The layer goes below the editor before the window manager raises it.
                QTRY_COMPARE_WITH_TIMEOUT(client.activeWindow(), editor, 20000);
                QTRY_VERIFY_WITH_TIMEOUT(shownLayerDirectlyBelow(editor), 20000);
            } else {
                // Released only once the window manager has taken the Tab.
                QVERIFY(x11desktop::typeTabTaken(client));
            }
            QTest::qWait(500);   // the rest of a user's hold
        }
        QTRY_COMPARE_WITH_TIMEOUT(client.activeWindow(), editor, 20000);
        // Raised on the release, maybe a moment later: the layer follows it there.
        QTRY_VERIFY_WITH_TIMEOUT(client.isAbove(editor, s.windows.viewer), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(shownLayerDirectlyBelow(editor), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(litAndDimmed(kEditorArea, kEditorColour, kViewerArea, kViewerColour), 20000);
    }

    // A window manager that starts in place of another, or of itself (a restart), frames every
    // window anew: the layer follows the front window into its new frame, so that window stays
    // lit and the other dimmed, also once it is activated again.
    void aWindowManagerReplacedKeepsTheFrontWindowLit_data()
    {
        QTest::addColumn<QString>("before");
        QTest::newRow("openbox replaced by openbox") << QStringLiteral("openbox");
        QTest::newRow("icewm replaced by openbox") << QStringLiteral("icewm");
    }
    void aWindowManagerReplacedKeepsTheFrontWindowLit()
    {
        QFETCH(QString, before);
        QVERIFY(useWindowManager(before));
        Spotlit s;
        spotlightViewer(s, viewerProcess.pid());
        if (QTest::currentTestFailed())
            return;
        const xcb_window_t viewer = s.windows.viewer;

        QVERIFY(wm.replaceWith(client, QStringLiteral("openbox"), {s.windows.editor, viewer}));
        const auto viewerLit = [&] {
            return shownLayerDirectlyBelow(viewer)
                && litAndDimmed(kViewerArea, kViewerColour, kEditorArea, kEditorColour);
        };
        QVERIFY(reaches(viewerLit));
        QVERIFY(activate(viewer));
        QVERIFY(reaches(viewerLit));
    }
};

QTEST_MAIN(TestX11SpotlightWindowManagers)
#include "tst_x11spotlightwindowmanagers.moc"
