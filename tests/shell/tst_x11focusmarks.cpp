// The keyboard's focus in the main window on a real X desktop (Xvfb with openbox, fluxbox or
// icewm), where the window keeps its own header with the minimize and close buttons: keys typed and
// clicks made through XTEST with xdotool. Every stop the keys reach from a start or from the header
// shows its ring and is in sight, a list opened and closed by keys keeps it, the gradient picker
// opened by keys takes the keys typed while it shows, and a chord pressed after the mouse changed
// the tab or the page, or clicked beside a recording field, changes no hotkey: the program's own
// hotkey acts.

#include "shell/mainwindow.h"

#include "controls/customkeysequenceedit.h"
#include "controls/keyboardfocus.h"
#include "core/csetting.h"
#include "core/eventnames.h"
#include "core/hotkeytype.h"
#include "options/gradientpickerpopup.h"
#include "sysapi/testing/x11server_driver.h"
#include "focusstops.h"
#include "tests/common/windowmanagerfirst.h"
#include "tests/core/settingsfixture.h"
#include "tests/options/optionsfixture.h"
#include "tests/platform/x11desktop.h"
#include "x11program.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QScrollArea>
#include <QTest>

namespace {

using focusstops::inSight;
using focusstops::nameOf;
using x11program::click;
using x11program::kWaitMs;
using x11program::Program;

// A key typed, and the focus moved off where it was.
bool moveFocus(const QString& key)
{
    QWidget* before = QApplication::focusWidget();
    return x11desktop::typeChord(key)
        && QTest::qWaitFor([before] { return QApplication::focusWidget() != before; }, kWaitMs);
}

// Whether a click has reached a widget: its button came up there.
class ClickSeen : public QObject {
public:
    explicit ClickSeen(QWidget* widget)
    {
        widget->installEventFilter(this);
    }
    bool seen = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        seen = seen || event->type() == QEvent::MouseButtonRelease;
        return false;
    }
};

// The first point left of a widget, on its row, that none of the window's controls takes.
QWidget* besideOf(QWidget* window, const QWidget* w, QPoint* at)
{
    for (int x = -4; x > -w->x() - 200; x -= 4) {
        *at = w->mapTo(window, QPoint(x, w->height() / 2));
        QWidget* under = window->childAt(*at);
        if (under && under != w && !(under->focusPolicy() & Qt::ClickFocus) && !qobject_cast<QAbstractButton*>(under))
            return under;
    }
    return nullptr;
}

} // namespace

class TestX11FocusMarks : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        x11program::setUpApplication();
    }
    void init()
    {
        x11program::setUpSettings();
        CSetting* settings = CSetting::GetInstance();
        settings->SetEnableSunset(true);
        settings->EnableAutoLocation(false);
    }

    // From a start, the Tab key goes through the header's buttons into the page: each stop
    // shows its ring, the first ones of the page too (the colour slider).
    void fromAStartEveryStopShowsItsRing()
    {
        Program program;
        QVERIFY(program.ready());
        QWidget* display = program.page(QStringLiteral("display"));
        QStringList faults;
        int inPage = 0;
        for (int i = 0; i < 12 && inPage < 3; ++i) {
            QVERIFY(moveFocus(QStringLiteral("Tab")));
            QWidget* at = QApplication::focusWidget();
            inPage += display->isAncestorOf(at);
            if (!keyboardfocus::shown(at))
                faults << nameOf(at);
        }
        QCOMPARE(inPage, 3);
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("no ring on ") + faults.join(QStringLiteral(", "))));
    }

    // Shift+Tab from the header reaches a page's last stop: in sight, with its ring. On the
    // Timer page that is its only stop.
    void shiftTabFromTheHeader_data()
    {
        QTest::addColumn<QString>("pageButton");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("page");
        QTest::newRow("options, timer") << "options_btn" << "tab2_btn" << "options";
        QTest::newRow("timer") << "timer_btn" << QString() << "timer";
    }
    void shiftTabFromTheHeader()
    {
        QFETCH(QString, pageButton);
        QFETCH(QString, tab);
        QFETCH(QString, page);
        Program program;
        QVERIFY(program.ready());
        QVERIFY(program.choose(pageButton, tab));
        auto* minimize = program.child(QStringLiteral("minButton"));
        QVERIFY(minimize->isVisible());
        int presses = 0;
        do
            QVERIFY(moveFocus(QStringLiteral("Tab")));
        while (!minimize->hasFocus() && ++presses < 60);
        QVERIFY(keyboardfocus::shown(minimize));
        QVERIFY(moveFocus(QStringLiteral("shift+Tab")));
        QWidget* reached = QApplication::focusWidget();
        QVERIFY2(program.page(page)->isAncestorOf(reached), qPrintable(nameOf(reached)));
        QVERIFY2(keyboardfocus::shown(reached), qPrintable(nameOf(reached)));
        QVERIFY2(inSight(reached), qPrintable(nameOf(reached)));
    }

    // A list opened by a key and closed by another leaves the ring on its box.
    void aListOpenedAndClosedByKeysKeepsItsRing()
    {
        Program program;
        QVERIFY(program.ready());
        QVERIFY(program.choose(QStringLiteral("options_btn"), QStringLiteral("tab2_btn")));
        auto* box = program.child<QComboBox>(QStringLiteral("comboDelayTimes"));
        for (int i = 0; i < 60 && !box->hasFocus(); ++i)
            QVERIFY(moveFocus(QStringLiteral("Tab")));
        QVERIFY(keyboardfocus::shown(box));
        QVERIFY(x11desktop::typeChord(QStringLiteral("alt+Down")));
        QTRY_VERIFY_WITH_TIMEOUT(box->view()->isVisible(), kWaitMs);
        QVERIFY(x11desktop::typeChord(QStringLiteral("Down")));
        QVERIFY(x11desktop::typeChord(QStringLiteral("Return")));
        QTRY_VERIFY_WITH_TIMEOUT(!box->view()->isVisible(), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(box->hasFocus(), kWaitMs);
        QVERIFY(keyboardfocus::shown(box));
    }

    // The gradient picker, opened by Space on its "+", takes the keys the desktop hands the
    // window: Tab moves nothing underneath, the arrows move among the swatches and Return
    // chooses; the focus comes back to the "+" with its ring.
    void theGradientPickerTakesTheKeys()
    {
        CSetting* settings = CSetting::GetInstance();
        settings->EnableCustomWallpaper(false);
        settings->SetLockBgStyle(7);
        Program program;
        QVERIFY(program.ready());
        QVERIFY(program.choose(QStringLiteral("options_btn"), QStringLiteral("tab2_btn")));
        auto* plus = program.child(QStringLiteral("gradientPickerBtn"));
        for (int i = 0; i < 60 && !plus->hasFocus(); ++i)
            QVERIFY(moveFocus(QStringLiteral("Tab")));
        QVERIFY(keyboardfocus::shown(plus));
        QVERIFY(x11desktop::typeChord(QStringLiteral("space")));
        const auto picker = [&program] { return program.window.findChild<GradientPickerPopup*>(); };
        QTRY_VERIFY_WITH_TIMEOUT(picker() && picker()->isVisible(), kWaitMs);
        // The server hands the keys over in order: once Return has closed the picker, the keys
        // before it were the picker's too.
        for (const char* key : {"Tab", "shift+Tab", "Tab", "Down", "Right", "Return"})
            QVERIFY(x11desktop::typeChord(QLatin1String(key)));
        QTRY_VERIFY_WITH_TIMEOUT(!picker()->isVisible(), kWaitMs);
        QCOMPARE(settings->GetLockBgStyle(), 13);
        QCOMPARE(QApplication::focusWidget(), plus);
        QVERIFY(keyboardfocus::shown(plus));
    }

    // The mouse changes the tab or the page while a control holds the focus, which moves on by
    // itself onto a hotkey field. A chord typed then is no hotkey of the field's: the fields and
    // the hotkeys in the settings file stay as they were, and the program's own hotkey, typed
    // next, acts.
    void aChordAfterTheMouseChangedTheTab_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("a switch clicked, then two tabs") << QStringLiteral("tabs");
        QTest::newRow("a field clicked, then another page and back") << QStringLiteral("pages");
    }
    void aChordAfterTheMouseChangedTheTab()
    {
        QFETCH(QString, how);
        QVERIFY(loadSettingsText("[hotkey]\ninc_brightness_hk=Ctrl+Alt+B\n"));
        Program program;
        QVERIFY(program.ready());
        if (how == QLatin1String("tabs")) {
            QVERIFY(program.choose(QStringLiteral("options_btn"), QStringLiteral("tab2_btn")));
            auto* translucent = program.child(QStringLiteral("checkAutoTranslucent"));
            QVERIFY(click(translucent, QPoint(translucent->width() - 12, translucent->height() / 2)));
            QTRY_VERIFY_WITH_TIMEOUT(translucent->hasFocus(), kWaitMs);
            QVERIFY(program.choose(QStringLiteral("options_btn"), QStringLiteral("tab3_btn")));
            QVERIFY(program.choose(QStringLiteral("options_btn"), QStringLiteral("tab4_btn")));
        } else {
            QVERIFY(program.choose(QStringLiteral("options_btn"), QStringLiteral("tab4_btn")));
            auto* field = program.child(QStringLiteral("keyIncreaseColorTemp"));
            QVERIFY(click(field));
            QTRY_VERIFY_WITH_TIMEOUT(field->hasFocus(), kWaitMs);
            QVERIFY(program.choose(QStringLiteral("display_btn")));
            auto* schedule = program.child(QStringLiteral("daynight_btn"));
            QVERIFY(click(schedule, QPoint(schedule->width() - 12, schedule->height() / 2)));
            QTRY_VERIFY_WITH_TIMEOUT(schedule->hasFocus(), kWaitMs);
            QVERIFY(program.choose(QStringLiteral("options_btn")));
        }
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<CustomKeySequenceEdit*>(QApplication::focusWidget()), kWaitMs);
        QWidget* holder = QApplication::focusWidget();
        QVERIFY2(!keyboardfocus::shown(holder), qPrintable(nameOf(holder)));
        const QList<CustomKeySequenceEdit*> fields = program.window.findChildren<CustomKeySequenceEdit*>();
        QList<QKeySequence> chords;
        for (const CustomKeySequenceEdit* field : fields)
            chords << field->keySequence();
        const QByteArrayList stored = storedHotkeys();
        QVERIFY(stored.contains("inc_brightness_hk=Ctrl+Alt+B"));
        BusRecorder bus({Events::DisplayHotkey});

        QVERIFY(x11desktop::typeChord(QStringLiteral("ctrl+alt+n")));
        // The server hands the keys over in order: once the hotkey has acted, the chord before
        // it has reached the window.
        QVERIFY(x11desktop::typeChord(QStringLiteral("ctrl+alt+b")));
        QTRY_COMPARE_WITH_TIMEOUT(hotkeyValues(bus), QList<int>{IncreaseBrightness}, kWaitMs);
        for (int i = 0; i < fields.size(); ++i)
            QVERIFY2(fields.at(i)->keySequence() == chords.at(i), qPrintable(nameOf(fields.at(i)) + " took the chord"));
        QCOMPARE(storedHotkeys(), stored);
        QCOMPARE(QApplication::focusWidget(), holder);
    }

    // A field clicked records a chord typed; a click beside it then (on the page around the
    // fields, or on the current tab's pill, which take no focus) ends the recording: the program's
    // hotkey typed next acts, and the fields and the settings file keep the chord typed before.
    void aClickBesideEndsTheRecording_data()
    {
        QTest::addColumn<QString>("pageButton");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("onThePill");
        QTest::newRow("hotkeys options, the page beside") << "options_btn" << "tab4_btn" << "keyIncreaseColorTemp" << false;
        QTest::newRow("hotkeys options, the current pill") << "options_btn" << "tab4_btn" << "keyIncreaseColorTemp" << true;
        QTest::newRow("spotlight, the page beside") << "focus_btn" << "focus_blur_btn" << "focus_blur" << false;
    }
    void aClickBesideEndsTheRecording()
    {
        QFETCH(QString, pageButton);
        QFETCH(QString, tab);
        QFETCH(QString, field);
        QFETCH(bool, onThePill);
        QVERIFY(loadSettingsText("[hotkey]\ninc_brightness_hk=Ctrl+Alt+B\n"));
        Program program;
        QVERIFY(program.ready());
        QVERIFY(program.choose(pageButton, tab));
        auto* edit = pageButton == QLatin1String("focus_btn")
            ? focusstops::child<CustomKeySequenceEdit>(program.child(field), QStringLiteral("keySequenceEdit"))
            : program.child<CustomKeySequenceEdit>(field);
        QVERIFY(edit);
        QTRY_VERIFY_WITH_TIMEOUT(edit->isVisible(), kWaitMs);
        QVERIFY(click(edit));
        QTRY_VERIFY_WITH_TIMEOUT(edit->hasFocus(), kWaitMs);
        const QKeySequence typed(QStringLiteral("Ctrl+Alt+N"));
        QVERIFY(x11desktop::typeChord(QStringLiteral("ctrl+alt+n")));
        QTRY_COMPARE_WITH_TIMEOUT(edit->keySequence(), typed, kWaitMs);
        const QList<CustomKeySequenceEdit*> fields = program.window.findChildren<CustomKeySequenceEdit*>();
        QList<QKeySequence> chords;
        for (const CustomKeySequenceEdit* f : fields)
            chords << f->keySequence();
        const QByteArrayList stored = storedHotkeys();
        QVERIFY(stored.contains("inc_brightness_hk=Ctrl+Alt+B"));
        QVERIFY(stored.join().contains("Ctrl+Alt+N"));

        QWidget* target = nullptr;
        QPoint at;
        if (onThePill) {
            target = program.child(tab);
            at = target->mapTo(&program.window, target->rect().center());
        } else {
            target = besideOf(&program.window, edit, &at);
            QVERIFY2(target, "nothing beside the field");
        }
        ClickSeen clicked(target);
        QVERIFY(sysapi::testing::x11::click(program.window.mapToGlobal(at)));
        QTRY_VERIFY2_WITH_TIMEOUT(clicked.seen, qPrintable(nameOf(target) + " got no click"), kWaitMs);

        BusRecorder bus({Events::DisplayHotkey});
        const auto fieldsChanged = [&] {
            for (int i = 0; i < fields.size(); ++i)
                if (fields.at(i)->keySequence() != chords.at(i))
                    return true;
            return false;
        };
        QVERIFY(x11desktop::typeChord(QStringLiteral("ctrl+alt+b")));
        QTRY_VERIFY_WITH_TIMEOUT(!hotkeyValues(bus).isEmpty() || fieldsChanged(), kWaitMs);
        for (int i = 0; i < fields.size(); ++i)
            QVERIFY2(fields.at(i)->keySequence() == chords.at(i), qPrintable(nameOf(fields.at(i)) + " took the chord"));
        QCOMPARE(hotkeyValues(bus), QList<int>{IncreaseBrightness});
        QCOMPARE(storedHotkeys(), stored);
    }
};

int main(int argc, char** argv)
{
    return windowmanagerfirst::run<TestX11FocusMarks>(argc, argv);
}

#include "tst_x11focusmarks.moc"
