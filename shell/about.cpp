#include "about.h"

#include "ui_about.h"

#include "core/eventbus.h"
#include "core/eventnames.h"
#include "core/qhelper.h"
#include "shell/endpoints.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QIcon>

namespace {

// A theme icon by its number in Qt's list of theme icons; before Qt has that list, by its
// freedesktop name, else an image of ours.
QIcon themeIcon(int number, const char* freedesktopName, const char* fallback)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
    Q_UNUSED(freedesktopName);
    Q_UNUSED(fallback);
    return QIcon::fromTheme(QIcon::ThemeIcon(number));
#else
    Q_UNUSED(number);
    return QIcon::fromTheme(QString::fromLatin1(freedesktopName), QIcon(QString::fromLatin1(fallback)));
#endif
}

} // namespace

About::About(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::About>())
{
    // The sheet before the form: its widgets are polished once.
    qhelper::ApplyStyle(this, QStringLiteral("about.qss"));
    ui->setupUi(this);
    initUI();
    // Theme icons: the first look-up in the icon theme reads the theme from disk, and the page
    // is hidden at start.
    qhelper::AtFirstShow(this, [this] { setIcons(); });
}

About::~About() = default;

void About::setIcons()
{
    ui->toolButtonHomepage->setIcon(themeIcon(40, "go-home", ":/res/images/about_homepage.png"));
    ui->toolButtonFeedback->setIcon(themeIcon(53, "mail-mark-read", ":/res/images/about_feedback.png"));
    ui->toolButtonUpdate->setIcon(themeIcon(139, "sync-synchronizing", ":/res/images/about_update.png"));
    ui->toolButtonDriver->setIcon(themeIcon(116, "dialog-error", ":/res/images/about_driver.png"));
}

void About::initUI()
{
    retranslateTexts();
    ui->toolButtonDriver->hide();
}

void About::retranslateTexts()
{
    // After the form's own texts, which put the bare "Version" back.
    ui->labelVersion->setText(tr("Version %1").arg(QCoreApplication::applicationVersion()));
}

void About::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        retranslateTexts();
    }
}

void About::on_toolButtonHomepage_clicked()
{
    QDesktopServices::openUrl(endpoints::url(endpoints::Endpoint::Homepage));
}

void About::on_toolButtonFeedback_clicked()
{
    EventBus::instance()->post(Events::UiFeedback, QVariant());
}

void About::on_toolButtonUpdate_clicked()
{
    EventBus::instance()->post(Events::UpdateManualCheck, QVariant());
}
