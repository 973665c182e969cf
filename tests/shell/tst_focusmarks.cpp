// The keyboard's focus in the main window as the program builds it, page by page and tab by tab,
// and in its dialogs: every stop of the Tab chain is a control that acts on keys and shows the
// focus the keyboard brings to it (Tab or Shift+Tab from any kind of stop, an arrow within a
// row, a list opened and closed by keys) along its own rounded shape, never as a square frame,
// standing out at least 3 to 1 from what the mark covers. It shows nothing when a click, the
// window coming to the front or the program gives it the focus, and a focus the program hands
// over (a tab or a page changed by the mouse) records no hotkey; a field's recording ends at a
// click beside it or Escape.

#include "shownmainwindow.h"

#include "controls/colorslider.h"
#include "controls/customkeysequenceedit.h"
#include "controls/keyboardfocus.h"
#include "controls/switch.h"
#include "controls/valuestepper.h"
#include "core/csetting.h"
#include "core/dialoghook.h"
#include "display/display.h"
#include "display/displayctrl.h"
#include "display/sunrisesunset.h"
#include "focus/colorpickstyle.h"
#include "platform/qhotkey.h"
#include "shell/feedback.h"
#include "shell/rightcontent.h"
#include "sysapi/testing/hotkeys_driver.h"
#include "focusstops.h"
#include "tests/common/localendpoints.h"
#include "tests/core/settingsfixture.h"
#include "tools/gallery/focusmark.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>

namespace {

using focusstops::child;
using focusstops::inSight;
using focusstops::nameOf;

// A mark a user can see changes at least this many pixels, by at least this much.
constexpr int kVisiblePixels = 16;
constexpr int kVisibleChange = 80;
// Room around a control that its ring may take.
constexpr int kReach = 4;

using gallery::FocusMark;
namespace hotkeys = sysapi::testing::hotkeys;

using gallery::focusMarkOf;

// Whether a control answers keys: a stop that is anything else does nothing.
bool actsOnKeys(const QWidget* w)
{
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QAbstractSlider*>(w)
        || qobject_cast<const QComboBox*>(w) || qobject_cast<const QLineEdit*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QPlainTextEdit*>(w);
}

// A control as its window draws it, with the room around it that its mark may take.
QImage pictureIn(QWidget* window, const QWidget* w)
{
    QCoreApplication::processEvents();
    const QRect area = QRect(w->mapTo(window, QPoint(0, 0)), w->size()).adjusted(-kReach, -kReach, kReach, kReach);
    return window->grab(area).toImage().convertToFormat(QImage::Format_ARGB32);
}

// What is wrong with what the stop shows now that the keyboard brought the focus to it: it is
// out of sight, it shows no mark, a square frame or one too faint to see, or it moves with the
// focus. The stop loses the focus on the way.
QStringList faultsOfMark(QWidget* window, QWidget* stop)
{
    const QString name = nameOf(stop);
    if (!stop->hasFocus())
        return {QStringLiteral("%1 did not get the focus (%2 has it)")
                    .arg(name, nameOf(QApplication::focusWidget()))};
    QStringList faults;
    if (!inSight(stop))
        faults << QStringLiteral("%1 is out of sight").arg(name);
    const QRect place = stop->geometry();
    const QImage focused = pictureIn(window, stop);
    stop->clearFocus();
    const QImage plain = pictureIn(window, stop);
    if (stop->geometry() != place)
        faults << QStringLiteral("%1 moves with the focus").arg(name);
    const FocusMark mark = focusMarkOf(focused, plain);
    if (mark.points.size() < kVisiblePixels || mark.strongest < kVisibleChange)
        faults << QStringLiteral("%1 shows no focus (%2 pixels change, by at most %3)")
                      .arg(name)
                      .arg(mark.points.size())
                      .arg(mark.strongest);
    else if (mark.squareCorners())
        faults << QStringLiteral("%1 shows its focus as a square frame (%2 x %3)")
                      .arg(name)
                      .arg(mark.bounds().width())
                      .arg(mark.bounds().height());
    else if (!mark.enoughContrast())
        faults << QStringLiteral("%1 shows a faint focus: %2 of %3 pixels stand out 3 to 1 (median %4:1)")
                      .arg(name)
                      .arg(mark.standingOut)
                      .arg(mark.points.size())
                      .arg(mark.medianContrast, 0, 'f', 2);
    return faults;
}

// What is wrong with the ring a control shows now that the keyboard brought the focus to it,
// beyond faultsOfMark: the ring must stand out from a colour near it as well (`against` picks it
// from the control's picture without the focus), named by `what` in the fault (%1: the colour).
template <typename Against>
QStringList faultsOfRingAgainst(QWidget* window, QWidget* w, Against against, const QString& what)
{
    const QImage focused = pictureIn(window, w);
    const QStringList faults = faultsOfMark(window, w);
    if (!faults.isEmpty())
        return faults;
    const QImage plain = pictureIn(window, w);
    const QColor near = against(plain);
    FocusMark mark = focusMarkOf(focused, plain);
    mark.standingOut = 0;
    for (const QPoint& p : mark.points)
        mark.standingOut += keyboardfocus::contrast(focused.pixelColor(p), near) >= keyboardfocus::kEnoughContrast;
    if (mark.enoughContrast())
        return {};
    return {QStringLiteral("%1 shows a ring that does not stand out from %2: %3 of %4 pixels")
                .arg(nameOf(w), what.arg(near.name()))
                .arg(mark.standingOut)
                .arg(mark.points.size())};
}

// A button of one colour: the ring must stand out from the button's own face too (a card's
// dark fill, a chosen pill), not only from what lies around the button.
QStringList faultsOfRingOnItsFace(QWidget* window, QWidget* button)
{
    return faultsOfRingAgainst(window, button, [button](const QImage& plain) {
        return plain.pixelColor(kReach + 8, kReach + button->height() / 2);
    }, QStringLiteral("its face %1"));
}

// A card: the ring must stand out from the page around the card too (a white ring on a dark
// card is lost against the white page). Looked at above the card's middle: its neighbours stand
// close on either side.
QStringList faultsOfRingAroundIt(QWidget* window, QWidget* card)
{
    return faultsOfRingAgainst(window, card, [card](const QImage& plain) {
        return plain.pixelColor(kReach + card->width() / 2, 0);
    }, QStringLiteral("the page %1 around it"));
}

// A key pressed where the focus is.
void press(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* at = QApplication::focusWidget();
    QTest::keyClick(at ? at : window, key, modifiers);
}

// The Tab key, pressed where the focus is, from the first stop inside `within` round to it again.
QList<QWidget*> stopsOf(QWidget* window, QWidget* within)
{
    QList<QWidget*> seen;
    for (int i = 0; i < 80; ++i) {
        press(window, Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (!now || seen.contains(now))
            break;
        if (within->isAncestorOf(now) || !seen.isEmpty())
            seen << now;
    }
    return seen;
}

// Each stop, reached by Tab from the one before it and by Shift+Tab from the one after it.
QStringList faultsAlong(QWidget* window, const QList<QWidget*>& stops)
{
    QStringList faults;
    for (int i = 0; i < stops.size(); ++i) {
        QWidget* stop = stops.at(i);
        stops.at((i + stops.size() - 1) % stops.size())->setFocus(Qt::MouseFocusReason);
        press(window, Qt::Key_Tab);
        faults << faultsOfMark(window, stop);
        stops.at((i + 1) % stops.size())->setFocus(Qt::MouseFocusReason);
        press(window, Qt::Key_Backtab);
        for (const QString& fault : faultsOfMark(window, stop))
            faults << QStringLiteral("by Shift+Tab: ") + fault;
    }
    return faults;
}

// The main window, built as the program builds it, shown and in front.
struct Program : ShownMainWindow {
    // The screens ramp to new values (at the start, after a click on a slider), and the Display
    // page's values follow them just below the sliders: pictures taken before and after a focus
    // change must not see that.
    void waitForTheScreens()
    {
        auto* display = window.findChild<Display*>();
        auto* label = window.findChild<QLabel*>(QStringLiteral("colortemp_label"));
        auto* brightness = window.findChild<QLabel*>(QStringLiteral("brightness_label"));
        DisplayCtrl& ctrl = display->displayController();
        const QString id = CSetting::GetInstance()->GetCurrentScreenId();
        const auto shows = [](const QLabel* l, double value) {
            const QString number = QString::number(int(value));
            const QString text = l->text();
            return text.startsWith(number) && (text.size() == number.size() || !text.at(number.size()).isDigit());
        };
        const bool arrived = QTest::qWaitFor([&] {
            const auto step = ctrl.LastValueTowardsTarget(id);
            return step && step->applied.colorTemp == step->target.colorTemp
                && step->applied.brightness == step->target.brightness
                && shows(label, step->target.colorTemp) && shows(brightness, step->target.brightness);
        }, 20000);
        if (!arrived)
            QTest::qFail("the screens did not reach the stored values", __FILE__, __LINE__);
    }
    void show(const QString& pageName, const QString& tab)
    {
        waitForTheScreens();
        showPage(pageName, tab);
    }
    // The header with its minimize and close buttons, as a desktop without a native title bar
    // shows it (this platform has one and hides the header).
    void showHeader() { child(&window, QStringLiteral("header"))->show(); }
    QImage picture(QWidget* w) { return pictureIn(&window, w); }
    QList<QWidget*> stops(QWidget* within) { return stopsOf(&window, within); }
};

// The chosen tab's pill belongs to the page's chain too: it is a stop of the Options and Focus
// pages.
void addRows()
{
    addEveryPageRows();
}

const QString kChordInUse = QStringLiteral("Ctrl+Alt+B");

} // namespace

class TestFocusMarks : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationVersion("2.5.1");
        CSetting::GetInstance()->EnableAutoUpdate(false);
    }
    void init() { showEveryControl(); }
    void cleanup() { dialoghook::clearAnswers(); }

    // Each stop on the way round acts on keys; the window itself is no stop.
    void everyStopActs_data() { addRows(); }
    void everyStopActs()
    {
        QFETCH(QString, page);
        QFETCH(QString, tab);
        Program program;
        program.show(page, tab);
        const QList<QWidget*> stops = program.stops(program.page(page));
        QVERIFY(!stops.isEmpty());
        for (const QWidget* stop : stops)
            QVERIFY2(actsOnKeys(stop), qPrintable(QStringLiteral("%1 is a stop but no control: nothing there acts on its keys").arg(nameOf(stop))));
    }

    // Reached by Tab or Shift+Tab, each stop looks different, and only around itself: a ring
    // whose corners are round, not a square frame, that stands out from what it covers; nothing
    // moves.
    // Given the focus by a click it looks as it does without it (a text field shows its caret
    // whenever it holds the focus).
    void theTabKeysFocusShows_data() { addRows(); }
    void theTabKeysFocusShows()
    {
        QFETCH(QString, page);
        QFETCH(QString, tab);
        Program program;
        program.show(page, tab);
        const QList<QWidget*> stops = program.stops(program.page(page));
        QVERIFY(!stops.isEmpty());
        // Each by Tab from the stop before and by Shift+Tab from the one after (on the only
        // stop, the focus stays where it is).
        QStringList faults = faultsAlong(&program.window, stops);
        for (QWidget* stop : stops) {
            const QImage plain = program.picture(stop);
            stop->setFocus(Qt::MouseFocusReason);
            if (!qobject_cast<QLineEdit*>(stop) && !focusMarkOf(program.picture(stop), plain).points.isEmpty())
                faults << QStringLiteral("%1 shows the focus a click gave it").arg(nameOf(stop));
            stop->clearFocus();
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }

    // Tab and Shift+Tab from every kind of stop that is not itself a page's control: the
    // header's buttons (into the page, also onto a control scrolled out of sight, and onto the
    // only stop of a page) and a value being typed into a stepper. The control reached shows
    // its ring and is in sight.
    void fromEveryKindOfStop_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("from");   // a header button, or "typing:" and a stepper
        QTest::addColumn<bool>("back");
        QTest::newRow("display, Tab from the header") << "display" << QString() << "closeButton" << false;
        QTest::newRow("display, Shift+Tab from the header") << "display" << QString() << "minButton" << true;
        QTest::newRow("timer, Tab from the header") << "timer" << QString() << "closeButton" << false;
        QTest::newRow("timer, Shift+Tab from the header") << "timer" << QString() << "minButton" << true;
        QTest::newRow("options timer, Shift+Tab from the header") << "options" << "tab2_btn" << "minButton" << true;
        QTest::newRow("options hotkeys, Tab from the header") << "options" << "tab4_btn" << "closeButton" << false;
        QTest::newRow("timer, Shift+Tab from a value typed") << "timer" << QString() << "typing:interval_edit" << true;
        QTest::newRow("options timer, Tab from a value typed") << "options" << "tab2_btn" << "typing:spinInactiveMinutes" << false;
        QTest::newRow("options timer, Shift+Tab from a value typed") << "options" << "tab2_btn" << "typing:spinInactiveMinutes" << true;
        QTest::newRow("reading band, Tab from a value typed") << "focus" << "focus_read_btn" << "typing:heightSpinBox" << false;
        QTest::newRow("spotlight, Shift+Tab from a value typed") << "focus" << "focus_blur_btn" << "typing:animationSpinbox" << true;
    }
    void fromEveryKindOfStop()
    {
        QFETCH(QString, page);
        QFETCH(QString, tab);
        QFETCH(QString, from);
        QFETCH(bool, back);
        Program program;
        program.showHeader();
        program.show(page, tab);
        QWidget* within = program.page(page);
        if (from.startsWith(QLatin1String("typing:"))) {
            auto* stepper = child<ValueStepper>(within, from.mid(7));
            QVERIFY(stepper && stepper->isVisible());
            auto* edit = stepper->findChild<QLineEdit*>();
            QTest::mouseClick(edit, Qt::LeftButton);
            QVERIFY(stepper->isEditing() && edit->hasFocus());
        } else {
            QWidget* button = child(&program.window, from);
            QVERIFY(button && button->isVisible());
            // A header button holds the focus the keyboard brought: it shows it too.
            button->setFocus(Qt::MouseFocusReason);
            press(&program.window, back ? Qt::Key_Tab : Qt::Key_Backtab);
            press(&program.window, back ? Qt::Key_Backtab : Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), button);
            const QStringList faults = faultsOfMark(&program.window, button);
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
            button->setFocus(Qt::MouseFocusReason);
        }
        press(&program.window, back ? Qt::Key_Backtab : Qt::Key_Tab);
        QWidget* reached = QApplication::focusWidget();
        QVERIFY(reached);
        QVERIFY2(within->isAncestorOf(reached), qPrintable(nameOf(reached)));
        QVERIFY2(keyboardfocus::shown(reached), qPrintable(nameOf(reached)));
        const QStringList faults = faultsOfMark(&program.window, reached);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }

    // An arrow key moves the focus within a row of pills or buttons (and chooses the one it
    // reaches): the ring goes with it, back and forth. The Custom Image card has no folder yet:
    // the arrow only moves there, and no folder is asked for. (The gradient card's face is a
    // gradient of any colours: its ring stands out from what lies around it.)
    void arrowsMoveTheRingAlongARow_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("firstHasOneColour");
        const int right = Qt::Key_Right;
        const int down = Qt::Key_Down;
        QTest::newRow("day and night") << "display" << QString() << "day_btn" << "night_btn" << right << true;
        QTest::newRow("modes, along") << "display" << QString() << "health_btn" << "game_btn" << right << true;
        QTest::newRow("modes, down") << "display" << QString() << "health_btn" << "editing_btn" << down << true;
        QTest::newRow("options tabs") << "options" << "tab1_btn" << "tab1_btn" << "tab2_btn" << right << true;
        QTest::newRow("focus tabs") << "focus" << "focus_read_btn" << "focus_read_btn" << "focus_blur_btn" << right << true;
        QTest::newRow("mini window") << "options" << "tab2_btn" << "miniProgressBar" << "miniWindow" << right << true;
        QTest::newRow("notifications") << "options" << "tab2_btn" << "professionalNotification"
                                       << "simplifiedNotification" << right << true;
        QTest::newRow("where it shows") << "options" << "tab2_btn" << "notifyLeftBtn" << "notifyCenterBtn" << right << true;
        QTest::newRow("lock") << "options" << "tab2_btn" << "flexible_btn" << "strict_btn" << right << true;
        QTest::newRow("break screen background") << "options" << "tab2_btn" << "gradientCard" << "card4_btn" << right << false;
    }
    void arrowsMoveTheRingAlongARow()
    {
        QFETCH(QString, page);
        QFETCH(QString, tab);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(int, key);
        QFETCH(bool, firstHasOneColour);
        CSetting::GetInstance()->EnableCustomWallpaper(false);
        CSetting::GetInstance()->SetLockWallpaperPath(QString());
        int foldersAsked = 0;
        dialoghook::answerFolders([&foldersAsked](const dialoghook::FolderRequest&) {
            ++foldersAsked;
            return QString();
        });
        Program program;
        program.show(page, tab);
        QWidget* within = program.page(page);
        auto* from = child<QAbstractButton>(within, first);
        auto* to = child<QAbstractButton>(within, second);
        QVERIFY(from && to);
        from->click();   // the row's choice is where the keys start
        const Qt::Key back = key == Qt::Key_Right ? Qt::Key_Left : Qt::Key_Up;
        from->setFocus(Qt::MouseFocusReason);
        press(&program.window, Qt::Key(key));
        QStringList faults = faultsOfRingOnItsFace(&program.window, to);
        to->setFocus(Qt::MouseFocusReason);
        press(&program.window, back);
        faults << (firstHasOneColour ? faultsOfRingOnItsFace(&program.window, from) : faultsOfMark(&program.window, from));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
        QCOMPARE(foldersAsked, 0);
        QVERIFY(!CSetting::GetInstance()->IsEnableCustomWallper());
    }

    // The break screen's background cards: reached by the keyboard (Tab onto the chosen card, an
    // arrow onto the Custom Image card without a folder), each card's ring stands out from the
    // white page around it, and from the card's own face where that has one colour (the Custom
    // Image card's).
    void aCardsRingStandsOutOnThePage_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<bool>("folder");
        QTest::newRow("custom image, chosen") << "card4_btn" << true;
        QTest::newRow("custom image without a folder") << "card4_btn" << false;
        QTest::newRow("gradient, chosen") << "gradientCard" << false;
    }
    void aCardsRingStandsOutOnThePage()
    {
        QFETCH(QString, card);
        QFETCH(bool, folder);
        CSetting* settings = CSetting::GetInstance();
        settings->SetLockWallpaperPath(folder ? QStringLiteral("/pictures") : QString());
        settings->EnableCustomWallpaper(folder);
        Program program;
        program.show(QStringLiteral("options"), QStringLiteral("tab2_btn"));
        QWidget* options = program.page(QStringLiteral("options"));
        auto* button = child<QAbstractButton>(options, card);
        auto* chosen = child<QAbstractButton>(options, folder ? QStringLiteral("card4_btn") : QStringLiteral("gradientCard"));
        QVERIFY(button && chosen && chosen->isChecked());
        for (int i = 0; i < 80 && !chosen->hasFocus(); ++i)
            press(&program.window, Qt::Key_Tab);
        if (button != chosen)
            press(&program.window, Qt::Key_Right);
        QVERIFY2(keyboardfocus::shown(button), qPrintable(nameOf(QApplication::focusWidget())));
        QStringList faults = faultsOfRingAroundIt(&program.window, button);
        if (card == QLatin1String("card4_btn")) {
            button->setFocus(Qt::MouseFocusReason);
            press(&program.window, Qt::Key_Tab);
            press(&program.window, Qt::Key_Backtab);
            if (button != chosen) {
                chosen->setFocus(Qt::MouseFocusReason);
                press(&program.window, Qt::Key_Right);
            }
            faults << faultsOfRingOnItsFace(&program.window, button);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }

    // A row of pills or cards is entered at its chosen member, by Tab and by Shift+Tab alike,
    // wherever the focus was in it before: the choice moved by a click that left the focus where
    // it was, or an arrow that moved only the focus. Space there changes nothing; the arrows
    // still move within the row.
    void aRowIsEnteredAtItsChoice_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("first");    // chosen, then reached by Tab
        QTest::addColumn<QString>("chosen");   // chosen next, without the focus; empty: an arrow moves the focus only
        QTest::addColumn<int>("arrow");        // moves the focus from the chosen member
        const int left = Qt::Key_Left;
        const int right = Qt::Key_Right;
        QTest::newRow("day and night") << "display" << QString() << "day_btn" << "night_btn" << left;
        QTest::newRow("display modes") << "display" << QString() << "health_btn" << "game_btn" << left;
        QTest::newRow("options tabs") << "options" << "tab1_btn" << "tab1_btn" << "tab3_btn" << left;
        QTest::newRow("focus tabs") << "focus" << "focus_read_btn" << "focus_read_btn" << "focus_blur_btn" << left;
        QTest::newRow("notifications") << "options" << "tab2_btn" << "professionalNotification"
                                       << "simplifiedNotification" << left;
        QTest::newRow("lock") << "options" << "tab2_btn" << "flexible_btn" << "strict_btn" << left;
        QTest::newRow("break screen background") << "options" << "tab2_btn" << "gradientCard" << QString() << right;
    }
    void aRowIsEnteredAtItsChoice()
    {
        QFETCH(QString, page);
        QFETCH(QString, tab);
        QFETCH(QString, first);
        QFETCH(QString, chosen);
        QFETCH(int, arrow);
        CSetting::GetInstance()->SetLockWallpaperPath(QString());
        CSetting::GetInstance()->EnableCustomWallpaper(false);
        Program program;
        program.show(page, tab);
        QWidget* within = program.page(page);
        auto* from = child<QAbstractButton>(within, first);
        QVERIFY(from && from->group());
        const QList<QAbstractButton*> row = from->group()->buttons();
        const auto inRow = [&row] { return row.contains(QApplication::focusWidget()); };
        from->click();
        for (int i = 0; i < 80 && !from->hasFocus(); ++i)
            press(&program.window, Qt::Key_Tab);
        QVERIFY2(from->hasFocus(), qPrintable(nameOf(QApplication::focusWidget())));
        if (chosen.isEmpty()) {
            press(&program.window, Qt::Key_Right);
            QVERIFY2(inRow() && !from->hasFocus(), qPrintable(nameOf(QApplication::focusWidget())));
        } else {
            child<QAbstractButton>(within, chosen)->click();
        }
        QAbstractButton* selected = from->group()->checkedButton();
        QVERIFY(selected && !selected->hasFocus());

        for (const bool back : {true, false}) {
            const Qt::Key out = back ? Qt::Key_Tab : Qt::Key_Backtab;
            const Qt::Key in = back ? Qt::Key_Backtab : Qt::Key_Tab;
            press(&program.window, out);
            QVERIFY2(!inRow(), qPrintable(nameOf(QApplication::focusWidget())));
            press(&program.window, in);
            // A stop on a member's face (the picker's "+" on its card) comes after the member.
            if (back && QApplication::focusWidget() && row.contains(QApplication::focusWidget()->parentWidget()))
                press(&program.window, in);
            QVERIFY2(QApplication::focusWidget() == selected,
                     qPrintable(QStringLiteral("%1 entered at %2").arg(back ? "Shift+Tab" : "Tab", nameOf(QApplication::focusWidget()))));
            QVERIFY(keyboardfocus::shown(selected));
            press(&program.window, Qt::Key_Space);
            QCOMPARE(from->group()->checkedButton(), selected);
            QVERIFY(selected->hasFocus());
        }
        press(&program.window, Qt::Key(arrow));
        QVERIFY2(inRow() && !selected->hasFocus(), qPrintable(nameOf(QApplication::focusWidget())));
    }

    // A list opened by a key and closed by another leaves the ring on its box.
    void aListOpenedAndClosedByKeysKeepsItsRing_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("list");
        QTest::newRow("delay") << "options" << "tab2_btn" << "comboDelayTimes";
        QTest::newRow("sounds") << "options" << "tab2_btn" << "comboSoundPair";
    }
    void aListOpenedAndClosedByKeysKeepsItsRing()
    {
        QFETCH(QString, page);
        QFETCH(QString, tab);
        QFETCH(QString, list);
        Program program;
        program.show(page, tab);
        auto* box = child<QComboBox>(program.page(page), list);
        QVERIFY(box);
        for (int i = 0; i < 80 && !box->hasFocus(); ++i)
            press(&program.window, Qt::Key_Tab);
        QVERIFY(keyboardfocus::shown(box));
        press(&program.window, Qt::Key_Down, Qt::AltModifier);
        QTRY_VERIFY(box->view()->isVisible());
        press(&program.window, Qt::Key_Down);
        press(&program.window, Qt::Key_Return);
        QTRY_VERIFY(!box->view()->isVisible());
        // This platform takes the window out of the front when the list closes, a moment
        // later: it comes to the front again, as a desktop keeps it there.
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(&program.window);
        const QStringList faults = faultsOfMark(&program.window, box);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }

    // The schedule dialog and the feedback window: every stop, by Tab and by Shift+Tab (and the
    // radio buttons by the arrows), shows its ring; in the feedback window the Tab key leaves
    // the message rather than typing a tab.
    void everyStopOfADialogShows_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("schedule") << QStringLiteral("schedule");
        QTest::newRow("feedback") << QStringLiteral("feedback");
    }
    void everyStopOfADialogShows()
    {
        QFETCH(QString, dialog);
        Program program;
        std::unique_ptr<QWidget> window;
        if (dialog == QLatin1String("schedule"))
            window.reset(new SunriseSunset(program.page(QStringLiteral("display"))));
        else
            window.reset(new Feedback(&program.window));
        // Its own header with the close button, as a desktop without a native title bar shows it.
        child(window.get(), QStringLiteral("header"))->show();
        window->show();
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        const QList<QWidget*> stops = stopsOf(window.get(), window.get());
        QStringList names;
        for (const QWidget* stop : stops)
            names << nameOf(stop);
        for (const char* expected : dialog == QLatin1String("schedule")
                 ? QList<const char*>{"closeButton", "RadioButton", "sunriseTimeHour_edit", "hoursComboBox",
                                      "previewButton", "saveButton", "cancelButton"}
                 : QList<const char*>{"closeButton", "feedbackTextEdit", "emailLineEdit", "submitButton"})
            QVERIFY2(names.join(' ').contains(QLatin1String(expected)), qPrintable(names.join(QStringLiteral(", "))));
        QStringList faults = faultsAlong(window.get(), stops);
        // The arrows move between the two radio buttons.
        if (auto* location = window->findChild<QRadioButton*>(QStringLiteral("locationRadioButton"))) {
            auto* custom = window->findChild<QRadioButton*>(QStringLiteral("customRadioButton"));
            location->setFocus(Qt::MouseFocusReason);
            press(window.get(), Qt::Key_Right);
            faults << faultsOfMark(window.get(), custom);
            custom->setFocus(Qt::MouseFocusReason);
            press(window.get(), Qt::Key_Left);
            faults << faultsOfMark(window.get(), location);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));

        if (auto* text = window->findChild<QPlainTextEdit*>()) {
            QTest::mouseClick(text->viewport(), Qt::LeftButton);
            QTest::keyClicks(text, QStringLiteral("ab"));
            press(window.get(), Qt::Key_Tab);
            QCOMPARE(text->toPlainText(), QStringLiteral("ab"));
            QVERIFY(!text->hasFocus());
            QVERIFY(keyboardfocus::shown(QApplication::focusWidget()));
        }
    }

    // The focus moves by itself when the control holding it hides (a tab or a page changed by
    // the mouse). Where it lands, nothing records: a chord pressed then changes no hotkey, the
    // settings file stays as it was, the program's own hotkey still acts, and no mark shows.
    void aFocusHandedOverRecordsNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("a switch on Timer, then the Display and Hotkeys tabs") << QStringLiteral("options");
        QTest::newRow("Preview on Reading Focus by Tab, then the Spotlight tab") << QStringLiteral("focus");
        QTest::newRow("a field clicked, then another page and back") << QStringLiteral("pages");
    }
    void aFocusHandedOverRecordsNothing()
    {
        QFETCH(QString, how);
        CSetting* settings = CSetting::GetInstance();
        settings->SetBrightnessIncHotKey(kChordInUse);
        settings->SetFocusBlurHotKey(QStringLiteral("Ctrl+Alt+Shift+J"));
        Program program;
        QWidget* options = program.page(QStringLiteral("options"));
        QWidget* sidebar = child(&program.window, QStringLiteral("sidebar"));
        if (how == QLatin1String("options")) {
            program.show(QStringLiteral("options"), QStringLiteral("tab2_btn"));
            auto* hours = child<Switch>(options, QStringLiteral("check24HourFormat"));
            QTest::mouseClick(hours, Qt::LeftButton, {}, QPoint(hours->width() - 12, hours->height() / 2));
            QVERIFY(hours->hasFocus());
            QTest::mouseClick(child(options, QStringLiteral("tab3_btn")), Qt::LeftButton);
            QTest::mouseClick(child(options, QStringLiteral("tab4_btn")), Qt::LeftButton);
        } else if (how == QLatin1String("focus")) {
            // The Spotlight's field was clicked before: the page gives the focus back to it.
            program.show(QStringLiteral("focus"), QStringLiteral("focus_blur_btn"));
            QWidget* focus = program.page(QStringLiteral("focus"));
            QTest::mouseClick(child(child(focus, QStringLiteral("focus_blur")), QStringLiteral("keySequenceEdit")),
                              Qt::LeftButton);
            QTest::mouseClick(child(focus, QStringLiteral("focus_read_btn")), Qt::LeftButton);
            QWidget* preview = child(child(focus, QStringLiteral("focus_read")), QStringLiteral("previewButton"));
            for (int i = 0; i < 80 && !preview->hasFocus(); ++i)
                press(&program.window, Qt::Key_Tab);
            QVERIFY(preview->hasFocus());
            QTest::mouseClick(child(focus, QStringLiteral("focus_blur_btn")), Qt::LeftButton);
        } else {
            program.show(QStringLiteral("options"), QStringLiteral("tab4_btn"));
            QTest::mouseClick(child(options, QStringLiteral("keyIncreaseBrightness")), Qt::LeftButton);
            QTest::mouseClick(child(sidebar, QStringLiteral("display_btn")), Qt::LeftButton);
            auto* schedule = child<Switch>(program.page(QStringLiteral("display")), QStringLiteral("daynight_btn"));
            QTest::mouseClick(schedule, Qt::LeftButton, {}, QPoint(schedule->width() - 12, schedule->height() / 2));
            QTest::mouseClick(child(sidebar, QStringLiteral("options_btn")), Qt::LeftButton);
            QVERIFY(options->isVisible());
        }
        QCoreApplication::processEvents();
        QWidget* holder = QApplication::focusWidget();
        // The focus lands on a hotkey field: where it would record.
        QVERIFY2(qobject_cast<CustomKeySequenceEdit*>(holder), qPrintable(nameOf(holder)));
        QVERIFY2(!keyboardfocus::shown(holder), qPrintable(nameOf(holder)));
        const QList<CustomKeySequenceEdit*> fields = program.window.findChildren<CustomKeySequenceEdit*>();
        QList<QKeySequence> chords;
        for (const CustomKeySequenceEdit* field : fields)
            chords << field->keySequence();
        const QByteArray file = readSettingsFile();

        QTest::keyClick(holder, Qt::Key_N, Qt::ControlModifier | Qt::AltModifier);
        for (int i = 0; i < fields.size(); ++i)
            QVERIFY2(fields.at(i)->keySequence() == chords.at(i), qPrintable(nameOf(fields.at(i)) + " took the chord"));
        QCOMPARE(readSettingsFile(), file);
        QCOMPARE(hotkeys::press(*QHotkey::nativeChord(QKeySequence(kChordInUse))), hotkeys::Delivered::Us);
    }

    // A field clicked records a chord; a click on the page beside the fields, a click on the
    // current tab's pill or Escape ends the recording: the chord stays as typed, in the field and
    // in the settings file, the program's own hotkey acts again, and a chord pressed next is no
    // hotkey of any field's.
    void aRecordingEndsBesideTheField_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("end");
        const struct {
            const char* row;
            const char* page;
            const char* tab;
            const char* field;
        } fields[] = {
            {"hotkeys options", "options", "tab4_btn", "keyIncreaseColorTemp"},
            {"reading band", "focus", "focus_read_btn", "focus_read"},
            {"spotlight", "focus", "focus_blur_btn", "focus_blur"},
        };
        for (const auto& f : fields)
            for (const char* end : {"click beside", "click on the pill", "Escape"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(f.row), QLatin1String(end))))
                    << QString::fromLatin1(f.page) << QString::fromLatin1(f.tab) << QString::fromLatin1(f.field)
                    << QString::fromLatin1(end);
    }
    void aRecordingEndsBesideTheField()
    {
        QFETCH(QString, page);
        QFETCH(QString, tab);
        QFETCH(QString, field);
        QFETCH(QString, end);
        CSetting::GetInstance()->SetBrightnessIncHotKey(kChordInUse);
        Program program;
        program.show(page, tab);
        QWidget* shown = program.page(page);
        // A focus page's field is the one on its settings page.
        auto* edit = page == QLatin1String("focus")
            ? child<CustomKeySequenceEdit>(child(shown, field), QStringLiteral("keySequenceEdit"))
            : child<CustomKeySequenceEdit>(shown, field);
        QVERIFY(edit && edit->isVisible());
        const QKeySequence inUse(kChordInUse);
        QTest::mouseClick(edit, Qt::LeftButton);
        QCOMPARE(hotkeys::press(*QHotkey::nativeChord(inUse)), hotkeys::Delivered::Nobody);
        QTest::keyClick(edit, Qt::Key_N, Qt::ControlModifier | Qt::AltModifier);
        const QKeySequence typed(Qt::CTRL | Qt::ALT | Qt::Key_N);
        QCOMPARE(edit->keySequence(), typed);
        const QList<CustomKeySequenceEdit*> fields = program.window.findChildren<CustomKeySequenceEdit*>();
        QList<QKeySequence> chords;
        for (const CustomKeySequenceEdit* f : fields)
            chords << f->keySequence();
        const QByteArrayList stored = storedHotkeys();
        QVERIFY(stored.join().contains("Ctrl+Alt+N"));

        if (end == QLatin1String("click beside")) {
            // Left of the field, on its row: the first point that is none of the page's controls.
            QWidget* beside = nullptr;
            QPoint at;
            for (int x = -4; x > -edit->x() - 200 && !beside; x -= 4) {
                at = edit->mapTo(&program.window, QPoint(x, edit->height() / 2));
                QWidget* under = program.window.childAt(at);
                if (under && under != edit && !(under->focusPolicy() & Qt::ClickFocus)
                    && !qobject_cast<QAbstractButton*>(under))
                    beside = under;
            }
            QVERIFY2(beside, "nothing beside the field");
            QTest::mouseClick(beside, Qt::LeftButton, {}, beside->mapFrom(&program.window, at));
        } else if (end == QLatin1String("click on the pill")) {
            auto* pill = child<QAbstractButton>(shown, tab);
            QVERIFY(pill->isChecked());
            QTest::mouseClick(pill, Qt::LeftButton);
            QVERIFY(edit->isVisible());
        } else {
            QTest::keyClick(edit, Qt::Key_Escape);
        }
        QCOMPARE(hotkeys::press(*QHotkey::nativeChord(inUse)), hotkeys::Delivered::Us);
        QWidget* holder = QApplication::focusWidget();
        QVERIFY(holder);
        QTest::keyClick(holder, Qt::Key_M, Qt::ControlModifier | Qt::AltModifier);
        for (int i = 0; i < fields.size(); ++i)
            QVERIFY2(fields.at(i)->keySequence() == chords.at(i), qPrintable(nameOf(fields.at(i)) + " took the chord"));
        // The hotkey acted: the brightness it raised is saved, the hotkeys are not.
        QCOMPARE(storedHotkeys(), stored);
    }

    // What the window does by itself and what the mouse does, once the Tab key has been used:
    // the focus the window gives when it comes to the front, a slider and a switch clicked, the
    // focus that moves on by itself when the control holding it hides. The keyboard's focus stays shown
    // while the window goes to the back and comes to the front again.
    void onlyTheKeyboardShowsIt()
    {
        Program program;
        program.show(QStringLiteral("display"), QString());
        QWidget* first = QApplication::focusWidget();
        QVERIFY(first);
        const QImage given = program.picture(first);
        first->clearFocus();
        QVERIFY2(focusMarkOf(given, program.picture(first)).points.isEmpty(), qPrintable(nameOf(first)));

        QWidget* display = program.page(QStringLiteral("display"));
        const QList<QWidget*> stops = program.stops(display);
        QVERIFY(stops.size() > 2);
        QWidget* reached = QApplication::focusWidget();
        const QImage shown = program.picture(reached);
        QApplication::setActiveWindow(nullptr);
        QApplication::setActiveWindow(&program.window);
        QVERIFY(reached->hasFocus());
        QVERIFY2(focusMarkOf(shown, program.picture(reached)).points.isEmpty(), qPrintable(nameOf(reached)));

        auto* slider = program.window.findChild<ColorSlider*>(QStringLiteral("brightness_slider"));
        auto* schedule = program.window.findChild<Switch*>(QStringLiteral("daynight_btn"));
        slider->clearFocus();
        QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() - 2, slider->height() / 2));
        QVERIFY(slider->hasFocus());
        slider->clearFocus();
        // The click moved the value: the number just below the slider follows the screens' ramp.
        program.waitForTheScreens();
        const QImage sliderMoved = program.picture(slider);
        slider->setFocus(Qt::MouseFocusReason);
        QVERIFY(focusMarkOf(program.picture(slider), sliderMoved).points.isEmpty());

        const QPoint track(schedule->width() - 12, schedule->height() / 2);
        const QImage before = program.picture(schedule);
        QTest::mouseClick(schedule, Qt::LeftButton, {}, track);
        QTest::mouseClick(schedule, Qt::LeftButton, {}, track);
        QTest::qWait(120);
        QVERIFY(focusMarkOf(program.picture(schedule), before).points.isEmpty());

        // A control with the focus hides (the schedule switched off hides the Day and Night
        // choice): the focus moves on by itself, as the Tab key would move it.
        auto* day = program.window.findChild<QPushButton*>(QStringLiteral("day_btn"));
        QVERIFY(schedule->isChecked() && day->isVisible());
        day->setFocus(Qt::MouseFocusReason);
        schedule->setChecked(false);
        QWidget* moved = QApplication::focusWidget();
        QVERIFY(moved && moved != day && moved->isVisible());
        const QImage movedShown = program.picture(moved);
        moved->clearFocus();
        QVERIFY2(focusMarkOf(movedShown, program.picture(moved)).points.isEmpty(), qPrintable(nameOf(moved)));
    }

    // Seen on the same pass: the Timer options scroll with the page's own slim bar.
    void theTimerOptionsScrollWithTheirOwnBar()
    {
        Program program;
        program.show(QStringLiteral("options"), QStringLiteral("tab2_btn"));
        auto* area = program.page(QStringLiteral("options"))->findChild<QScrollArea*>(QStringLiteral("scrollArea"));
        QVERIFY(area && area->verticalScrollBar()->isVisible());
        QCOMPARE(area->verticalScrollBar()->width(), 8);
    }

    // The colour box's ring stands out from whatever colour fills it.
    void colourBoxRingOnEveryColour_data()
    {
        QTest::addColumn<QColor>("colour");
        for (const char* name : {"#000000", "#ffffff", "#169eb2", "#0f7e8e", "#1f2937", "#d7eff2", "#ff0000", "#ffd700"})
            QTest::newRow(name) << QColor(QLatin1String(name));
    }
    void colourBoxRingOnEveryColour()
    {
        QFETCH(QColor, colour);
        QWidget host;
        auto* box = new QPushButton(&host);
        box->setGeometry(10, 10, 50, 24);
        box->setStyleSheet(focusstyle::colorPickSheet(colour));
        host.resize(70, 44);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QApplication::setActiveWindow(&host);
        keyboardfocus::follow(box);
        box->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(box, Qt::Key_Tab);   // the only stop: the focus stays
        QCoreApplication::processEvents();
        QVERIFY(keyboardfocus::shown(box));
        const QImage focused = box->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        box->clearFocus();
        const QImage plain = box->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const FocusMark mark = focusMarkOf(focused, plain);
        QVERIFY2(mark.points.size() >= 2 * (50 + 24), qPrintable(QString::number(mark.points.size())));
        // Along the whole edge, clearly.
        QVERIFY2(mark.strongest >= kVisibleChange, qPrintable(QString::number(mark.strongest)));
        QVERIFY2(mark.enoughContrast(), qPrintable(QString::number(mark.standingOut)));
        QVERIFY(keyboardfocus::contrast(focusstyle::focusRingOn(colour), colour) >= keyboardfocus::kEnoughContrast);
    }
};

QTEST_MAIN(TestFocusMarks)
#include "tst_focusmarks.moc"
