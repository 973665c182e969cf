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
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The dialog with its tip bubble (a window of its own) painted where it shows.
QImage withTip(gallery::Shooter& shooter, Feedback& dialog)
{
    QImage image = shooter.render(&dialog);
    auto* tip = dialog.findChild<TipLabel*>();
    if (tip && tip->isVisible()) {
        QPainter painter(&image);
        painter.drawImage(tip->pos() - dialog.pos(), shooter.render(tip));
    }
    return image;
}

void mainWindow(gallery::Shooter& shooter, MainWindow& window)
{
    window.show();
    gallery::settle(100);
    gallery::markLanguageNames(shooter, &window);
    auto* sidebar = window.findChild<Sidebar*>(QStringLiteral("sidebar"));
    const struct { Sidebar::Tab tab; const char* name; } tabs[] = {
        {Sidebar::Display, "main_display"}, {Sidebar::Timer, "main_timer"}, {Sidebar::Focus, "main_focus"},
        {Sidebar::Options, "main_options"}, {Sidebar::About, "main_about"}};
    for (const auto& tab : tabs) {
        sidebar->SwitchPage(tab.tab);
        gallery::settle();
        shooter.shoot(&window, QString::fromLatin1(tab.name));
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

    // Submit with an empty message: the tip asks for one.
    dialog.findChild<QPushButton*>(QStringLiteral("submitButton"))->click();
    gallery::settle();
    shooter.save(withTip(shooter, dialog), QStringLiteral("feedback_tip"));

    // Filled in and sent to a server that has not answered yet.
    dialog.findChild<TipLabel*>()->hideTip();
    servers.feedback.setMode(LocalHttpServer::Mode::Silent);
    dialog.findChild<QPlainTextEdit*>(QStringLiteral("feedbackTextEdit"))
        ->setPlainText(QStringLiteral("The evening warmth could start half an hour earlier."));
    dialog.findChild<QLineEdit*>(QStringLiteral("emailLineEdit"))->setText(QStringLiteral("ann@example.org"));
    dialog.findChild<QPushButton*>(QStringLiteral("submitButton"))->click();
    gallery::settle(50);
    shooter.save(withTip(shooter, dialog), QStringLiteral("feedback_sending"));
}

const gallery::PageRegistrar registrar(QStringLiteral("shell"), [](gallery::Shooter& shooter) {
    QCoreApplication::setApplicationVersion(QStringLiteral("2.5.1"));
    CSetting* settings = CSetting::GetInstance();
    settings->EnableAutoUpdate(false);
    settings->SetEnableSunset(false);
    LocalEndpoints servers;
    MainWindow window;
    mainWindow(shooter, window);
    aboutPage(shooter);
    feedbackDialog(shooter, servers, window);
});

} // namespace
