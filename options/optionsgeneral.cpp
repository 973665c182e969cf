/*
 * The General tab of the options. Each toggled slot returns at once while the loading flag is set;
 * otherwise it stores its value through storeSetting and, where needed, posts a bus event.
 * Construction builds the form, sets the platform text, fills the language list and subscribes to
 * tray-visibility changes, and only then loads the settings. Start at login goes to the system
 * first through OSXHelper, and each show resets that switch from the system. A language change
 * retranslates, refills the list and loads again.
 */
#include "optionsgeneral.h"
#include "ui_optionsgeneral.h"

#include "core/csetting.h"
#include "core/dialoghook.h"
#include "core/eventbus.h"
#include "core/eventnames.h"
#include "core/languagemanager.h"
#include "core/qhelper.h"
#include "platform/osxhelper.h"
#include "storesetting.h"

#include <QLocale>
#include <QScopedValueRollback>
#include <QSignalBlocker>

namespace {

// One row of the language combo: the code becomes the item's data and the name its text.
struct Language {
    const char* code;
    const char* name;   // the language's own name, shown the same in every interface language
};

// The order here is the order of the combo's rows.
constexpr Language languageTable[] = {
    {"en_US", "English"},
    {"zh_CN", "简体中文"},
    {"de_DE", "Deutsch"},
    {"nl_NL", "Nederlands"},
    {"it_IT", "Italiano"},
    {"tr_TR", "Türkçe"},
    {"fr_FR", "Français"},
    {"ja_JP", "にほんご"},
    {"es_ES", "español"},
};

// The data of the row chosen when a stored code matches no row.
constexpr char kEnglish[] = "en_US";

} // namespace

OptionsGeneral::OptionsGeneral(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::OptionsGeneral>())
{
    // The sheet before the form: its widgets are polished once.
    qhelper::ApplyStyle(this, QList<QString>{QStringLiteral("common.qss"), QStringLiteral("option_general.qss")});
    ui->setupUi(this);
    updatePlatformTexts();
    fillLanguageCombo();
    // A change posted from this page comes back here as well. The sync blocks the box's signals,
    // so it is not stored a second time.
    EventBus::instance()->subscribe(Events::SettingTrayVisibilityChanged, this,
                                    [this](const QVariant& data) { syncTrayVisibilityToggle(data.toBool()); });
    loadSettings();
}

OptionsGeneral::~OptionsGeneral() = default;

void OptionsGeneral::loadSettings()
{
    // The old value is put back rather than false, so a load inside another load does not end the
    // outer one's guard.
    const bool wasLoading = loading;
    loading = true;
    CSetting* setting = CSetting::GetInstance();
    // Each box is set with its signals blocked, so no toggled slot runs for it.
    const auto setQuietly = [](QAbstractButton* box, bool checked) {
        const QSignalBlocker blocker(box);
        box->setChecked(checked);
    };
    setQuietly(ui->checkAutoUpdate, setting->IsEnableAutoUpdate());
    setQuietly(ui->checkStartWithWindows, setting->IsEnableAutoRun());
    setQuietly(ui->checkShowTrayIcon, setting->IsClose2Tray());
    setQuietly(ui->checkDoNotDisturbFullscreen, setting->IsDoNotDisturbInFullScreen());
    selectStoredLanguage();
    loading = wasLoading;
    // A hidden page skips this step: showEvent asks the system when the page next shows.
    if (isVisible())
        showStartAtLoginState();
}

void OptionsGeneral::showStartAtLoginState()
{
    // Not blocked: the switch's knob follows its state change.
    const QScopedValueRollback<bool> quiet(loading, true);
    ui->checkStartWithWindows->setChecked(OSXHelper::isAutoStartEnabled());
}

void OptionsGeneral::saveSettings()
{
    CSetting* setting = CSetting::GetInstance();
    setting->EnableAutoUpdate(ui->checkAutoUpdate->isChecked());
    setting->EnableAutoRun(ui->checkStartWithWindows->isChecked());
    setting->EnableClose2Tray(ui->checkShowTrayIcon->isChecked());
    setting->SetDoNotDisturbInFullScreen(ui->checkDoNotDisturbFullscreen->isChecked());
    // currentData is the selected row's code, e.g. "de_DE" for Deutsch.
    setting->SetLang(ui->comboLanguage->currentData().toString());
    setting->SaveSetting();
}

void OptionsGeneral::updatePlatformTexts()
{
    // Run after setupUi and after each retranslateUi, so this text replaces whatever the form sets
    // for the box.
    ui->checkShowTrayIcon->setText(tr("Show menu bar icon"));
}

void OptionsGeneral::syncTrayVisibilityToggle(bool checked)
{
    const QSignalBlocker blocker(ui->checkShowTrayIcon);
    ui->checkShowTrayIcon->setChecked(checked);
}

void OptionsGeneral::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Each show re-reads the system, so a change made outside the program appears here.
    showStartAtLoginState();
}

void OptionsGeneral::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    ui->retranslateUi(this);
    updatePlatformTexts();
    // The list is refilled with its signals blocked; loadSettings then reselects the stored
    // language's row.
    fillLanguageCombo();
    loadSettings();
}

void OptionsGeneral::on_checkAutoUpdate_toggled(bool checked)
{
    if (loading)
        return;
    storeSetting(&CSetting::EnableAutoUpdate, checked);
    EventBus::instance()->post(Events::AppAutoUpdate, QVariant());
}

void OptionsGeneral::on_checkStartWithWindows_toggled(bool checked)
{
    if (loading)
        return;
    // The switch shows what the system holds: a change it refuses goes back, and the user is
    // told why, before anything is stored.
    QString why;
    // On failure, why may hold the system's reason; when it is empty, the message keeps only its
    // first line.
    if (!OSXHelper::setAutoStartEnabled(checked, &why)) {
        // The switch goes back to the system's state. Loading is raised there, so this slot does
        // not run again for that change.
        showStartAtLoginState();
        QString text = checked ? tr("Start at login could not be turned on.") : tr("Start at login could not be turned off.");
        if (!why.isEmpty())
            text += QLatin1Char('\n') + why;
        dialoghook::message(QMessageBox::Warning, this, tr("Start at Login"), text, QMessageBox::Ok);
        return;
    }
    // Stored only after the system accepted the change.
    storeSetting(&CSetting::EnableAutoRun, checked);
    EventBus::instance()->post(Events::AppAutoRun, QVariant(checked));
}

void OptionsGeneral::on_checkShowTrayIcon_toggled(bool checked)
{
    if (loading)
        return;
    storeSetting(&CSetting::EnableClose2Tray, checked);
    EventBus::instance()->post(Events::AppTray, QVariant(checked));
    // AppTray carries the change to the tray; SettingTrayVisibilityChanged lets other views mirror
    // it, this page included.
    EventBus::instance()->post(Events::SettingTrayVisibilityChanged, QVariant(checked));
}

void OptionsGeneral::on_checkDoNotDisturbFullscreen_toggled(bool checked)
{
    if (loading)
        return;
    // The break cycle asks at each notice and break: nothing to announce.
    storeSetting(&CSetting::SetDoNotDisturbInFullScreen, checked);
}

// Runs only for the user's picks: every change this page makes to the combo is made with its
// signals blocked.
void OptionsGeneral::on_comboLanguage_currentIndexChanged(int index)
{
    const QString code = ui->comboLanguage->itemData(index).toString();
    if (code.isEmpty())
        return;
    CSetting* setting = CSetting::GetInstance();
    // The comparison ignores case, so picking "en_US" while the setting holds "EN_us" changes
    // nothing.
    if (code.compare(setting->GetLang(), Qt::CaseInsensitive) == 0)
        return;

    if (LanguageManager::instance()->switchLanguage(code)) {
        // The new translation reaches every widget as a language-change event.
        setting->SetLang(LanguageManager::instance()->currentLanguage());
        setting->SaveSetting();
        return;
    }
    dialoghook::message(QMessageBox::Warning, this, tr("Language Switch Failed"),
                        tr("Unable to load the selected language."), QMessageBox::Ok);
    // The combo goes back to the stored language, which the failed switch left unchanged.
    selectStoredLanguage();
}

void OptionsGeneral::fillLanguageCombo()
{
    const QSignalBlocker blocker(ui->comboLanguage);
    ui->comboLanguage->clear();
    for (const Language& language : languageTable)
        ui->comboLanguage->addItem(QString::fromUtf8(language.name), QString::fromLatin1(language.code));
}

int OptionsGeneral::languageComboIndex(const QString& code) const
{
    // QLocale normalizes the code: "de" and "de-DE" both become "de_DE", which then matches a
    // row's data exactly. A code QLocale does not know gives a name that no row holds.
    const QString name = QLocale(code).name();
    const int row = ui->comboLanguage->findData(name, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // No exact match, so the English row is used.
    return row >= 0 ? row : ui->comboLanguage->findData(QString::fromLatin1(kEnglish), Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

void OptionsGeneral::selectStoredLanguage()
{
    const QSignalBlocker blocker(ui->comboLanguage);
    // Blocked, so selecting the row runs no language switch.
    ui->comboLanguage->setCurrentIndex(languageComboIndex(CSetting::GetInstance()->GetLang()));
}
