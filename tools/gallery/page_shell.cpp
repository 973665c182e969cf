// The main window on each of its pages, the About page, and the feedback dialog with its tip
// and while it sends. Every web address points at local servers, so nothing leaves the machine.

#include "gallery.h"

#include "controls/tiplabel.h"
#include "core/csetting.h"
#include "shell/about.h"
#include "shell/feedback.h"
#include "shell/mainwindow.h"
#include "shell/sidebar.h"
#include "tests/common/localendpoints.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Every page of the main window and every tab of its Options page, at the window's fixed size,
// which they must fit; names end in suffix.
void mainPages(gallery::Shooter& shooter, MainWindow& window, const QString& suffix)
{
    auto* sidebar = window.findChild<Sidebar*>(QStringLiteral("sidebar"));
    const struct { Sidebar::Tab tab; const char* name; } tabs[] = {
        {Sidebar::Display, "main_display"}, {Sidebar::Timer, "main_timer"}, {Sidebar::Focus, "main_focus"},
        {Sidebar::Options, "main_options"}, {Sidebar::About, "main_about"}};
    for (const auto& tab : tabs) {
        sidebar->SwitchPage(tab.tab);
        gallery::settle();
        shooter.shoot(&window, QString::fromLatin1(tab.name) + suffix);
    }
    sidebar->SwitchPage(Sidebar::Options);
    const char* const optionTabs[] = {"timer", "display", "hotkeys"};
    for (int i = 0; i < 3; ++i) {
        window.findChild<QPushButton*>(QStringLiteral("tab%1_btn").arg(i + 2))->click();
        gallery::settle(150);   // the switches slide into place
        shooter.shoot(&window, QStringLiteral("main_options_%1").arg(QLatin1String(optionTabs[i])) + suffix);
    }
    window.findChild<QPushButton*>(QStringLiteral("tab1_btn"))->click();
}

void mainWindow(gallery::Shooter& shooter, MainWindow& window)
{
    window.show();
    gallery::settle(100);
    gallery::markLanguageNames(shooter, &window);
    mainPages(shooter, window, QString());
    // Where the system draws no title bar (X11), the window shows its own header and a 1 px edge
    // inside the same fixed size, and the pages get that much less height.
    auto* header = window.findChild<QWidget*>(QStringLiteral("header"));
    if (header->isHidden()) {
        header->show();
        window.setContentsMargins(1, 1, 1, 1);
        mainPages(shooter, window, QStringLiteral("_titled"));
        header->hide();
        window.setContentsMargins(0, 0, 0, 0);
    }
}

void aboutPage(gallery::Shooter& shooter)
{
    About page;
    page.resize(629, 503);
    shooter.shoot(&page, QStringLiteral("about"));
}

// The main window is the dialog's parent, as in the program: its sheet gives the common look.
void feedbackDialog(gallery::Shooter& shooter, LocalEndpoints& servers, MainWindow& window)
{
    Feedback dialog(&window);
    dialog.show();
    gallery::settle();
    dialog.move(200, 200);
    gallery::settle();
    shooter.save(shooter.render(&dialog), QStringLiteral("feedback"));
    gallery::shootFocusMarks(shooter, &dialog, &dialog, QStringLiteral("feedback_focus"));

    // Submit with an empty message: the tip asks for one.
    dialog.findChild<QPushButton*>(QStringLiteral("submitButton"))->click();
    gallery::settle();
    shooter.save(gallery::withPopup(shooter, &dialog, dialog.findChild<TipLabel*>()), QStringLiteral("feedback_tip"));

    // Filled in and sent: the server thanks, fails, or has not answered yet.
    auto* submit = dialog.findChild<QPushButton*>(QStringLiteral("submitButton"));
    auto send = [&](const QString& name, bool wait) {
        dialog.findChild<TipLabel*>()->hideTip();
        dialog.findChild<QPlainTextEdit*>(QStringLiteral("feedbackTextEdit"))
            ->setPlainText(QStringLiteral("The evening warmth could start half an hour earlier."));
        dialog.findChild<QLineEdit*>(QStringLiteral("emailLineEdit"))->setText(QStringLiteral("ann@example.org"));
        submit->click();
        gallery::settle(50);
        for (int i = 0; wait && !submit->isEnabled() && i < 500; ++i)
            gallery::settle(10);
        shooter.save(gallery::withPopup(shooter, &dialog, dialog.findChild<TipLabel*>()), name);
    };
    shooter.markData(QStringLiteral("The evening warmth could start half an hour earlier."));
    shooter.markData(QStringLiteral("ann@example.org"));
    servers.feedback.answer("ok", 200, "text/plain");
    send(QStringLiteral("feedback_thanks"), true);
    servers.feedback.answer("busy", 503, "text/plain");
    send(QStringLiteral("feedback_error"), true);
    servers.feedback.setMode(LocalHttpServer::Mode::Silent);
    send(QStringLiteral("feedback_sending"), false);
}

const gallery::PageRegistrar registrar(QStringLiteral("shell"), [](gallery::Shooter& shooter) {
    QCoreApplication::setApplicationVersion(QStringLiteral("2.5.1"));
    CSetting* settings = CSetting::GetInstance();
    settings->EnableAutoUpdate(false);
    settings->SetEnableSunset(false);
    LocalEndpoints servers;
    const gallery::HotkeysNotActive notActive;
    MainWindow window;
    mainWindow(shooter, window);
    aboutPage(shooter);
    feedbackDialog(shooter, servers, window);
});

} // namespace
