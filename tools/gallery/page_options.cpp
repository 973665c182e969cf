// The option pages as the Options window shows them, and the rules page that nothing opens.

#include "gallery.h"

#include "controls/keyboardfocus.h"
#include "core/csetting.h"
#include "core/dialoghook.h"
#include "core/qhelper.h"
#include "options/gradientpickerpopup.h"
#include "options/options.h"
#include "options/optionsdisplay.h"
#include "options/optionsgeneral.h"
#include "options/optionshotkey.h"
#include "options/optionsrule.h"
#include "options/optionstimer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The Options window's background and sheets, around one page built inside them, as the
// Options window builds its pages inside their stack.
class Frame : public QWidget {
public:
    explicit Frame(const QSize& size)
    {
        setObjectName(QStringLiteral("optionsFrame"));
        setAttribute(Qt::WA_StyledBackground);
        qhelper::ApplyStyle(this, QList<QString>{QStringLiteral("common.qss"), QStringLiteral("options.qss")});
        setStyleSheet(styleSheet() + QStringLiteral(" #optionsFrame { background: #FEFCFA; }"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(16, 16, 16, 16);
        resize(size);
    }
    template <typename Page>
    Page* build()
    {
        auto* page = new Page(this);
        keyboardfocus::followAll(page);   // as the main window's stack holds its pages
        layout()->addWidget(page);
        return page;
    }
};

// The Options page as the main window shows it, once on each tab.
void optionsTabs(gallery::Shooter& shooter)
{
    Frame frame(QSize(593, 467));
    auto* options = frame.build<Options>();
    frame.show();
    gallery::markLanguageNames(shooter, options);
    const char* const tabs[] = {"general", "timer", "display", "hotkeys"};
    for (int i = 0; i < 4; ++i) {
        options->findChild<QPushButton*>(QStringLiteral("tab%1_btn").arg(i + 1))->click();
        gallery::settle(150);   // the switches slide into place
        shooter.shoot(&frame, QStringLiteral("options_tab_%1").arg(QLatin1String(tabs[i])));
        gallery::shootFocusMarks(shooter, &frame, options, QStringLiteral("options_focus_%1").arg(QLatin1String(tabs[i])));
    }
    // The Timer page's lists open on its full height below.
    options->findChild<QPushButton*>(QStringLiteral("tab1_btn"))->click();
    gallery::settle(50);
    gallery::shootLists(shooter, &frame, QStringLiteral("options_tab_general"));
}

// The whole Timer page at its full height, then its break-screen panel with either background.
void timerPage(gallery::Shooter& shooter)
{
    CSetting* setting = CSetting::GetInstance();
    Frame frame(QSize(540, 400));
    auto* page = frame.build<OptionsTimer>();
    auto* contents = page->findChild<QWidget*>(QStringLiteral("scrollAreaWidgetContents"));
    frame.show();
    gallery::settle(50);
    frame.resize(540, contents->sizeHint().height() + 60);
    gallery::settle(150);
    shooter.shoot(&frame, QStringLiteral("options_timer_full"));
    gallery::shootLists(shooter, &frame, QStringLiteral("options_timer_full"));

    QWidget* panel = page->findChild<QWidget*>(QStringLiteral("widgetLockScreen"));
    shooter.save(shooter.render(panel), QStringLiteral("options_background_gradient"));
    const QString folder = QStringLiteral("/home/user/Pictures/Breaks");
    shooter.markData(folder);
    setting->SetLockWallpaperPath(folder);
    page->findChild<QPushButton*>(QStringLiteral("card4_btn"))->click();
    gallery::settle(50);
    shooter.save(shooter.render(panel), QStringLiteral("options_background_custom"));

    page->findChild<QPushButton*>(QStringLiteral("gradientCard"))->click();
    setting->SetLockWallpaperPath(QString());
}

void displayPage(gallery::Shooter& shooter)
{
    CSetting::GetInstance()->EnableWiderColorTempRange(true);
    Frame frame(QSize(560, 220));
    frame.build<OptionsDisplay>();
    frame.show();
    gallery::settle(150);   // the switches slide into place
    shooter.shoot(&frame, QStringLiteral("options_display"));
    CSetting::GetInstance()->EnableWiderColorTempRange(false);
}

// One hotkey set, and those that another program holds, whose fields say they are not active.
void hotkeyPage(gallery::Shooter& shooter)
{
    CSetting* setting = CSetting::GetInstance();
    const gallery::HotkeysNotActive notActive;
    setting->SetColorTempIncHotKey(QStringLiteral("Ctrl+Alt+Up"));
    Frame frame(QSize(560, 400));
    frame.build<OptionsHotkey>();
    shooter.shoot(&frame, QStringLiteral("options_hotkey"));
    setting->SetColorTempIncHotKey(QString());
}

void picker(gallery::Shooter& shooter)
{
    GradientPickerPopup popup;
    popup.setCurrentIndex(3);
    const QPointF over = popup.cellRect(7).center();
    QMouseEvent move(QEvent::MouseMove, over, popup.mapToGlobal(over), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(&popup, &move);
    shooter.shoot(&popup, QStringLiteral("gradient_picker"));
}

// The General page when the chosen language will not load: its warning, parented to the page.
void languageFailed(gallery::Shooter& shooter)
{
    Frame frame(QSize(593, 467));
    auto* page = frame.build<OptionsGeneral>();
    frame.show();
    gallery::settle(50);
    dialoghook::answerMessages([&shooter](const dialoghook::MessageRequest& request) {
        QMessageBox box(request.icon, request.title, request.text, request.buttons, request.parent);
        box.setDefaultButton(request.defaultButton);
        box.show();
        gallery::settle(50);
        for (QAbstractButton* button : box.buttons())
            shooter.markData(button->text());   // Qt names its standard buttons itself
        shooter.shoot(&box, QStringLiteral("options_language_failed"));
        return QMessageBox::Ok;
    });
    // A language without a translation file.
    auto* combo = page->findChild<QComboBox*>(QStringLiteral("comboLanguage"));
    combo->addItem(QStringLiteral("Klingon"), QStringLiteral("tlh"));
    combo->setCurrentIndex(combo->count() - 1);
    dialoghook::clearAnswers();
}

void rulesPage(gallery::Shooter& shooter)
{
    for (const char* program : {"chrome.exe", "photoshop.exe", "vlc.exe"})
        shooter.markData(QString::fromLatin1(program));   // the page's example rules name programs
    OptionsRule page;
    page.resize(600, 400);
    shooter.shoot(&page, QStringLiteral("options_rules"));
    gallery::shootLists(shooter, &page, QStringLiteral("options_rules"));
}

const gallery::PageRegistrar registrar(QStringLiteral("options"), [](gallery::Shooter& shooter) {
    optionsTabs(shooter);
    timerPage(shooter);
    displayPage(shooter);
    hotkeyPage(shooter);
    picker(shooter);
    languageFailed(shooter);
    rulesPage(shooter);
});

} // namespace
