// The Hotkeys page on a real X desktop (Xvfb with openbox): chords typed through XTest with
// xdotool, a field clicked as a user clicks it, and another X client that grabs chords as a
// program with global shortcuts does.

#include "core/eventnames.h"
#include "hotkeypage.h"
#include "optionsfixture.h"
#include "platform/qhotkey.h"
#include "tests/common/recordedwarnings.h"
#include "tests/common/windowmanagerfirst.h"
#include "tests/common/x11otherclient.h"
#include "tests/platform/x11desktop.h"

#include <QScopeGuard>
#include <QTest>

using hotkeypage::shown;

namespace {

constexpr quint16 kCtrlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
constexpr int kBadAccess = 10;

// The hotkey of the page that holds the sequence.
QHotkey* hotkeyOf(const OptionsHotkey* page, const QString& portableText)
{
    for (QHotkey* hotkey : page->findChildren<QHotkey*>())
        if (hotkey->shortcut() == QKeySequence(portableText, QKeySequence::PortableText))
            return hotkey;
    return nullptr;
}

// A click on the middle of a widget, as the user gives it the focus.
bool click(const QWidget* w)
{
    const QPoint at = w->mapToGlobal(w->rect().center());
    return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()),
                                                         QString::number(at.y()), QStringLiteral("click"),
                                                         QStringLiteral("1")}) == 0;
}

} // namespace

class TestX11OptionsHotkey : public QObject {
    Q_OBJECT
    OtherClient other;
    bool keyboardChanged = false;

    // The page in its window, active, with a field clicked: it records.
    bool recordIn(hotkeypage::Window& w, const char* fieldName)
    {
        if (!QTest::qWaitForWindowActive(&w.window, 20000))
            return false;
        CustomKeySequenceEdit* edit = w.field(fieldName);
        return click(edit) && QTest::qWaitFor([edit] { return edit->hasFocus(); }, 20000);
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY(other.ok());
    }
    void cleanup()
    {
        other.ungrabAll();
        if (keyboardChanged) {
            keyboardChanged = false;
            QCOMPARE(QProcess::execute(QStringLiteral("setxkbmap"), {QStringLiteral("us")}), 0);
        }
    }

    // Ctrl+Alt+B lowers the brightness; typed into the Increase colour temperature field, it
    // reaches the field and fires nothing. When the recording ends, however it ends, the page's
    // chords are grabbed again, and the chord fires both rows.
    void aChordInUseCanBeTyped_data()
    {
        QTest::addColumn<QString>("end");
        for (const char* end : {"click elsewhere", "window closes", "another window is activated"})
            QTest::newRow(end) << QString::fromLatin1(end);
    }
    void aChordInUseCanBeTyped()
    {
        QFETCH(QString, end);
        QVERIFY(loadSettingsText("[hotkey]\ndec_brightness_hk=Ctrl+Alt+B\ninc_colortemp_hk=\n"));
        hotkeypage::Window w;
        BusRecorder bus({Events::DisplayHotkey});
        const quint8 b = other.keycode('b');
        QCOMPARE(other.grab(b, kCtrlAlt), kBadAccess);
        QVERIFY(recordIn(w, "keyIncreaseColorTemp"));
        CustomKeySequenceEdit* edit = w.field("keyIncreaseColorTemp");

        QVERIFY(x11desktop::typeChord(QStringLiteral("ctrl+alt+b")));
        QTRY_COMPARE_WITH_TIMEOUT(edit->keySequence(), QKeySequence(QStringLiteral("Ctrl+Alt+B")), 20000);
        // The press reached the field, so no grab of ours took it.
        QVERIFY(bus.posts.isEmpty());
        QCOMPARE(edit->text(), shown("Ctrl+Alt+B", true));
        QCOMPARE(fileValue("hotkey", "inc_colortemp_hk"), QStringLiteral("Ctrl+Alt+B"));

        x11desktop::Client client;
        if (end == QLatin1String("click elsewhere")) {
            QVERIFY(click(w.elsewhere));
            QTRY_VERIFY_WITH_TIMEOUT(w.elsewhere->hasFocus(), 20000);
        } else if (end == QLatin1String("window closes")) {
            w.window.close();
        } else {
            QVERIFY(client.connected());
            QVERIFY(client.activateWhenManaged(client.show(QRect(600, 400, 200, 150), 0, "Other", "other")));
            QTRY_VERIFY_WITH_TIMEOUT(!w.window.isActiveWindow(), 20000);
        }
        QVERIFY(!edit->hasFocus());
        QCOMPARE(other.grab(b, kCtrlAlt), kBadAccess);
        QVERIFY(x11desktop::typeChord(QStringLiteral("ctrl+alt+b")));
        QTRY_COMPARE_WITH_TIMEOUT(hotkeyValues(bus), (QList<int>{0x1003, 0x1000}), 20000);
    }

    // Another client holds Ctrl+Alt+F: the stored hotkey shows as not active. Once the chord is
    // free, typing it again sets it, and the page holds it when the recording ends.
    void aChordAnotherClientHoldsIsNotActive()
    {
        const quint8 f = other.keycode('f');
        QCOMPARE(other.grab(f, kCtrlAlt), 0);
        QVERIFY(loadSettingsText("[hotkey]\ninc_brightness_hk=Ctrl+Alt+F\n"));
        hotkeypage::Window w;
        CustomKeySequenceEdit* edit = w.field("keyIncreaseBrightness");
        QCOMPARE(edit->text(), shown("Ctrl+Alt+F", false));
        BusRecorder bus({Events::DisplayHotkey});

        QVERIFY(recordIn(w, "keyIncreaseBrightness"));
        other.ungrabAll();
        QVERIFY(x11desktop::typeChord(QStringLiteral("ctrl+alt+f")));
        QTRY_COMPARE_WITH_TIMEOUT(edit->text(), shown("Ctrl+Alt+F", true), 20000);
        QVERIFY(click(w.elsewhere));
        QTRY_VERIFY_WITH_TIMEOUT(!edit->hasFocus(), 20000);
        QCOMPARE(other.grab(f, kCtrlAlt), kBadAccess);
        QVERIFY(x11desktop::typeChord(QStringLiteral("ctrl+alt+f")));
        QTRY_COMPARE_WITH_TIMEOUT(hotkeyValues(bus), QList<int>{0x1002}, 20000);
    }

    // A stored chord another client holds at start is told with the chord as typed and its
    // action, once however often it is tried again; once it is ours, losing it is told again.
    void aChordHeldAtStartIsToldOnce()
    {
        const QString told =
            QStringLiteral("Global hotkey Ctrl+Alt+Q (Decrease brightness) is not active: another program holds it");
        const quint8 q = other.keycode('q');
        QCOMPARE(other.grab(q, kCtrlAlt), 0);
        QVERIFY(loadSettingsText("[hotkey]\ndec_brightness_hk=Ctrl+Alt+Q\n"));
        RecordedWarnings recorded;
        const auto hotkeyWarnings = [&recorded] { return recorded.warnings.filter(QStringLiteral("Global hotkey")); };
        hotkeypage::Window w;
        QCOMPARE(hotkeyWarnings(), QStringList{told});
        QHotkey* hotkey = hotkeyOf(w.page, QStringLiteral("Ctrl+Alt+Q"));
        QVERIFY(hotkey);
        for (int attempt = 0; attempt < 2; ++attempt)
            QVERIFY(!hotkey->setShortcut(hotkey->shortcut(), true));
        QCOMPARE(hotkeyWarnings(), QStringList{told});

        other.ungrabAll();
        QVERIFY(hotkey->setShortcut(hotkey->shortcut(), true));
        QCOMPARE(other.grab(q, kCtrlAlt), kBadAccess);
        // Taken by the other client while a field records: lost when the recording ends.
        QVERIFY(recordIn(w, "keyIncreaseColorTemp"));
        QCOMPARE(other.grab(q, kCtrlAlt), 0);
        QVERIFY(click(w.elsewhere));
        QTRY_VERIFY_WITH_TIMEOUT(!hotkey->isRegistered(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(hotkeyWarnings(), (QStringList{told, told}), 20000);
        QVERIFY(!hotkey->setShortcut(hotkey->shortcut(), true));
        QCOMPARE(hotkeyWarnings(), (QStringList{told, told}));
    }

    // While a copy of ours that is quitting runs, a stored chord held at start is told as held
    // by that copy; asked for again once that copy has ended, it is told as the holder's now.
    void aChordHeldWhileACopyQuitsIsToldAsThatCopys()
    {
        const QString what = QStringLiteral("Global hotkey Ctrl+Alt+Q (Decrease brightness) is not active: ");
        const quint8 q = other.keycode('q');
        QCOMPARE(other.grab(q, kCtrlAlt), 0);
        QVERIFY(loadSettingsText("[hotkey]\ndec_brightness_hk=Ctrl+Alt+Q\n"));
        RecordedWarnings recorded;
        const auto hotkeyWarnings = [&recorded] { return recorded.warnings.filter(QStringLiteral("Global hotkey")); };
        sysapi::hotkeys::setQuittingCopyRuns(true);
        auto ended = qScopeGuard([] { sysapi::hotkeys::setQuittingCopyRuns(false); });
        hotkeypage::Window w;
        const QString quitting = what + QStringLiteral("the copy of tst_x11optionshotkey that is quitting holds it");
        QCOMPARE(hotkeyWarnings(), QStringList{quitting});

        sysapi::hotkeys::setQuittingCopyRuns(false);
        QHotkey* hotkey = hotkeyOf(w.page, QStringLiteral("Ctrl+Alt+Q"));
        QVERIFY(hotkey);
        QVERIFY(!hotkey->registerAgain());
        QCOMPARE(hotkeyWarnings(), (QStringList{quitting, what + QStringLiteral("another program holds it")}));
    }

    // Chords lost after they were set say so: one another client took while a field recorded,
    // and one whose key went to another client's chord in a keyboard change.
    void aChordLostLaterIsNotActive()
    {
        QVERIFY(loadSettingsText("[hotkey]\ndec_brightness_hk=Ctrl+Alt+B\nreading_hk=Ctrl+Alt+Q\n"));
        hotkeypage::Window w;
        CustomKeySequenceEdit* taken = w.field("keyDecreaseBrightness");
        CustomKeySequenceEdit* moved = w.field("keyDisableEnableReadingMode");
        QCOMPARE(taken->text(), shown("Ctrl+Alt+B", true));

        QVERIFY(recordIn(w, "keyIncreaseColorTemp"));
        QCOMPARE(other.grab(other.keycode('b'), kCtrlAlt), 0);
        QTest::ignoreMessage(QtWarningMsg,
                             "Global hotkey Ctrl+Alt+B (Decrease brightness) is not active: another program holds it");
        QVERIFY(click(w.elsewhere));
        QTRY_COMPARE_WITH_TIMEOUT(taken->text(), shown("Ctrl+Alt+B", false), 20000);
        QCOMPARE(moved->text(), shown("Ctrl+Alt+Q", true));

        // Under fr, Q is on the key of A, whose chord the other client holds.
        QCOMPARE(other.grab(other.keycode('a'), kCtrlAlt), 0);
        QTest::ignoreMessage(QtWarningMsg,
                             "Global hotkey Ctrl+Alt+Q (Disable/enable reading mode) is not active: another program holds it");
        keyboardChanged = true;
        QCOMPARE(QProcess::execute(QStringLiteral("setxkbmap"), {QStringLiteral("fr")}), 0);
        QTRY_COMPARE_WITH_TIMEOUT(moved->text(), shown("Ctrl+Alt+Q", false), 20000);
        QCOMPARE(fileValue("hotkey", "reading_hk"), QStringLiteral("Ctrl+Alt+Q"));
    }
};

int main(int argc, char** argv)
{
    return windowmanagerfirst::run<TestX11OptionsHotkey>(argc, argv);
}

#include "tst_x11optionshotkey.moc"
