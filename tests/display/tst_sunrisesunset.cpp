// The day/night schedule dialog: its window, the two ways of giving the times, Save and Cancel,
// the transition length and the daylight-saving option, the one-day preview, and how the
// editors and Save agree on daylight saving time.

#include "displaypagefixture.h"
#include "geoservices.h"

#include "core/qhelper.h"
#include "display/sunrisesunset.h"
#include "display/sunrisesunsetworker.h"
#include "tests/core/settingsfixture.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTimeZone>
#include <QTimer>

using namespace pagefixture;

namespace {

// Body a fake geo service answers with; its coordinates are the ones the tests pass to
// ComputeSunriseSunset, so the expected times come from the same place the dialog looks up.
const QByteArray kBerlin = R"({"lat": 52.52, "lon": 13.405})";
// A July day, under summer time in Berlin, so the daylight-saving option shifts the shown times by
// one hour; init pins the fake clock to its noon.
const QDate kSummerDay(2024, 7, 10);

// The four spin box values as one value; the defaulted == compares all four fields, so one
// QCOMPARE checks every editor.
struct Editors {
    int sunriseHour, sunriseMinute, sunsetHour, sunsetMinute;
    friend bool operator==(const Editors&, const Editors&) = default;
};

Editors editors(const QWidget* d)
{
    return {child<QSpinBox>(d, "sunriseTimeHour_edit")->value(), child<QSpinBox>(d, "sunriseTimeMinutes_edit")->value(),
            child<QSpinBox>(d, "sunsetTimeHour_edit")->value(), child<QSpinBox>(d, "sunsetTimeMinutes_edit")->value()};
}

// Sets the editors through setValue, sunrise before sunset, the way a user's edits would stand
// before Save reads them.
void setEditors(QWidget* d, const Editors& e)
{
    child<QSpinBox>(d, "sunriseTimeHour_edit")->setValue(e.sunriseHour);
    child<QSpinBox>(d, "sunriseTimeMinutes_edit")->setValue(e.sunriseMinute);
    child<QSpinBox>(d, "sunsetTimeHour_edit")->setValue(e.sunsetHour);
    child<QSpinBox>(d, "sunsetTimeMinutes_edit")->setValue(e.sunsetMinute);
}

QString label(const QWidget* d, const char* name)
{
    return child<QLabel>(d, name)->text();
}

void press(QWidget* d, const char* name)
{
    // click() emits clicked and toggles a checkable button, so the slots wired to a radio button
    // or push button run as they would for a user.
    child<QAbstractButton>(d, name)->click();
}

// Deletes what closed itself.
void flushDeletes()
{
    // Runs every pending deleteLater; a dialog with WA_DeleteOnClose is only scheduled for
    // deletion when it closes, so a QPointer to it reads null only after this call.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// Each private slot is a test; Qt Test runs init before and cleanup after every one of them, data
// rows included.
class TestSunriseSunset : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Baseline for every test: fake noon on the summer day in Berlin, stored times 06:00 and
        // 21:00, daylight-saving option off; many checks compare against these values.
        resetAll(QDateTime(kSummerDay, QTime(12, 0)));
        useZone("Europe/Berlin");
        settings()->SetSunrise(PackTimeOfDay(6, 0));
        settings()->SetSunset(PackTimeOfDay(21, 0));
        settings()->EnableAutoDaylightSavingTime(false);
    }
    void cleanup()
    {
        // Drops the dialog answer hook so a later test's dialog is not answered by this test's
        // lambda, and deletes dialogs closed here before the clock and zone are reset.
        dialoghook::clearAnswers();
        flushDeletes();
        sysapi::testing::clock::useRealTime();
        useZone("UTC");
    }

    void windowSetUp()
    {
        Display page;
        // Built directly rather than through the page, never shown or closed, so it is deleted by
        // hand at the end.
        auto* d = new SunriseSunset(&page);
        QCOMPARE(d->objectName(), QString("SunriseSunset"));
        // The window flags are compared as one raw integer value.
        QCOMPARE(int(d->windowFlags()), 0x2803);
        QVERIFY(d->testAttribute(Qt::WA_DeleteOnClose));
        QCOMPARE(d->minimumSize(), QSize(500, 350));
        QCOMPARE(d->maximumSize(), QSize(500, 350));
        QVERIFY(child<QWidget>(d, "header")->isHidden());
        // The style sheet is the two resource files in this order, as GetQssRes combines them.
        QCOMPARE(d->styleSheet(), qhelper::GetQssRes({":/res/qss/sunrise_sunset.qss", ":/res/qss/common.qss"}));
        QCOMPARE(d->windowTitle(), QString("Soflumina"));
        QCOMPARE(child<QWidget>(d, "saveButton")->property("class").toString(), QString("green"));
        QCOMPARE(child<QWidget>(d, "cancelButton")->property("class").toString(), QString("red"));
        QCOMPARE(child<QWidget>(d, "previewButton")->property("class").toString(), QString("green"));
        // The logo comes from the resources, wherever the program was started.
        QVERIFY(!child<QLabel>(d, "logoLabel")->pixmap().isNull());
        auto* hours = child<QComboBox>(d, "hoursComboBox");
        // Six entries, the last reading 5; lengthOutsideTheBoxShowsWhatRuns relies on 5 being the
        // longest length offered.
        QCOMPARE(hours->count(), 6);
        QCOMPARE(hours->itemText(5), QString("5"));
        delete d;
    }

    // The page opens it window-modal over itself and it is gone once it has been answered.
    void openedFromThePage()
    {
        Display page;
        // QPointer turns null when the dialog is deleted, which lets the test prove the answered
        // dialog is gone after the deferred deletes.
        QPointer<QDialog> seen;
        Qt::WindowModality modality = Qt::NonModal;
        // The hook runs in place of the dialog's own event loop; returning Rejected makes the page
        // treat the dialog as cancelled.
        dialoghook::answerDialogs([&](QDialog& d) {
            seen = &d;
            modality = d.windowModality();
            return int(QDialog::Rejected);
        });
        click(page, "config_btn");
        QVERIFY(qobject_cast<SunriseSunset*>(seen.data()));
        QCOMPARE(seen->parentWidget(), &page);
        QCOMPARE(modality, Qt::WindowModal);
        flushDeletes();
        QVERIFY(!seen);
        // A late result of the worker reaches no dialog.
        emit page.sunriseSunsetWorker()->FetchCompleted({5, 0, 0}, {21, 0, 0});
    }

    void radioButtonsSwitchTheTimePanel()
    {
        Display page;
        settings()->EnableAutoLocation(true);
        auto* d = new SunriseSunset(&page);
        // Counts notifyAutoLocation: switching to custom must emit none, switching back to the
        // location emits exactly one.
        QSignalSpy lookups(d, &SunriseSunset::notifyAutoLocation);
        QVERIFY(child<QRadioButton>(d, "locationRadioButton")->isChecked());
        QVERIFY(child<QWidget>(d, "custom_sunrise")->isHidden());
        QVERIFY(!child<QWidget>(d, "sunriseTimeLabel")->isHidden());
        QCOMPARE(label(d, "sunriseTimeLabel"), QString("06:00"));
        QCOMPARE(label(d, "sunsetTimeLabel"), QString("21:00"));

        press(d, "customRadioButton");
        QVERIFY(!child<QWidget>(d, "custom_sunrise")->isHidden());
        QVERIFY(!child<QWidget>(d, "custom_sunset")->isHidden());
        QVERIFY(child<QWidget>(d, "sunriseTimeLabel")->isHidden());
        QVERIFY(child<QWidget>(d, "sunsetTimeLabel")->isHidden());
        QCOMPARE(lookups.count(), 0);

        press(d, "locationRadioButton");
        QVERIFY(child<QWidget>(d, "custom_sunrise")->isHidden());
        QVERIFY(!child<QWidget>(d, "sunsetTimeLabel")->isHidden());
        QCOMPARE(lookups.count(), 1);
        // Leaving and re-choosing the location stores nothing by itself; the setting is still the
        // one the test set before opening.
        QVERIFY(settings()->IsEnableAutoLocation());
        // close() only schedules deletion here; cleanup flushes it.
        d->close();
    }

    // Choosing the location looks the times up on the worker; they show without the daylight
    // hour, in the labels and in the editors.
    void labelsAfterALookup()
    {
        FakeGeoServices geo;
        geo[0].answer(kBerlin);
        SolarTimes::TimeSpan sunrise, sunset;
        // The expected times are computed by the same function, coordinates and zone the worker
        // uses, so the test hard-codes no sunrise.
        QVERIFY(SolarTimes::ComputeSunriseSunset(kSummerDay, 52.52f, 13.405f, QTimeZone("Europe/Berlin"), sunrise, sunset));
        Display page;
        bool checked = false;
        dialoghook::answerDialogs([&](QDialog& dialog) {
            // Going through custom first makes the location press a switch back, which is what
            // emits a look-up.
            press(&dialog, "customRadioButton");
            press(&dialog, "locationRadioButton");
            // Zero-padded HH:MM, e.g. hour 5 and minute 3 give "05:03".
            const QString expected = QStringLiteral("%1:%2").arg(sunrise.hour, 2, 10, QChar('0')).arg(sunrise.minute, 2, 10, QChar('0'));
            // qWaitFor keeps the event loop turning for up to 10 s while the worker answers; the
            // editors are compared only once the label matches, and show the raw times because the
            // option is off.
            checked = QTest::qWaitFor([&] { return label(&dialog, "sunriseTimeLabel") == expected; }, 10000)
                      && editors(&dialog) == Editors{sunrise.hour, sunrise.minute, sunset.hour, sunset.minute};
            return int(QDialog::Rejected);
        });
        click(page, "config_btn");
        QVERIFY(checked);
        // The look-up reached the first service once and only once.
        QCOMPARE(geo[0].requests().size(), 1);
        // Nothing was stored: the dialog was cancelled.
        QCOMPARE(settings()->GetSunrise(), PackTimeOfDay(6, 0));
    }

    // A failed or silent look-up leaves the labels and stores nothing, and the dialog answers
    // while it waits: the look-up runs on the worker. (A closed connection is asked once more
    // by the network layer.)
    void failedLookupChangesNothing_data()
    {
        QTest::addColumn<int>("mode");
        // The mode is carried as an int so the column needs no registered enum type.
        QTest::newRow("refused") << int(FakeGeoService::Mode::Close);
        QTest::newRow("silent") << int(FakeGeoService::Mode::Silent);
    }
    void failedLookupChangesNothing()
    {
        QFETCH(int, mode);
        FakeGeoServices geo;
        // Shortens the look-up timeout so a silent service gives up well inside the 20 s wait
        // below.
        CGeoLocation::SetTimeoutForTesting(700);
        // All four fake services fail the same way; a request reaching service 3 is taken as the
        // look-up having run its course.
        for (int i = 0; i < 4; ++i)
            geo[i].setMode(FakeGeoService::Mode(mode));
        Display page;
        bool unchanged = false;
        bool answeredWhileWaiting = false;
        dialoghook::answerDialogs([&](QDialog& dialog) {
            press(&dialog, "locationRadioButton");
            SunriseSunSetWorker* worker = page.sunriseSunsetWorker();
            // Only for the silent mode: once service 0 holds a request, a zero-delay timer on the
            // dialog must still fire, which shows the dialog's event loop runs while the worker
            // waits, and records that the worker was busy at that moment.
            if (mode == int(FakeGeoService::Mode::Silent) && QTest::qWaitFor([&] { return !geo[0].requests().isEmpty(); }, 10000)) {
                bool fired = false;
                QTimer::singleShot(0, &dialog, [&] {
                    fired = true;
                    answeredWhileWaiting = worker->IsBusy();
                });
                (void)QTest::qWaitFor([&] { return fired; }, 10000);
            }
            // Done once service 3 has been asked and the worker is idle; the labels must still
            // read the init times.
            unchanged = QTest::qWaitFor([&] { return !geo[3].requests().isEmpty() && !worker->IsBusy(); }, 20000)
                        && label(&dialog, "sunriseTimeLabel") == "06:00" && label(&dialog, "sunsetTimeLabel") == "21:00";
            return int(QDialog::Rejected);
        });
        click(page, "config_btn");
        QVERIFY(unchanged);
        if (mode == int(FakeGeoService::Mode::Silent))
            QVERIFY(answeredWhileWaiting);
        QCOMPARE(settings()->GetSunrise(), PackTimeOfDay(6, 0));
    }

    void saveCustomTimes()
    {
        // The location starts on, so saving custom times must switch it off.
        settings()->EnableAutoLocation(true);
        Display page;
        QPointer<SunriseSunset> d = new SunriseSunset(&page);
        press(d, "customRadioButton");
        setEditors(d, {7, 15, 19, 45});
        press(d, "saveButton");
        // Save hides the dialog at once; it is deleted only after the deferred deletes run.
        QVERIFY(!d->isVisible());
        flushDeletes();
        QVERIFY(!d);
        // Reads the settings back from the file, proving Save wrote them and not just the
        // in-memory copy.
        const auto saved = loadSettings();
        QVERIFY(!saved->IsEnableAutoLocation());
        QCOMPARE(saved->GetSunrise(), PackTimeOfDay(7, 15));
        QCOMPARE(saved->GetSunset(), PackTimeOfDay(19, 45));
    }

    // Save with the location: the worker's result is stored by the controller (one hour later
    // under the daylight-saving option in summer); a failed look-up stores nothing.
    void saveWithTheLocation_data()
    {
        QTest::addColumn<bool>("answers");
        QTest::addColumn<bool>("daylightSaving");
        QTest::newRow("answered") << true << false;
        QTest::newRow("answered, daylight saving") << true << true;
        QTest::newRow("failed") << false << false;
    }
    void saveWithTheLocation()
    {
        QFETCH(bool, answers);
        QFETCH(bool, daylightSaving);
        FakeGeoServices geo;
        // Either service 0 answers with Berlin, or all four refuse the connection.
        if (answers)
            geo[0].answer(kBerlin);
        else
            for (int i = 0; i < 4; ++i)
                geo[i].setMode(FakeGeoService::Mode::Close);
        settings()->EnableAutoLocation(false);
        settings()->EnableAutoDaylightSavingTime(daylightSaving);
        Display page;
        dialoghook::answerDialogs([&](QDialog& dialog) {
            press(&dialog, "locationRadioButton");
            press(&dialog, "saveButton");
            // The lambda returns Accepted after pressing Save itself, standing in for the dialog's
            // own result.
            return int(QDialog::Accepted);
        });
        click(page, "config_btn");
        // The location flag is set as soon as Save runs, before any look-up answer arrives.
        QVERIFY(settings()->IsEnableAutoLocation());
        SunriseSunSetWorker* worker = page.sunriseSunsetWorker();
        if (!answers) {
            // On failure, wait until the last service was asked and the worker is idle, then the
            // init times must still be stored.
            QTRY_VERIFY_WITH_TIMEOUT(!geo[3].requests().isEmpty() && !worker->IsBusy(), 20000);
            QCOMPARE(settings()->GetSunrise(), PackTimeOfDay(6, 0));
            QCOMPARE(settings()->GetSunset(), PackTimeOfDay(21, 0));
            return;
        }
        SolarTimes::TimeSpan sunrise, sunset;
        QVERIFY(SolarTimes::ComputeSunriseSunset(kSummerDay, 52.52f, 13.405f, QTimeZone("Europe/Berlin"), sunrise, sunset));
        // The option adds 3600 s to each computed time, e.g. a computed 04:50 is stored as 05:50.
        const int shift = daylightSaving ? 3600 : 0;
        // The worker's result is stored asynchronously, so the test polls for up to 10 s.
        QTRY_COMPARE_WITH_TIMEOUT(settings()->GetSunrise(), SolarTimes::PackTimeOfDay(sunrise, shift), 10000);
        QCOMPARE(settings()->GetSunset(), SolarTimes::PackTimeOfDay(sunset, shift));
        QCOMPARE(loadSettings()->GetSunset(), SolarTimes::PackTimeOfDay(sunset, shift));
    }

    // The editors show the stored times less the daylight hour that Save adds back: saving
    // unchanged times never moves them, and no hour reaches 24.
    void daylightSavingRoundTrip_data()
    {
        QTest::addColumn<quint32>("sunrise");
        QTest::addColumn<quint32>("sunset");
        QTest::addColumn<bool>("option");
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<int>("shownSunriseHour");
        QTest::addColumn<int>("shownSunsetHour");
        // Option on in summer: stored 06:00 and 21:00 show one hour less, as 05 and 20.
        QTest::newRow("summer, option on") << PackTimeOfDay(6, 0) << PackTimeOfDay(21, 0) << true
                                          << QByteArray("Europe/Berlin") << 5 << 20;
        QTest::newRow("summer, option off") << PackTimeOfDay(6, 0) << PackTimeOfDay(21, 0) << false
                                           << QByteArray("Europe/Berlin") << 6 << 21;
        // The shift wraps back past midnight: stored 00:30 shows hour 23 and 23:30 shows 22.
        QTest::newRow("across midnight") << PackTimeOfDay(0, 30) << PackTimeOfDay(23, 30) << true
                                        << QByteArray("Europe/Berlin") << 23 << 22;
        // UTC has no daylight saving, so the option shifts nothing.
        QTest::newRow("no daylight saving") << PackTimeOfDay(6, 0) << PackTimeOfDay(21, 0) << true
                                           << QByteArray("UTC") << 6 << 21;
    }
    void daylightSavingRoundTrip()
    {
        QFETCH(quint32, sunrise);
        QFETCH(quint32, sunset);
        QFETCH(bool, option);
        QFETCH(QByteArray, zone);
        QFETCH(int, shownSunriseHour);
        QFETCH(int, shownSunsetHour);
        useZone(zone.constData());
        settings()->EnableAutoLocation(false);
        settings()->EnableAutoDaylightSavingTime(option);
        settings()->SetSunrise(sunrise);
        settings()->SetSunset(sunset);
        Display page;
        // A second round opens on what the first Save stored, so any drift of one hour per Save
        // would show.
        for (int round = 0; round < 2; ++round) {
            QPointer<SunriseSunset> d = new SunriseSunset(&page);
            QCOMPARE(child<QSpinBox>(d, "sunriseTimeHour_edit")->value(), shownSunriseHour);
            QCOMPARE(child<QSpinBox>(d, "sunsetTimeHour_edit")->value(), shownSunsetHour);
            // Only hours shift; minutes always show as stored.
            QCOMPARE(child<QSpinBox>(d, "sunriseTimeMinutes_edit")->value(), int(PackedMinute(sunrise)));
            press(d, "saveButton");
            flushDeletes();
            QCOMPARE(settings()->GetSunrise(), sunrise);
            QCOMPARE(settings()->GetSunset(), sunset);
        }
    }

    // An hour typed as 23 in summer is stored as 00 the next day, never as 24.
    void typedHoursWrap()
    {
        settings()->EnableAutoLocation(false);
        settings()->EnableAutoDaylightSavingTime(true);
        Display page;
        auto* d = new SunriseSunset(&page);
        // Typed 23:10 plus the summer hour is 24:10, stored as 00:10; SetEnableSunset is not
        // called here, and the sunset wraps to 00:59 the same way.
        setEditors(d, {23, 10, 23, 59});
        press(d, "saveButton");
        QCOMPARE(settings()->GetSunrise(), PackTimeOfDay(0, 10));
        QCOMPARE(settings()->GetSunset(), PackTimeOfDay(0, 59));
    }

    // A sunset typed as 23:30 in summer is 00:30 on the clock: stored with hour 24, shown as
    // typed when the dialog opens again, kept by a second Save, and the day still has a day.
    void typedSunsetPastMidnightRoundTrip()
    {
        settings()->EnableAutoLocation(false);
        settings()->EnableAutoDaylightSavingTime(true);
        // With SetEnableSunset on, a sunset pushed past midnight keeps its hour above 23 instead
        // of wrapping like in typedHoursWrap.
        settings()->SetEnableSunset(true);
        Display page;
        auto* d = new SunriseSunset(&page);
        setEditors(d, {5, 0, 23, 30});
        press(d, "saveButton");
        flushDeletes();
        // Typed 05:00 plus the summer hour is 06:00.
        QCOMPARE(settings()->GetSunrise(), PackTimeOfDay(6, 0));
        // 23:30 plus one hour is stored as 24:30, so the sunset stays later than the sunrise.
        QCOMPARE(settings()->GetSunset(), PackTimeOfDay(24, 30));
        QCOMPARE(loadSettings()->GetSunset(), PackTimeOfDay(24, 30));
        for (int round = 0; round < 2; ++round) {
            QPointer<SunriseSunset> again = new SunriseSunset(&page);
            // Stored 24:30 less the summer hour shows again as 23:30.
            QCOMPARE(editors(again), (Editors{5, 0, 23, 30}));
            press(again, "saveButton");
            flushDeletes();
            QCOMPARE(settings()->GetSunrise(), PackTimeOfDay(6, 0));
            QCOMPARE(settings()->GetSunset(), PackTimeOfDay(24, 30));
        }
        // Moves the fake local clock to the given time on the summer day and asks whether it is
        // night.
        const auto nightAt = [](int hour, int minute) {
            sysapi::testing::clock::setLocalNow(QDateTime(kSummerDay, QTime(hour, minute)));
            return dayTimeUtils::CurrentIsNightTime();
        };
        QVERIFY(!nightAt(12, 0));
        // Night starts at 00:30 on the clock, from the stored 24:30, so 00:15 is still day; it
        // lasts until the 06:00 sunrise, so 06:01 is day.
        QVERIFY(!nightAt(0, 15));
        QVERIFY(nightAt(0, 30));
        QVERIFY(nightAt(3, 0));
        QVERIFY(!nightAt(6, 1));
    }

    // The labels and the editors show clock times, whichever way a sunset after midnight is
    // stored; no hour past 23 shows.
    void sunsetPastMidnightShowsAsAClockTime_data()
    {
        QTest::addColumn<quint32>("sunset");
        QTest::addColumn<bool>("option");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("editorHour");
        // Option off: 24:10 and 00:10 both show as 00:10 and put 0 in the hour editor.
        QTest::newRow("24:10") << PackTimeOfDay(24, 10) << false << "00:10" << 0;
        QTest::newRow("00:10") << PackTimeOfDay(0, 10) << false << "00:10" << 0;
        // The label shows 25:30 as 01:30; the editor shows 25 less the summer hour, 24, as 0.
        QTest::newRow("25:30, daylight saving") << PackTimeOfDay(25, 30) << true << "01:30" << 0;
        // The editor shows 24 less the summer hour as 23, while the label shows 00:00.
        QTest::newRow("24:00, daylight saving") << PackTimeOfDay(24, 0) << true << "00:00" << 23;
    }
    void sunsetPastMidnightShowsAsAClockTime()
    {
        QFETCH(quint32, sunset);
        QFETCH(bool, option);
        QFETCH(QString, shown);
        QFETCH(int, editorHour);
        settings()->EnableAutoLocation(true);
        settings()->EnableAutoDaylightSavingTime(option);
        settings()->SetSunrise(PackTimeOfDay(3, 0));
        settings()->SetSunset(sunset);
        Display page;
        auto* d = new SunriseSunset(&page);
        QVERIFY(!child<QWidget>(d, "sunsetTimeLabel")->isHidden());
        QCOMPARE(label(d, "sunriseTimeLabel"), QString("03:00"));
        QCOMPARE(label(d, "sunsetTimeLabel"), shown);
        // The 03:00 sunrise shows as 2 with the option and 3 without; minutes are as stored.
        QCOMPARE(editors(d), (Editors{option ? 2 : 3, 0, editorHour, int(PackedMinute(sunset))}));
        d->close();
    }

    // The editors read like a clock: two digits each.
    void editorsShowTwoDigits()
    {
        settings()->EnableAutoLocation(false);
        // A sunset minute of 5 checks the padding to "05".
        settings()->SetSunset(PackTimeOfDay(21, 5));
        Display page;
        auto* d = new SunriseSunset(&page);
        QCOMPARE(child<QSpinBox>(d, "sunriseTimeHour_edit")->text(), QString("06"));
        QCOMPARE(child<QSpinBox>(d, "sunriseTimeMinutes_edit")->text(), QString("00"));
        QCOMPARE(child<QSpinBox>(d, "sunsetTimeHour_edit")->text(), QString("21"));
        QCOMPARE(child<QSpinBox>(d, "sunsetTimeMinutes_edit")->text(), QString("05"));
        // The padding also holds for values set after the dialog opened.
        child<QSpinBox>(d, "sunsetTimeMinutes_edit")->setValue(7);
        QCOMPARE(child<QSpinBox>(d, "sunsetTimeMinutes_edit")->text(), QString("07"));
        d->close();
    }

    // Switching the option keeps the editors standing for the same stored times.
    void optionSwitchedInTheDialog()
    {
        settings()->EnableAutoLocation(false);
        settings()->EnableAutoDaylightSavingTime(true);
        Display page;
        auto* d = new SunriseSunset(&page);
        // Option on: stored 06:00 and 21:00 show as 05:00 and 20:00.
        QCOMPARE(editors(d), (Editors{5, 0, 20, 0}));
        // The click stores the option at once, as loadSettings shows, and refills the editors with
        // the same stored times without the shift.
        child<QCheckBox>(d, "daylightSavingCheckBox")->click();
        QVERIFY(!loadSettings()->IsEnableAutoDaylightSavingTime());
        QCOMPARE(editors(d), (Editors{6, 0, 21, 0}));
        press(d, "saveButton");
        QCOMPARE(settings()->GetSunrise(), PackTimeOfDay(6, 0));
        QCOMPARE(settings()->GetSunset(), PackTimeOfDay(21, 0));
    }

    // Save adds back the shift the editors were shown with: daylight saving time beginning or
    // ending while the dialog is open, or another zone, moves no stored time.
    void daylightChangeWhileOpen_data()
    {
        QTest::addColumn<QDateTime>("opened");
        QTest::addColumn<QDateTime>("saved");
        QTest::addColumn<QByteArray>("zoneAtSave");
        QTest::addColumn<int>("shownSunriseHour");
        // 01:59 on this date is still summer time, so the editors show 5; the save falls at noon,
        // after summer time ended, yet 06:00 is stored again.
        QTest::newRow("summer time ends") << QDateTime(QDate(2024, 10, 27), QTime(1, 59)) << QDateTime(QDate(2024, 10, 27), QTime(12, 0))
                                          << QByteArray("Europe/Berlin") << 5;
        // 01:59 is still winter time, so the editors show 6 and Save adds nothing, although the
        // clock reads summer time when Save runs.
        QTest::newRow("summer time begins") << QDateTime(QDate(2024, 3, 31), QTime(1, 59)) << QDateTime(QDate(2024, 3, 31), QTime(3, 0))
                                            << QByteArray("Europe/Berlin") << 6;
        // Opened under Berlin summer time, saved after the zone became UTC; Save still adds back
        // the hour the editors were shown with.
        QTest::newRow("another zone") << QDateTime(kSummerDay, QTime(12, 0)) << QDateTime(kSummerDay, QTime(12, 0))
                                      << QByteArray("UTC") << 5;
    }
    void daylightChangeWhileOpen()
    {
        QFETCH(QDateTime, opened);
        QFETCH(QDateTime, saved);
        QFETCH(QByteArray, zoneAtSave);
        QFETCH(int, shownSunriseHour);
        settings()->EnableAutoLocation(false);
        settings()->EnableAutoDaylightSavingTime(true);
        sysapi::testing::clock::setLocalNow(opened);
        Display page;
        auto* d = new SunriseSunset(&page);
        // The stored 06:00 and 21:00 are 15 hours apart, so the sunset hour is the sunrise hour
        // plus 15.
        const Editors shown {shownSunriseHour, 0, shownSunriseHour + 15, 0};
        QCOMPARE(editors(d), shown);
        // Zone and clock change only after the editors were filled and before Save.
        useZone(zoneAtSave.constData());
        sysapi::testing::clock::setLocalNow(saved);
        press(d, "saveButton");
        QCOMPARE(settings()->GetSunrise(), PackTimeOfDay(6, 0));
        QCOMPARE(settings()->GetSunset(), PackTimeOfDay(21, 0));
        QCOMPARE(loadSettings()->GetSunset(), PackTimeOfDay(21, 0));
    }

    // The length and the option are stored as they change; Cancel keeps them and drops the
    // rest of the choices.
    void cancelKeepsHoursAndOption()
    {
        settings()->EnableAutoLocation(true);
        Display page;
        QPointer<SunriseSunset> d = new SunriseSunset(&page);
        // Index 3 is stored as a length of 3 hours, as the check below shows.
        child<QComboBox>(d, "hoursComboBox")->setCurrentIndex(3);
        // Turns the option on, from the off set by init; it is stored immediately.
        child<QCheckBox>(d, "daylightSavingCheckBox")->click();
        press(d, "customRadioButton");
        setEditors(d, {8, 0, 17, 0});
        press(d, "cancelButton");
        flushDeletes();
        QVERIFY(!d);
        const auto saved = loadSettings();
        // The length and the option survive Cancel while the location and the custom times do not.
        QCOMPARE(saved->GetTransitionDuration(), PackTimeOfDay(3, 0));
        QVERIFY(saved->IsEnableAutoDaylightSavingTime());
        QVERIFY(saved->IsEnableAutoLocation());
        QCOMPARE(saved->GetSunrise(), PackTimeOfDay(6, 0));
    }

    // Opening fills the length and the option with live slots: the same values are stored and
    // saved again.
    void openingStoresTheSameValuesAgain()
    {
        settings()->SetTransitionDuration(PackTimeOfDay(2, 0));
        settings()->EnableAutoDaylightSavingTime(true);
        Display page;
        // The file is removed after the page is built, so whatever is in the file afterwards was
        // written by opening the dialog.
        removeSettingsFile();
        auto* d = new SunriseSunset(&page);
        QCOMPARE(child<QComboBox>(d, "hoursComboBox")->currentText(), QString("2"));
        QVERIFY(child<QCheckBox>(d, "daylightSavingCheckBox")->isChecked());
        // Raw values read from the settings file under the screen group.
        QCOMPARE(fileValue("screen", "transition_duration"), QString::number(PackTimeOfDay(2, 0)));
        QCOMPARE(fileValue("screen", "daylight_saving_time"), QString("1"));
        d->close();
    }

    // A hand-edited length the box does not offer shows as the length the schedule runs with,
    // and opening stores that.
    void lengthOutsideTheBoxShowsWhatRuns_data()
    {
        QTest::addColumn<quint32>("stored");
        QTest::addColumn<QString>("shown");
        // 8 hours and a whole day are both above the box's largest entry, so the box shows 5.
        QTest::newRow("8 h") << PackTimeOfDay(8, 0) << "5";
        QTest::newRow("a whole day") << PackTimeOfDay(24, 0) << "5";
    }
    void lengthOutsideTheBoxShowsWhatRuns()
    {
        QFETCH(quint32, stored);
        QFETCH(QString, shown);
        settings()->SetTransitionDuration(stored);
        Display page;
        removeSettingsFile();
        auto* d = new SunriseSunset(&page);
        QCOMPARE(child<QComboBox>(d, "hoursComboBox")->currentText(), shown);
        // The length held in settings now has 5 hours, the one the box shows, and the file holds
        // the same value.
        const quint32 running = settings()->GetTransitionDuration();
        QCOMPARE(PackedHour(running), shown.toUInt());
        QCOMPARE(fileValue("screen", "transition_duration"), QString::number(running));
        d->close();
    }

    void daylightBoxFollowsTheZone_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<bool>("shown");
        // The box shows only for a zone with daylight saving: Berlin has it, UTC and Tokyo do not.
        QTest::newRow("Europe/Berlin") << QByteArray("Europe/Berlin") << true;
        QTest::newRow("UTC") << QByteArray("UTC") << false;
        QTest::newRow("Asia/Tokyo") << QByteArray("Asia/Tokyo") << false;
    }
    void daylightBoxFollowsTheZone()
    {
        QFETCH(QByteArray, zone);
        QFETCH(bool, shown);
        useZone(zone.constData());
        Display page;
        auto* d = new SunriseSunset(&page);
        QCOMPARE(!child<QWidget>(d, "daylightSavingCheckBox")->isHidden(), shown);
        d->close();
    }

    // Preview, Stop, Preview again, and back by itself when the simulated day is over.
    void previewStartsAndStops()
    {
        Display page;
        auto* d = new SunriseSunset(&page);
        // The dialog relays each start and stop through the page's TransitionPreview, with true
        // for start and false for stop.
        QSignalSpy relayed(&page, &Display::TransitionPreview);
        auto* button = child<QPushButton>(d, "previewButton");
        QCOMPARE(button->text(), QString("Preview"));
        button->click();
        QCOMPARE(button->text(), QString("Stop"));
        QVERIFY(d->isPreviewRunning());
        button->click();
        QCOMPARE(button->text(), QString("Preview"));
        button->click();
        // Three presses give three signals, in order true, false, true.
        QCOMPARE(relayed.count(), 3);
        QCOMPARE(relayed.at(0).at(0).toBool(), true);
        QCOMPARE(relayed.at(1).at(0).toBool(), false);
        QCOMPARE(relayed.at(2).at(0).toBool(), true);
        // With no further press, the button goes back to Preview by itself once the simulated day
        // is over, within 30 s.
        QTRY_COMPARE_WITH_TIMEOUT(button->text(), QString("Preview"), 30000);
        QVERIFY(!d->isPreviewRunning());
        d->close();
    }
};

// QTEST_MAIN creates the application object and runs every slot; the moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestSunriseSunset)
#include "tst_sunrisesunset.moc"
