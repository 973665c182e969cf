/*
 * Tests the two focus settings pages against the settings store, the saved file, the focus engines
 * and the event bus, using fake hotkey, clock and colour-dialog drivers. initTestCase records
 * every event-bus post together with how many subscribers it had at that moment. Before each test,
 * init resets the world, reloads the reading band, deletes the settings file and clears the
 * record. After each test, cleanup restores real time and hotkey registration and requires that no
 * call left the GUI thread. Each test builds fresh pages, then compares widgets, CSetting getters,
 * fileValue and the engines' state.
 */
#include "focusfixture.h"

#include "core/eventbus.h"
#include "focus/focusblursettings.h"
#include "focus/focusreadsettings.h"
#include "platform/qhotkey.h"
#include "menu/contextmenumodel.h"
#include "sysapi/testing/hotkeys_driver.h"
#include "tests/core/settingsfixture.h"

#include "controls/colorslider.h"
#include "controls/customkeysequenceedit.h"
#include "controls/switch.h"
#include "controls/valuestepper.h"

#include "sysapi/testing/clock_driver.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QSignalSpy>

#include <memory>

using namespace focustest;
namespace hk = sysapi::hotkeys;
using sysapi::testing::hotkeys::Delivered;

namespace {
// Chords as the fake hotkey driver sees them; a Ctrl key sequence arrives as kModCommand, as the
// Ctrl+Alt+J registration in hotkeyFields shows.
const hk::Chord kCmdShiftS{'S', hk::kModCommand | hk::kModShift};
const hk::Chord kCmdShiftR{'R', hk::kModCommand | hk::kModShift};

// One post on the event bus, as initTestCase records it.
struct Post {
    QString name;
    QVariant data;
    int subscribers = 0;   // to the event, when it was posted
};

// A missing name stops the whole run through qFatal, so a renamed widget fails plainly instead of
// leaving a null pointer to dereference.
template <typename T>
T* child(QWidget* page, const char* name)
{
    T* w = page->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no child %s", name);
    return w;
}

// The engines hold fractions such as 35 / 100.0 and 800 / 1000.0, so doubles are compared within
// 1e-6 rather than exactly.
bool fuzzy(double a, double b)
{
    return qAbs(a - b) < 1e-6;
}
} // namespace

class TestFocusPages : public QObject {
    Q_OBJECT
    World world;
    // Filled by the connection made in initTestCase and emptied in init.
    QList<Post> posts;

    // Only focus_config_changed, the event the spotlight switch posts, is kept.
    QList<Post> spotlightPosts() const
    {
        QList<Post> out;
        for (const auto& p : posts)
            if (p.name == QLatin1String("focus_config_changed"))
                out << p;
        return out;
    }

private slots:
    void initTestCase()
    {
        // The subscriber count is read when the post happens, so a test can tell whether anything
        // listened at that moment.
        connect(EventBus::instance(), &EventBus::eventPosted, this, [this](const QString& name, const QVariant& data) {
            posts.append({name, data, EventBus::instance()->subscriberCount(name)});
        });
    }
    void init()
    {
        world.setUp();
        // The band is reloaded first, then the file deleted, so later file checks see only what
        // the test itself saved.
        FocusRead::instance()->loadSettings();
        removeSettingsFile();
        posts.clear();
    }
    void cleanup()
    {
        sysapi::testing::clock::useRealTime();
        sysapi::testing::hotkeys::setRefuseRegistrations(false);
        // No test may leave a recorded call made off the GUI thread.
        QCOMPARE(sysapi::World::instance().offGuiThreadCalls(), 0);
    }

    // --- Spotlight page --------------------------------------------------------------------

    void spotlightLoading_data()
    {
        QTest::addColumn<QString>("stored");   // key=value set before the page is built
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("duration");      // stepper, stored and sent (ms)
        QTest::addColumn<int>("alpha");         // slider and stored
        QTest::addColumn<bool>("enabled");
        // Nothing stored: the label reads 60%, the duration is 300 ms and the switch is off.
        QTest::newRow("defaults") << "" << "60%" << 300 << 60 << false;
        QTest::newRow("opacity equal to the slider's start") << "blur_alpha=50" << "50%" << 300 << 50 << false;
        // Stored values beyond the ranges come back clamped, for example alpha 250 to 100 and
        // duration 20000 to 10000, and the clamped figure is what the store and the file then
        // hold.
        QTest::newRow("opacity beyond the range") << "blur_alpha=250" << "100%" << 300 << 100 << false;
        QTest::newRow("duration beyond the range") << "blur_duration=20000" << "60%" << 10000 << 60 << false;
        QTest::newRow("duration 0") << "blur_duration=0" << "60%" << 0 << 60 << false;
        QTest::newRow("switched on") << "blur_enable=1" << "60%" << 300 << 60 << true;
    }
    void spotlightLoading()
    {
        QFETCH(QString, stored);
        QFETCH(QString, label);
        QFETCH(int, duration);
        QFETCH(int, alpha);
        QFETCH(bool, enabled);
        // The row's key=value is written before the page reads the store.
        storeSetting(stored);
        CSetting* s = CSetting::GetInstance();

        FocusBlurSettings page;
        QCOMPARE(child<QLabel>(&page, "opacity_label")->text(), label);
        QCOMPARE(child<ColorSlider>(&page, "opacity_btn")->value(), alpha);
        // Loading sets the slider without showing its tip.
        QVERIFY(!child<ColorSlider>(&page, "opacity_btn")->isTipVisible());
        QCOMPARE(child<ValueStepper>(&page, "animationSpinbox")->value(), duration);
        QCOMPARE(child<Switch>(&page, "blur_btn")->isChecked(), enabled);
        // The monitor option is on in every row.
        QVERIFY(child<Switch>(&page, "blur_monitor_btn")->isChecked());

        // Stored and saved.
        QCOMPARE(s->GetFocusBlurAlpha(), unsigned(alpha));
        QCOMPARE(s->GetFocusBlurAnimateDurationMs(), duration);
        QCOMPARE(fileValue("focus", "focus_blur_alpha"), QString::number(alpha));
        QCOMPARE(fileValue("focus", "focus_blur_animate_duration"), QString::number(duration));
        // Sent to the engine.
        FocusBlurManager* engine = FocusBlurManager::instance();
        QVERIFY(fuzzy(engine->currentOpacity(), alpha / 100.0));
        QVERIFY(fuzzy(engine->currentAnimationDuration(), duration / 1000.0));
        QCOMPARE(engine->isEnabled(), enabled);
        // setA holds three entries when the spotlight is on and none when it is off.
        QCOMPARE(engine->setA().size(), enabled ? 3 : 0);
        // Switched on: posted once, before the page listened.
        const auto sent = spotlightPosts();
        // A stored blur_enable=1 is posted once while the page is built. The recorded subscriber
        // count of 0 shows that nothing listened yet.
        QCOMPARE(sent.size(), enabled ? 1 : 0);
        if (enabled) {
            QCOMPARE(sent[0].data, QVariant(true));
            QCOMPARE(sent[0].subscribers, 0);
        }
        // On or off, the built page ends with exactly one subscription to the event.
        QCOMPARE(EventBus::instance()->subscriberCount("focus_config_changed"), 1);
    }

    void theSpotlightSwitchGoesThroughTheEvent()
    {
        FocusBlurSettings page;
        auto* sw = child<Switch>(&page, "blur_btn");
        // Each switch change posts once, and the store, the file and the engine follow that post.
        sw->setChecked(true);
        QCOMPARE(spotlightPosts().size(), 1);
        QVERIFY(CSetting::GetInstance()->IsFocusBlurEnable());
        QCOMPARE(fileValue("focus", "focus_blur_enable"), QString("1"));
        QVERIFY(FocusBlurManager::instance()->isEnabled());
        sw->setChecked(false);
        QCOMPARE(spotlightPosts().size(), 2);
        QVERIFY(!FocusBlurManager::instance()->isEnabled());
    }

    void theSpotlightHotkeyTogglesAndTheSwitchFollows()
    {
        // The hotkey is stored before the page exists, so the page registers it while being built.
        CSetting::GetInstance()->SetFocusBlurHotKey("Ctrl+Shift+S");
        FocusBlurSettings page;
        QVERIFY(page.spotlightHotkey()->isRegistered());
        QCOMPARE(child<CustomKeySequenceEdit>(&page, "keySequenceEdit")->keySequence(), QKeySequence("Ctrl+Shift+S"));
        QCOMPARE(fileValue("focus", "focus_blur_hk"), QString("Ctrl+Shift+S"));
        auto* sw = child<Switch>(&page, "blur_btn");
        const QList<bool> expected{true, false};
        // Two presses of the same chord switch the spotlight on, then off.
        for (int i = 0; i < expected.size(); ++i) {
            // Delivered::Us means the fake driver handed the chord to this application.
            QCOMPARE(sysapi::testing::hotkeys::press(kCmdShiftS), Delivered::Us);
            QCOMPARE(spotlightPosts().size(), i + 1);   // the switch follows without posting again
            QCOMPARE(spotlightPosts().last().data, QVariant(expected[i]));
            QCOMPARE(sw->isChecked(), expected[i]);
            QCOMPARE(FocusBlurManager::instance()->isEnabled(), expected[i]);
            QCOMPARE(fileValue("focus", "focus_blur_enable"), expected[i] ? QString("1") : QString("0"));
        }
    }

    void theMonitorOptionRebuildsOnlyWhileOn()
    {
        FocusBlurSettings page;
        auto* option = child<Switch>(&page, "blur_monitor_btn");
        option->setChecked(false);   // off: stored only
        // While the spotlight is off, the option creates no windows.
        QVERIFY(FocusBlurManager::instance()->setA().isEmpty());
        QVERIFY(!CSetting::GetInstance()->IsFocusBlurCurrentMonitor());
        QCOMPARE(fileValue("focus", "focus_blur_current_monitor"), QString("0"));

        child<Switch>(&page, "blur_btn")->setChecked(true);
        const QList<FocusBlurWindow*> before = FocusBlurManager::instance()->setA();
        QCOMPARE(before.size(), 3);
        // With the spotlight on, turning the option on replaces all three entries of setA with new
        // ones, of which the second shows and the first does not.
        option->setChecked(true);
        const QList<FocusBlurWindow*> after = FocusBlurManager::instance()->setA();
        QCOMPARE(after.size(), 3);
        for (auto* w : after)
            QVERIFY(!before.contains(w));
        QVERIFY(after[1]->isVisible() && !after[0]->isVisible());
    }

    void theOtherSpotlightControls()
    {
        FocusBlurSettings page;
        FocusBlurManager* engine = FocusBlurManager::instance();
        // Each change reaches the label, the engine and the file; none of these controls posts the
        // event.
        child<ColorSlider>(&page, "opacity_btn")->setValue(35);
        QCOMPARE(child<QLabel>(&page, "opacity_label")->text(), QString("35%"));
        QVERIFY(fuzzy(engine->currentOpacity(), 0.35));
        QCOMPARE(fileValue("focus", "focus_blur_alpha"), QString("35"));
        child<Switch>(&page, "ani_btn")->setChecked(true);
        QVERIFY(engine->isAnimationEnabled());
        QCOMPARE(fileValue("focus", "focus_blur_animate"), QString("1"));
        child<ValueStepper>(&page, "animationSpinbox")->setValue(800);
        QVERIFY(fuzzy(engine->currentAnimationDuration(), 0.8));
        QCOMPARE(fileValue("focus", "focus_blur_animate_duration"), QString("800"));
        QVERIFY(spotlightPosts().isEmpty());
    }

    // The opacity slider saves once a run, when the drag or the held key ends (a held key as a
    // real X server repeats it: releases and presses the toolkit mostly leaves unmarked); a
    // value set by the program is saved at once. Every step reaches the engine and the store.
    // Both focus pages' opacity sliders: a drag or a held key saves once, at its end.
    void theOpacitySavesOnceARun_data()
    {
        // Two pages times four ways of moving the slider give eight rows.
        QTest::addColumn<bool>("spotlight");
        QTest::addColumn<QString>("how");
        for (const bool spotlight : {true, false}) {
            const char* page = spotlight ? "spotlight" : "reading band";
            for (const char* how : {"key up", "focus elsewhere", "drag", "program"})
                QTest::addRow("%s, %s", page, how) << spotlight << QString::fromLatin1(how);
        }
    }
    void theOpacitySavesOnceARun()
    {
        QFETCH(bool, spotlight);
        QFETCH(QString, how);
        // The fake monotonic clock starts at 1000 and moves only when advanced, so the key-up wait
        // is under the test's control.
        sysapi::testing::clock::setMonotonic(1000);
        std::unique_ptr<QWidget> page;
        if (spotlight)
            page = std::make_unique<FocusBlurSettings>();
        else
            page = std::make_unique<FocusReadSettings>();
        page->show();
        // The window must be active for the slider's focus and key events to behave as in use.
        QVERIFY(QTest::qWaitForWindowActive(page.get()));
        auto* s = child<ColorSlider>(page.get(), spotlight ? "opacity_btn" : "opacitySlider");
        s->setFocus();
        // Starting above 10 keeps five steps down within the range.
        QVERIFY(s->value() > 10);
        const int start = s->value();
        // The reading band's getter returns a signed value, cast so both pages compare alike.
        const auto stored = [spotlight] {
            return spotlight ? CSetting::GetInstance()->GetFocusBlurAlpha()
                             : unsigned(CSetting::GetInstance()->GetFocusAlpha());
        };
        // Save requests are counted from this baseline.
        const quint64 saves = CSetting::GetInstance()->SaveRequestCount();
        // Sends Key_Left straight to the slider, with the autorepeat flag as given.
        const auto key = [s](QEvent::Type type, bool repeat) {
            QKeyEvent e(type, Qt::Key_Left, Qt::NoModifier, QString(), repeat);
            QCoreApplication::sendEvent(s, &e);
        };
        // The handle is measured once; the drag moves left from its centre by one handle width per
        // step.
        const QRect handle = s->handleRect();
        constexpr int kSteps = 5;
        for (int i = 1; i <= kSteps; ++i) {
            if (how == "drag") {
                if (i == 1)
                    QTest::mousePress(s, Qt::LeftButton, {}, handle.center());
                QTest::mouseMove(s, handle.center() - QPoint(handle.width() * i, 0));
            } else if (how == "program") {
                s->setValue(start - i);
            } else {
                // From the second step, a release comes before each repeated press, as an X server
                // repeats a held key. The fake clock moves to one ms short of keyUpWaitMs, and
                // real time runs three times that wait, so the release must not end the run.
                if (i > 1) {
                    key(QEvent::KeyRelease, false);
                    sysapi::testing::clock::advance(ColorSlider::keyUpWaitMs() - 1);
                    QTest::qWait(3 * ColorSlider::keyUpWaitMs());
                }
                key(QEvent::KeyPress, i > 1);
            }
            const int value = s->value();
            QVERIFY(value < start);
            QCOMPARE(stored(), unsigned(value));
            if (spotlight)
                QVERIFY(fuzzy(FocusBlurManager::instance()->currentOpacity(), value / 100.0));
            QCOMPARE(child<QLabel>(page.get(), "opacity_label")->text(), QString("%1%").arg(value));
            // A value set by the program is saved at each step, so there are i saves after step i;
            // the other ways have saved nothing yet.
            QCOMPARE(CSetting::GetInstance()->SaveRequestCount() - saves, how == "program" ? quint64(i) : 0u);
        }
        if (how == "program")
            return;
        // A run ends with the drag's release at the last position, with a release followed by the
        // full keyUpWaitMs, or with the slider losing focus.
        if (how == "drag") {
            QTest::mouseRelease(s, Qt::LeftButton, {}, handle.center() - QPoint(handle.width() * kSteps, 0));
        } else if (how == "key up") {
            key(QEvent::KeyRelease, false);
            sysapi::testing::clock::advance(ColorSlider::keyUpWaitMs());
        } else {
            s->clearFocus();
        }
        // The end of a run brings exactly one save, which holds the final value.
        QVERIFY(QTest::qWaitFor([&] { return CSetting::GetInstance()->SaveRequestCount() == saves + 1; }));
        QCOMPARE(fileValue("focus", spotlight ? "focus_blur_alpha" : "alpha"), QString::number(s->value()));
        // Waiting again must bring no second save.
        QTest::qWait(3 * ColorSlider::keyUpWaitMs());
        QCOMPARE(CSetting::GetInstance()->SaveRequestCount(), saves + 1);
    }

    void spotlightColourChosenOrCancelled()
    {
        FocusBlurSettings page;
        QList<dialoghook::ColorRequest> asked;
        QColor answer(255, 0, 0);
        // The hook stands in for the colour dialog: each request is recorded and answered with
        // whatever answer holds at that moment.
        dialoghook::answerColors([&](const dialoghook::ColorRequest& r) {
            asked << r;
            return answer;
        });
        auto* button = child<QPushButton>(&page, "colorPick_btn");
        QVERIFY(button->styleSheet().contains("background-color: #000000;"));
        button->click();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].initial, QColor(Qt::black));
        QCOMPARE(asked[0].parent, &page);
        QCOMPARE(asked[0].title, QString("Color"));
        QVERIFY(button->styleSheet().contains("background-color: #ff0000;"));
        QCOMPARE(FocusBlurManager::instance()->currentColor(), QColor(255, 0, 0));
        // The store keeps the colour with an FF alpha byte: opaque red is 0xFFFF0000.
        QCOMPARE(CSetting::GetInstance()->GetFocusBlurRGB(), 0xFFFF0000u);

        // The dialog still opens on black; a cancelled one changes and saves nothing.
        removeSettingsFile();
        // An invalid colour is the cancelled dialog's answer.
        answer = QColor();
        button->click();
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[1].initial, QColor(Qt::black));
        QCOMPARE(CSetting::GetInstance()->GetFocusBlurRGB(), 0xFFFF0000u);
        QVERIFY(button->styleSheet().contains("#ff0000"));
        // Pending saves finish first, so the file's absence proves that no save was requested.
        CSetting::WaitForAllSaves();
        QVERIFY(!QFile::exists(settingsFile()));
    }

    // --- Reading band page -----------------------------------------------------------------

    void readingLoading_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("alpha");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("colour");
        // Nothing stored: 50% opacity, height 300 and black.
        QTest::newRow("defaults") << "" << "50%" << 50 << 300 << "#000000";
        QTest::newRow("opacity 60") << "alpha=60" << "60%" << 60 << 300 << "#000000";
        QTest::newRow("opacity beyond the range") << "alpha=150" << "100%" << 100 << 300 << "#000000";
        // Heights beyond the range are clamped: 5 becomes 10 and 5000 becomes 2000.
        QTest::newRow("height 5") << "height=5" << "50%" << 50 << 10 << "#000000";
        QTest::newRow("height 5000") << "height=5000" << "50%" << 50 << 2000 << "#000000";
        // The alpha byte is dropped, so the button and the band get #123456.
        QTest::newRow("colour with an alpha byte") << "rgb=2148676694" /* 0x80123456 */ << "50%" << 50 << 300 << "#123456";
    }
    void readingLoading()
    {
        QFETCH(QString, stored);
        QFETCH(QString, label);
        QFETCH(int, alpha);
        QFETCH(int, height);
        QFETCH(QString, colour);
        storeSetting(stored);
        CSetting* s = CSetting::GetInstance();
        FocusRead::instance()->loadSettings();   // as at a fresh start

        FocusReadSettings page;
        QCOMPARE(child<QLabel>(&page, "opacity_label")->text(), label);
        QCOMPARE(child<ValueStepper>(&page, "heightSpinBox")->value(), height);
        QCOMPARE(child<ValueStepper>(&page, "heightSpinBox")->unitText(), QString());
        QVERIFY(child<QPushButton>(&page, "colorPick")->styleSheet().contains("background-color: " + colour + ";"));
        QCOMPARE(s->GetFocusAlpha(), alpha);
        QCOMPARE(s->GetFocusHeight(), height);
        QCOMPARE(fileValue("focus", "alpha"), QString::number(alpha));
        QCOMPARE(fileValue("focus", "height"), QString::number(height));
        // BandInfo compares colour, alpha and height in one check.
        QVERIFY(bandInfo() == (BandInfo{QColor(colour), alpha, height}));   // opaque colour
    }

    void theReadingHotkeyAndThePreviewToggleTheBand()
    {
        CSetting::GetInstance()->SetFocusHotKey("Ctrl+Shift+R");
        FocusReadSettings page;
        FocusRead* band = FocusRead::instance();
        // The page registers the stored chord while being built.
        QVERIFY(page.readingHotkey()->isRegistered());
        // Each press toggles the band; the preview button toggles the same band.
        QCOMPARE(sysapi::testing::hotkeys::press(kCmdShiftR), Delivered::Us);
        QVERIFY(band->isShowingFocusWindow());
        QCOMPARE(sysapi::testing::hotkeys::press(kCmdShiftR), Delivered::Us);
        QVERIFY(!band->isShowingFocusWindow());

        auto* preview = child<QPushButton>(&page, "previewButton");
        // The class property is what a style sheet's .green selector matches.
        QCOMPARE(preview->property("class").toString(), QString("green"));
        preview->click();
        QVERIFY(band->isShowingFocusWindow());
        preview->click();
        QVERIFY(!band->isShowingFocusWindow());
        // The preview text stays the same whether the band shows or not.
        QCOMPARE(preview->text(), QString("Preview (Press Esc to exit)"));
    }

    void readingControlsReachTheBand()
    {
        FocusReadSettings page;
        // A single setValue must emit exactly one opacityChanged.
        QSignalSpy opacity(&page, &FocusReadSettings::opacityChanged);
        child<ColorSlider>(&page, "opacitySlider")->setValue(70);
        QCOMPARE(child<QLabel>(&page, "opacity_label")->text(), QString("70%"));
        QCOMPARE(opacity.count(), 1);
        QCOMPARE(fileValue("focus", "alpha"), QString("70"));
        child<ValueStepper>(&page, "heightSpinBox")->setValue(420);
        QCOMPARE(fileValue("focus", "height"), QString("420"));
        // The band itself receives the new alpha and height.
        QCOMPARE(bandInfo().alpha, 70);
        QCOMPARE(bandInfo().height, 420);
    }

    void readingColourChosenOrCancelled()
    {
        FocusReadSettings page;
        QSignalSpy sent(&page, &FocusReadSettings::colorChanged);
        QList<QColor> initial;
        QColor answer(0, 200, 0);
        dialoghook::answerColors([&](const dialoghook::ColorRequest& r) {
            initial << r.initial;
            return answer;
        });
        auto* button = child<QPushButton>(&page, "colorPick");
        button->click();
        QCOMPARE(sent.count(), 1);
        QVERIFY(button->styleSheet().contains("#00c800"));
        QCOMPARE(CSetting::GetInstance()->GetFocusRGB(), QColor(0, 200, 0).rgb());
        QCOMPARE(bandInfo().color, QColor(0, 200, 0));

        // The dialog opens on the current colour; the same colour again and a cancel store
        // and send nothing.
        removeSettingsFile();
        // This answer is the same green again, and the next click is cancelled.
        button->click();
        answer = QColor();
        button->click();
        QCOMPARE(initial, (QList<QColor>{Qt::black, QColor(0, 200, 0), QColor(0, 200, 0)}));
        // Only the first choice sent colorChanged.
        QCOMPARE(sent.count(), 1);
        CSetting::WaitForAllSaves();
        QVERIFY(!QFile::exists(settingsFile()));
    }

    // --- Both hotkey fields ------------------------------------------------------------------

    void hotkeyFields_data()
    {
        QTest::addColumn<bool>("spotlight");
        QTest::newRow("spotlight") << true;
        QTest::newRow("reading band") << false;
    }
    void hotkeyFields()
    {
        QFETCH(bool, spotlight);
        CSetting* s = CSetting::GetInstance();
        // The two pages keep their hotkeys under different keys in the focus group.
        const QString key = spotlight ? "focus_blur_hk" : "focus_hk2";
        const hk::Chord chord = spotlight ? kCmdShiftS : kCmdShiftR;
        const QString text = spotlight ? "Ctrl+Shift+S" : "Ctrl+Shift+R";
        spotlight ? s->SetFocusBlurHotKey(text) : s->SetFocusHotKey(text);

        // Taken by another application: unregistered, the field says so, the text stored anyway.
        sysapi::testing::hotkeys::holdAsOtherApplication(chord);
        std::unique_ptr<QWidget> page(spotlight ? static_cast<QWidget*>(new FocusBlurSettings)
                                                : static_cast<QWidget*>(new FocusReadSettings));
        // The page's own hotkey object is found as a direct child, whatever its name.
        QHotkey* hotkey = page->findChild<QHotkey*>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(hotkey);
        QVERIFY(!hotkey->isRegistered());
        auto* edit = child<CustomKeySequenceEdit>(page.get(), "keySequenceEdit");
        // The field shows the native text with the translated "(not active)" suffix.
        const QString shown = QKeySequence(text).toString(QKeySequence::NativeText);
        QCOMPARE(edit->text(), QCoreApplication::translate("CustomKeySequenceEdit", "%1 (not active)").arg(shown));
        QCOMPARE(fileValue("focus", key), text);
        // Released here, so the chord typed next can register.
        sysapi::testing::hotkeys::holdAsOtherApplication(chord, false);

        // Typed into the field: registered.
        QTest::keyClick(edit, Qt::Key_J, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(hotkey->isRegistered());
        QCOMPARE(edit->text(), QKeySequence("Ctrl+Alt+J").toString(QKeySequence::NativeText));
        // The driver now holds only the new chord, with Ctrl mapped to Command and Alt to Option.
        QCOMPARE(sysapi::testing::hotkeys::registrations(),
                 QList<hk::Chord>{hk::Chord('J', hk::kModCommand | hk::kModOption)});
        QCOMPARE(fileValue("focus", key), QString("Ctrl+Alt+J"));

        // Cleared: unregistered, an empty text stored.
        edit->clearAction()->trigger();
        QVERIFY(!hotkey->isRegistered());
        QVERIFY(sysapi::testing::hotkeys::registrations().isEmpty());
        QCOMPARE(spotlight ? s->GetFocusBlurHotKey() : s->GetFocusHotKey(), QString());
        QCOMPARE(fileValue("focus", key), QString());
    }

    // --- Menu commands -----------------------------------------------------------------------

    void menuCommandsSwitchTheSameTools()
    {
        FocusReadSettings readPage;
        FocusBlurSettings blurPage;
        // QTRY_VERIFY lets the event loop run until the dispatched command has taken effect.
        ContextMenuModel::Dispatch({ContextMenuModel::ToggleSpotlightFocus, 0, false});
        QTRY_VERIFY(FocusBlurManager::instance()->isEnabled());
        QVERIFY(child<Switch>(&blurPage, "blur_btn")->isChecked());
        // The menu command posts once, and the page's switch follows it.
        QCOMPARE(spotlightPosts().size(), 1);
        ContextMenuModel::Dispatch({ContextMenuModel::ToggleSpotlightFocus, 0, false});
        QTRY_VERIFY(!FocusBlurManager::instance()->isEnabled());
        QVERIFY(!child<Switch>(&blurPage, "blur_btn")->isChecked());

        ContextMenuModel::Dispatch({ContextMenuModel::ToggleReadingFocus, 0, false});
        QTRY_VERIFY(FocusRead::instance()->isShowingFocusWindow());
        // The preview button acts on the same band the menu command showed, so one click hides it.
        child<QPushButton>(&readPage, "previewButton")->click();   // the same band
        QVERIFY(!FocusRead::instance()->isShowingFocusWindow());
    }
};

QTEST_MAIN(TestFocusPages)
#include "tst_focuspages.moc"
