// The break-screen panel of the Timer options: the two background cards with their small
// buttons, the gradient card's style, the folder dialog and the gradient picker.

#include "options/gradientpickerpopup.h"
#include "options/optionstimer.h"

#include "controls/keyboardfocus.h"
#include "core/csetting.h"
#include "core/dialoghook.h"
#include "core/eventnames.h"
#include "timersettings.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

QPushButton* button(OptionsTimer& page, const char* name)
{
    // findChild matches the object name and gives null when no such button exists.
    return page.findChild<QPushButton*>(QLatin1String(name));
}

// A key pressed where the focus is, or on the page when nothing in it holds the focus.
void press(OptionsTimer& page, Qt::Key key)
{
    QWidget* at = QApplication::focusWidget();
    // Keys go to the focus widget, as real typing would, so a popup or page that takes the focus
    // receives them.
    QTest::keyClick(at ? at : &page, key);
}

QString selectedCard(OptionsTimer& page)
{
    const bool gradient = button(page, "gradientCard")->isChecked();
    const bool custom = button(page, "card4_btn")->isChecked();
    // True when both cards are checked or neither is; that state is reported as one string so a
    // failed QTEST shows it plainly.
    if (gradient == custom)
        return QStringLiteral("<both or none>");
    return gradient ? QStringLiteral("gradient") : QStringLiteral("custom");
}

// The overlay's distance from the top and right edges of its card.
QPoint insetOf(const QWidget* overlay)
{
    const QWidget* card = overlay->parentWidget();
    // Right inset = card width − overlay's right edge − 1. For example, a 160-wide card with a
    // 20-wide overlay at x 130 has right() 149, so 160 − 149 − 1 = 10.
    return QPoint(card->width() - overlay->geometry().right() - 1, overlay->y());
}

} // namespace

class TestOptionsBreakScreen : public QObject {
    Q_OBJECT
private:
    // Shared by every test: a take() before an action discards earlier saves, and a later take()
    // is compared with the saves expected from that action.
    SaveCounter saves;
    // What the folder-dialog hook returns; an empty answer plays the part of a cancelled dialog.
    QString folderAnswer;
    // Every folder request the page makes, so its parent, caption, start folder and options can be
    // checked.
    QList<dialoghook::FolderRequest> folderRequests;

private slots:
    void initTestCase()
    {
        QVERIFY(saves.valid());
        // Installed once for the whole test case; the lambda captures this, so each request lands
        // in the members that init clears.
        dialoghook::answerFolders([this](const dialoghook::FolderRequest& request) {
            folderRequests << request;
            return folderAnswer;
        });
    }

    void init()
    {
        QVERIFY(loadOptionPages());
        // Discards any saves counted while loading, so each test counts from zero.
        saves.take();
        folderAnswer.clear();
        folderRequests.clear();
    }

    void gradientCardStyle_data()
    {
        QTest::addColumn<int>("preset");
        QTest::addColumn<QString>("background");
        const QString unicorn = "qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #ff0080, stop:0.5 #7928ca, stop:1 #00ffff)";
        QTest::newRow("preset 1") << 1 << unicorn;
        QTest::newRow("preset 20") << 20
                                   << "qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #00c6ff, stop:0.5 #0072ff, stop:1 #ff0080)";
        // Values outside 1 to 20, such as 0 and 21, fall back to preset 1's gradient.
        QTest::newRow("0 reads as preset 1") << 0 << unicorn;
        QTest::newRow("21 reads as preset 1") << 21 << unicorn;
    }
    void gradientCardStyle()
    {
        QFETCH(int, preset);
        QFETCH(QString, background);
        const QString style = OptionsTimer::gradientCardStyle(preset);
        // The gradient appears twice: once in the plain rule and once in the :checked rule.
        QCOMPARE(style.count(background), 2);   // plain and checked
        // The rules come in a fixed order: plain, then :hover, then :checked.
        QVERIFY(style.startsWith("QPushButton#gradientCard {  border-radius: 16px;  border: 3px solid transparent;  background: "));
        QVERIFY(style.contains("}QPushButton#gradientCard:hover {  border: 3px solid rgba(255,255,255,0.4);}"));
        QVERIFY(style.endsWith("QPushButton#gradientCard:checked {  border-radius: 16px;  border: 3px solid #007AFF;  background: "
                               + background + ";}"));
    }

    void cardShowsTheStoredPreset()
    {
        QVERIFY(loadOptionPages({{"rest/lock_bg_style", "7"}}));
        OptionsTimer page;
        // The card is styled from the stored preset when the page is built.
        QCOMPARE(button(page, "gradientCard")->styleSheet(), OptionsTimer::gradientCardStyle(7));
    }

    // Each row starts in one background state, does one thing and checks what is stored, posted,
    // selected and shown.
    void backgroundCards_data()
    {
        QTest::addColumn<bool>("customStored");
        QTest::addColumn<QString>("folderStored");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("expectedDialogs");
        QTest::addColumn<int>("expectedSaves");
        QTest::addColumn<int>("expectedPosts");
        QTest::addColumn<QString>("expectedCustom");
        QTest::addColumn<QString>("expectedFolder");
        QTest::addColumn<QString>("expectedCard");
        QTest::addColumn<QString>("expectedTooltip");
        QTest::addColumn<bool>("pencilShown");
        QTest::addColumn<bool>("plusShown");

        // With a folder already stored, choosing the custom card opens no dialog and gives one
        // save and one post.
        QTest::newRow("gradient to custom, folder stored")
            << false << "/pictures" << "card4_btn" << "" << 0 << 1 << 1 << "1" << "/pictures" << "custom" << "/pictures" << true << false;
        QTest::newRow("gradient to custom, folder chosen")
            << false << "" << "card4_btn" << "/chosen" << 1 << 1 << 1 << "1" << "/chosen" << "custom" << "/chosen" << true << false;
        // An empty answer cancels the dialog: the custom flag stays "0" and the gradient card
        // stays selected, yet one save and one post are still expected.
        QTest::newRow("gradient to custom, dialog cancelled")
            << false << "" << "card4_btn" << "" << 1 << 1 << 1 << "0" << "" << "gradient" << "" << false << true;
        QTest::newRow("custom to gradient")
            << true << "/pictures" << "gradientCard" << "" << 0 << 1 << 1 << "0" << "/pictures" << "gradient" << "/pictures" << false
            << false;
        QTest::newRow("pencil, folder chosen")
            << true << "/pictures" << "changeWallpaperBtn" << "/other" << 1 << 1 << 1 << "1" << "/other" << "custom" << "/other" << true
            << false;
        // Cancelling the pencil's dialog keeps the stored folder and saves and posts nothing.
        QTest::newRow("pencil, dialog cancelled")
            << true << "/pictures" << "changeWallpaperBtn" << "" << 1 << 0 << 0 << "1" << "/pictures" << "custom" << "/pictures" << true
            << false;
        // Clicking the card that is already selected opens nothing, saves nothing and posts
        // nothing.
        QTest::newRow("selected card again")
            << false << "" << "gradientCard" << "" << 0 << 0 << 0 << "0" << "" << "gradient" << "" << false << true;
    }
    void backgroundCards()
    {
        QFETCH(bool, customStored);
        QFETCH(QString, folderStored);
        QFETCH(QString, action);
        QFETCH(QString, answer);
        QVERIFY(loadOptionPages({{"rest/custom_wallpaper", customStored ? "1" : "0"}, {"rest/wallpaper_path", folderStored}}));
        OptionsTimer page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Saves made while building and showing the page are discarded, and the recorder starts
        // after them, so only the click is counted.
        saves.take();
        BusRecorder bus({Events::TimerConfigChanged});
        folderAnswer = answer;

        // The row's action is the object name of the button to click.
        QTest::mouseClick(button(page, action.toLatin1().constData()), Qt::LeftButton);
        // QTEST compares the value with the current row's column of that name.
        QTEST(int(folderRequests.size()), "expectedDialogs");
        QTEST(saves.take(), "expectedSaves");
        QTEST(int(bus.posts.size()), "expectedPosts");
        QTEST(fileValue("rest", "custom_wallpaper"), "expectedCustom");
        QTEST(fileValue("rest", "wallpaper_path"), "expectedFolder");
        QTEST(selectedCard(page), "expectedCard");
        QTEST(button(page, "card4_btn")->toolTip(), "expectedTooltip");
        QTEST(!button(page, "changeWallpaperBtn")->isHidden(), "pencilShown");
        QTEST(!page.findChild<QLabel*>("plusLabel")->isHidden(), "plusShown");
        // Every dialog opened in the row is asked with the page as parent, this caption, no start
        // folder and folders-only options.
        for (const dialoghook::FolderRequest& request : std::as_const(folderRequests)) {
            QCOMPARE(request.parent, &page);
            QCOMPARE(request.caption, QStringLiteral("Select Wallpaper Folder"));
            QVERIFY(request.dir.isEmpty());
            QCOMPARE(request.options, QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
        }
    }

    // The picker opens at the card's top-right corner on the stored preset (1 for anything below
    // 2, a number above 20 as it is); a choice restyles the card and keeps the selected card.
    void gradientPicker_data()
    {
        // Settings are written as "group/key=value" strings, which overridesOf turns into
        // overrides.
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<int>("expectedIndex");
        QTest::addColumn<QString>("expectedCard");
        QTest::newRow("preset 7") << QStringList{"rest/lock_bg_style=7"} << 7 << "gradient";
        // A stored 0 opens the picker on 1, because the page stores 1 for it while it is being
        // built.
        QTest::newRow("0, stored as 1 while building") << QStringList{"rest/lock_bg_style=0"} << 1 << "gradient";
        // 25 opens as it is, and the stored custom image keeps the custom card selected after a
        // gradient is chosen.
        QTest::newRow("25 with the custom image") << QStringList{"rest/lock_bg_style=25", "rest/custom_wallpaper=1",
                                                                 "rest/wallpaper_path=/pictures"}
                                                  << 25 << "custom";
    }
    void gradientPicker()
    {
        QFETCH(QStringList, stored);
        QFETCH(int, expectedIndex);
        QFETCH(QString, expectedCard);
        QVERIFY(loadOptionPages(overridesOf(stored)));
        OptionsTimer page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Read before the choice, to show that picking a gradient leaves the custom flag as it
        // was.
        const QString customBefore = fileValue("rest", "custom_wallpaper");

        QTest::mouseClick(button(page, "gradientPickerBtn"), Qt::LeftButton);
        auto* picker = page.findChild<GradientPickerPopup*>();
        QVERIFY(picker);
        QVERIFY(picker->isVisible());
        QCOMPARE(picker->currentIndex(), expectedIndex);
        QPushButton* card = button(page, "gradientCard");
        // The popup's top-left corner sits at the card's top-right corner, in global coordinates.
        QCOMPARE(picker->pos(), card->mapToGlobal(QPoint(card->width(), 0)));

        saves.take();
        BusRecorder bus({Events::TimerConfigChanged});
        // Cells count from 0 and presets from 1, so the twelfth cell is index 11.
        QTest::mouseClick(picker, Qt::LeftButton, {}, picker->cellRect(11).center());   // preset 12
        QVERIFY(!picker->isVisible());
        QCOMPARE(fileValue("rest", "lock_bg_style"), QStringLiteral("12"));
        QCOMPARE(card->styleSheet(), OptionsTimer::gradientCardStyle(12));
        // A gradient choice does not change the custom flag, so the selected card depends only on
        // what was stored.
        QCOMPARE(fileValue("rest", "custom_wallpaper"), customBefore);
        QCOMPARE(selectedCard(page), expectedCard);
        QCOMPARE(saves.take(), 1);
        QCOMPARE(bus.posts.size(), 1);

        // The popup is kept for the next opening.
        QTest::mouseClick(button(page, "gradientPickerBtn"), Qt::LeftButton);
        // The second opening reuses the same popup: the page has only one of them.
        QCOMPARE(page.findChildren<GradientPickerPopup*>().size(), 1);
        // It reopens on the preset just chosen.
        QCOMPARE(picker->currentIndex(), 12);
        picker->hide();
    }

    // The picker opened by Space on the "+" (reached by Tab) or by a click is worked by keys: a
    // choice by Return or Space stores and restyles as a click does; Escape stores nothing. The
    // focus comes back to the "+", with its ring.
    void gradientPickerByKeys_data()
    {
        QTest::addColumn<bool>("byKeys");
        QTest::addColumn<int>("last");
        QTest::addColumn<QString>("expected");   // empty: nothing chosen
        // From preset 7 (cell 6, second row): Down moves to cell 11 and Right to cell 12, which is
        // preset 13.
        QTest::newRow("Return") << true << int(Qt::Key_Return) << "13";
        QTest::newRow("Space") << true << int(Qt::Key_Space) << "13";
        QTest::newRow("Escape") << true << int(Qt::Key_Escape) << QString();
        QTest::newRow("opened by a click, Return") << false << int(Qt::Key_Return) << "13";
        QTest::newRow("opened by a click, Escape") << false << int(Qt::Key_Escape) << QString();
    }
    void gradientPickerByKeys()
    {
        QFETCH(bool, byKeys);
        QFETCH(int, last);
        QFETCH(QString, expected);
        QVERIFY(loadOptionPages({{"rest/lock_bg_style", "7"}}));
        OptionsTimer page;
        keyboardfocus::followAll(&page);   // as the main window does with its pages
        page.show();
        QApplication::setActiveWindow(&page);
        // Waits for the page to be active, so key clicks reach its focus widget.
        QVERIFY(QTest::qWaitForWindowActive(&page));
        QPushButton* plus = button(page, "gradientPickerBtn");
        if (byKeys) {
            // At most 80 Tab presses to reach the "+"; if the "+" is never reached, the check
            // below fails instead of the loop running forever.
            for (int i = 0; i < 80 && !plus->hasFocus(); ++i)
                press(page, Qt::Key_Tab);
            QVERIFY(keyboardfocus::shown(plus));
            press(page, Qt::Key_Space);
        } else {
            QTest::mouseClick(plus, Qt::LeftButton);
        }
        auto* picker = page.findChild<GradientPickerPopup*>();
        QVERIFY(picker && picker->isVisible());
        saves.take();
        BusRecorder bus({Events::TimerConfigChanged});
        // Sent where the focus is, as in the other tests; the open picker must act on these keys.
        for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Right, Qt::Key(last)})
            press(page, key);
        QVERIFY(!picker->isVisible());
        // Escape keeps the stored preset 7, and its style stays on the card.
        QCOMPARE(fileValue("rest", "lock_bg_style"), expected.isEmpty() ? QStringLiteral("7") : expected);
        QCOMPARE(button(page, "gradientCard")->styleSheet(), OptionsTimer::gradientCardStyle(expected.isEmpty() ? 7 : expected.toInt()));
        QCOMPARE(saves.take(), expected.isEmpty() ? 0 : 1);
        QCOMPARE(bus.posts.size(), expected.isEmpty() ? 0 : 1);
        // Whether a choice was made or not, the focus returns to the "+" with its ring shown.
        QCOMPARE(QApplication::focusWidget(), plus);
        QVERIFY(keyboardfocus::shown(plus));
    }

    // The small buttons keep 10 px from the top and right edges of their card, also after a resize.
    void overlaysFollowTheirCards()
    {
        // A custom image is stored so the custom card shows its pencil overlay.
        QVERIFY(loadOptionPages({{"rest/custom_wallpaper", "1"}, {"rest/wallpaper_path", "/pictures"}}));
        OptionsTimer page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QPushButton* gradientCard = button(page, "gradientCard");
        QPushButton* customCard = button(page, "card4_btn");
        QPushButton* picker = button(page, "gradientPickerBtn");
        QPushButton* pencil = button(page, "changeWallpaperBtn");
        auto* plus = page.findChild<QLabel*>("plusLabel");
        QCOMPARE(picker->parentWidget(), gradientCard);
        QCOMPARE(pencil->parentWidget(), customCard);
        QCOMPARE(plus->parentWidget(), customCard);
        QCOMPARE(picker->pos(), QPoint(80, 10));
        QCOMPARE(pencil->pos(), QPoint(80, 10));
        // The plus sign lets mouse events through to the card under it.
        QVERIFY(plus->testAttribute(Qt::WA_TransparentForMouseEvents));

        // Fixed sizes force new card sizes; QTRY waits until the layout has applied them.
        gradientCard->setFixedSize(160, 70);
        customCard->setFixedSize(140, 60);
        QTRY_COMPARE(gradientCard->width(), 160);
        QTRY_COMPARE(customCard->width(), 140);
        // The overlays keep 10 px from the top and right edges at the new sizes too.
        QCOMPARE(insetOf(picker), QPoint(10, 10));
        QCOMPARE(insetOf(pencil), QPoint(10, 10));
        // The plus sign covers the whole custom card.
        QCOMPARE(plus->geometry(), QRect(0, 0, 140, 60));
    }

    // A click on the plus sign reaches the custom image card under it.
    void plusSignPassesClicksToTheCard()
    {
        OptionsTimer page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // A non-empty answer means the dialog returns a folder, so the custom card becomes
        // selected.
        folderAnswer = QStringLiteral("/chosen");
        QPushButton* customCard = button(page, "card4_btn");
        // This point lies on the plus sign, which covers the card; the click still reaches the
        // card and opens one dialog.
        QTest::mouseClick(customCard, Qt::LeftButton, {}, QPoint(20, 40));
        QCOMPARE(folderRequests.size(), 1);
        QCOMPARE(selectedCard(page), QStringLiteral("custom"));
    }

    // The tooltip keeps the stored folder across a language change.
    void tooltipSurvivesLanguageChange()
    {
        QVERIFY(loadOptionPages({{"rest/custom_wallpaper", "1"}, {"rest/wallpaper_path", "/pictures"}}));
        OptionsTimer page;
        QEvent change(QEvent::LanguageChange);
        // The event is sent straight to the page, with no translator installed.
        QCoreApplication::sendEvent(&page, &change);
        // After retranslation the tooltip still shows the stored folder.
        QCOMPARE(button(page, "card4_btn")->toolTip(), QStringLiteral("/pictures"));
    }
};

QTEST_MAIN(TestOptionsBreakScreen)
#include "tst_optionsbreakscreen.moc"
