/*
 * Binds the Timer options page's controls to the settings store. The constructor builds the form,
 * floats the small buttons over the background cards and loads the stored values. Afterwards each
 * slot writes one value through storeSetting, which saves at once, and most then post
 * TimerConfigChanged on the event bus. Sound changes share one queued post per event-loop turn
 * through soundChangePending. The toggled slots of the gradient and custom-image cards store the
 * background choice, and an event filter keeps the overlays placed and keeps arrow keys from
 * choosing the custom card while it has no folder.
 */
#include "optionstimer.h"
#include "ui_optionstimer.h"

#include "breaks/gradientpresets.h"
#include "controls/innerfocusring.h"
#include "core/csetting.h"
#include "core/dialoghook.h"
#include "core/eventbus.h"
#include "core/eventnames.h"
#include "core/qhelper.h"
#include "core/soundcatalog.h"
#include "core/soundplayer.h"
#include "gradientpickerpopup.h"
#include "storesetting.h"

#include <QEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QPointer>
#include <QSignalBlocker>
#include <QTimer>

namespace {

// The item of a combo box listing the counts 1, 2, ...: -1 (none) for a stored count it does
// not list, whatever the number (the edges of int included).
int comboIndexOfCount(qint32 count, int items)
{
    // Widened to 64 bits so that subtracting 1 from the lowest int cannot overflow. With 5 items,
    // count 3 gives item 2, count 0 gives -1 and count 6 gives -1.
    const qint64 index = qint64(count) - 1;
    return index >= 0 && index < items ? int(index) : -1;
}

// Both small buttons float this far from the top and right edges of their card.
constexpr int kOverlayInset = 10;
// The background cards' corners, as the style sheets round them.
constexpr qreal kCardRadius = 16;

// The keyboard's focus shows as a dark ring on the card's border, chosen or not.
const char kGradientCardTemplate[] =
    "QPushButton#gradientCard {  border-radius: 16px;  border: 3px solid transparent;  background: "
    "qlineargradient(x1:0, y1:0, x2:%1, y2:%2, %3);}QPushButton#gradientCard:hover {  border: 3px solid "
    "rgba(255,255,255,0.4);}QPushButton#gradientCard[keyboardFocus=\"true\"], "
    "QPushButton#gradientCard:checked[keyboardFocus=\"true\"] {  border-color: #1F2937;}"
    "QPushButton#gradientCard:checked {  border-radius: 16px;  border: 3px solid #007AFF;  "
    "background: qlineargradient(x1:0, y1:0, x2:%1, y2:%2, %3);}";

// Presets run from 1 to gradientPresetCount; on_gradientCard_toggled turns any other stored value
// into preset 1.
bool isPreset(int preset)
{
    return preset >= 1 && preset <= gradientPresetCount;
}

// The catalogue's pair names, for the translation tools; the page shows them translated.
[[maybe_unused]] const char* const kSoundPairNames[] = {
    QT_TRANSLATE_NOOP("OptionsTimer", "Classic"),    QT_TRANSLATE_NOOP("OptionsTimer", "Bright chime"),
    QT_TRANSLATE_NOOP("OptionsTimer", "Soft bell"),  QT_TRANSLATE_NOOP("OptionsTimer", "Focus ping"),
    QT_TRANSLATE_NOOP("OptionsTimer", "Warm notice"),
};

// The event carries an empty QVariant, so only its name tells listeners that something changed.
void postTimerConfigChanged()
{
    EventBus::instance()->post(Events::TimerConfigChanged, QVariant());
}

// The folder comes back through an out parameter. An empty result means no custom folder, which
// hasConfiguredCustomImage relies on.
QString storedWallpaperFolder()
{
    QString folder;
    CSetting::GetInstance()->GetLockWallpaperPath(folder);
    return folder;
}

// The speaker icon of the preview buttons: the desktop theme's, else our own picture.
QIcon previewIcon()
{
    const QIcon fallback(QStringLiteral(":/res/images/speaker.png"));
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
    // From Qt 6.7 the theme icon is looked up by enum and on older Qt by its freedesktop name; in
    // both cases the fallback is returned when the theme has no such icon.
    return QIcon::fromTheme(QIcon::ThemeIcon::AudioVolumeMedium, fallback);
#else
    return QIcon::fromTheme(QStringLiteral("audio-volume-medium"), fallback);
#endif
}

} // namespace

OptionsTimer::OptionsTimer(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::OptionsTimer>())
{
    // The sheet before the form: its widgets are polished once.
    qhelper::ApplyStyle(this, QStringLiteral("option_timer.qss"));
    // setupUi auto-connects the on_<object>_<signal> slots, so every slot below is live from here
    // on, including while loadSettings runs.
    ui->setupUi(this);
    // changeEvent calls this again after retranslateUi, which rewrites the form's texts.
    updatePlatformTexts();
    // The unit stands in the row labels.
    ui->spinInactiveMinutes->setUnitText(QString());
    ui->spinInactiveRestartMinutes->setUnitText(QString());
    // The speaker icon from the icon theme, whose first look-up reads the theme from disk: the
    // page is hidden at start.
    qhelper::AtFirstShow(this, [this] {
        const QIcon icon = previewIcon();
        ui->btnPreviewBreakStartSound->setIcon(icon);
        ui->btnPreviewBreakEndSound->setIcon(icon);
    });
    // Filled with signals blocked, so adding the first item does not store a sound pair before
    // loadSettings selects the stored one.
    populateSoundPairCombo();

    // Each preview has its own player, which plays its sound once.
    breakStartPreview = new SoundPlayer(this);
    breakStartPreview->setObjectName(QStringLiteral("breakStartPreview"));
    breakStartPreview->setLoopCount(1);
    breakEndPreview = new SoundPlayer(this);
    breakEndPreview->setObjectName(QStringLiteral("breakEndPreview"));
    breakEndPreview->setLoopCount(1);

    // The overlays are set up before loadSettings, because its background section positions them
    // and sets their visibility.
    setupCardOverlays();
    loadSettings();
}

OptionsTimer::~OptionsTimer() = default;

void OptionsTimer::setupCardOverlays()
{
    // The picker button leaves its column and floats over the gradient card.
    ui->gradientPickerBtn->setParent(ui->gradientCard);
    // Clicks are accepted explicitly, because the button now sits on top of the card.
    ui->gradientPickerBtn->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    ui->gradientPickerBtn->setFixedSize(24, 24);
    connect(ui->gradientPickerBtn, &QPushButton::clicked, this, &OptionsTimer::showGradientPicker);
    // Placed again by the event filter on each Show or Resize of the card, since the card's final
    // size is known only after layout.
    updateGradientPickerButtonPosition();
    ui->gradientCard->installEventFilter(this);

    ui->changeWallpaperBtn->setParent(ui->card4_btn);
    ui->changeWallpaperBtn->setFixedSize(24, 24);
    updateCustomImageOverlayGeometry();
    ui->card4_btn->installEventFilter(this);
    // The dark card sits on the white page: its ring is teal outside and white inside.
    new InnerFocusRing(ui->card4_btn, kCardRadius);

    // Clicks on the plus sign reach the card under it.
    ui->plusLabel->setParent(ui->card4_btn);
    ui->plusLabel->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    updateCustomImageOverlayGeometry();
}

void OptionsTimer::loadSettings()
{
    CSetting* s = CSetting::GetInstance();

    ui->checkShowMiniWindow->setChecked(s->IsEnableFloatWnd());
    const bool progress = s->IsEnableFloatProgress();
    ui->miniProgressBar->setChecked(progress);
    // The two style buttons are set to opposite states. The miniWindow slot writes
    // EnableFloatProgress inverted, so both slots store the same value.
    ui->miniWindow->setChecked(!progress);
    ui->checkAutoTranslucent->setChecked(s->IsEnableFloatAlpha());
    // Alpha is stored in steps of ten, with item 0 meaning 10: 30 gives item 2, the inverse of 10
    // * index + 10 in the slot. A value outside the list leaves no item current, and the slot
    // ignores that.
    ui->comboTransparency->setCurrentIndex(s->GetFloatAlpha() / 10 - 1);

    const EnumRemindMode mode = s->GetRemindMode();
    ui->professionalNotification->setChecked(mode == REMIND_FULL);
    ui->simplifiedNotification->setChecked(mode == REMIND_SIMPLE);
    ui->noNotification->setChecked(mode == REMIND_NONE);
    // Matches applyNotificationSettings: the reminder preview is hidden only when reminders are
    // off.
    ui->previewButton->setVisible(mode != REMIND_NONE);
    const EnumRemindPosition position = s->GetRemindPosition();
    ui->notifyLeftBtn->setChecked(position == REMIND_POS_LEFT);
    ui->notifyCenterBtn->setChecked(position == REMIND_POS_CENTER);
    ui->notifyRightBtn->setChecked(position == REMIND_POS_RIGHT);

    loadLockScreenSettings();

    ui->checkAllowDelayTimer->setChecked(s->IsEnableDelayTimer());
    // A stored count n selects item n - 1, the inverse of index + 1 in the slot: 3 snoozes selects
    // item 2.
    ui->comboDelayTimes->setCurrentIndex(comboIndexOfCount(s->GetDelayTimes(), ui->comboDelayTimes->count()));
    ui->checkPauseOnInactive->setChecked(s->IsEnableAutoPauseTimer());
    // The value first, within the stepper's initial range; the narrower range leaves it as it is.
    ui->spinInactiveMinutes->setValue(int(s->GetPauseInterval()));
    ui->spinInactiveMinutes->setRange(1, 50);
    ui->checkRestartOnInactive->setChecked(s->IsEnableLeaveRestartTimer());
    ui->spinInactiveRestartMinutes->setValue(int(s->GetLongPauseInterval()));
    ui->spinInactiveRestartMinutes->setRange(1, 50);
    ui->checkRestartAfterUnlock->setChecked(s->IsEnableAutoRestartTimer());
    ui->checkShowTrayCountdownText->setChecked(s->IsShowTrayCountdownText());

    ui->checkPlayAlertSound->setChecked(s->IsPlayBreakEndSoundEnabled());
    ui->checkPlayMusic->setChecked(s->IsPlayBreakStartSoundEnabled());
    // The item is selected with signals blocked, so loading the pair neither stores it again nor
    // posts a change.
    selectSoundPairComboItem(s->GetBreakSoundPair());
    // The preview buttons follow the checkboxes here too, because setChecked emits toggled only
    // when the state actually changes.
    ui->btnPreviewBreakEndSound->setEnabled(s->IsPlayBreakEndSoundEnabled());
    ui->btnPreviewBreakStartSound->setEnabled(s->IsPlayBreakStartSoundEnabled());

    loadBackgroundSettings();
}

void OptionsTimer::loadLockScreenSettings()
{
    CSetting* s = CSetting::GetInstance();
    const bool strict = s->IsEnableForceRest();
    ui->flexible_btn->setChecked(!strict);
    ui->strict_btn->setChecked(strict);
    ui->check24HourFormat->setChecked(s->IsEnable24Format());
    ui->checkLockScreenTransparency->setChecked(s->IsEnableLockAlpha());
    // Lock alpha selects item alpha / 10: 30 gives item 3. The 5 that item 0 stores gives 0 by
    // integer division.
    ui->comboLockScreenTransparency->setCurrentIndex(s->GetLockAlpha() / 10);
    ui->labelFadeEffect->setChecked(s->IsEnableLockFade());
    // Fade speed n selects item n - 1, the inverse of EnumLockFadeSpeed(index + 1) in the slot.
    ui->comboFadeEffect->setCurrentIndex(comboIndexOfCount(qint32(s->GetLockFadeSpeed()), ui->comboFadeEffect->count()));
    ui->checkLockWindowsAtEnd->setChecked(s->IsEnableLockWorkStation());
    ui->checkLockWindowsAtShortBreakEnd->setChecked(s->IsEnableShortLockWorkStation());
}

void OptionsTimer::loadBackgroundSettings()
{
    CSetting* s = CSetting::GetInstance();
    // The card shows the stored preset's gradient even while the custom image is chosen.
    updateGradientCardStyle(s->GetLockBgStyle());
    const QString folder = storedWallpaperFolder();
    if (s->IsEnableCustomWallper() && !folder.isEmpty()) {
        // Checking a card fires its toggled slot. The custom card's slot finds a stored folder and
        // opens no dialog.
        ui->card4_btn->setChecked(true);
        ui->card4_btn->setToolTip(folder);
    } else {
        // A custom image without a folder (an edited file) falls back to the gradient here rather
        // than asking for a folder while the window is being built.
        ui->gradientCard->setChecked(true);
    }
    // Runs after the checks, so the change-wallpaper button's visibility reflects the card just
    // chosen.
    updateGradientPickerButtonPosition();
    updateCustomImageOverlayGeometry();
    updateCustomImageActionVisibility();
}

void OptionsTimer::updatePlatformTexts()
{
    ui->checkShowTrayCountdownText->setText(tr("Show countdown text in menu bar"));
}

void OptionsTimer::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    // The pair id is saved before repopulating, because clearing the combo loses the selection.
    // Reselecting by id restores it with signals blocked, so no setting is rewritten.
    const QString pairId = ui->comboSoundPair->currentData().toString();
    ui->retranslateUi(this);
    updatePlatformTexts();
    populateSoundPairCombo();
    selectSoundPairComboItem(pairId);
}

// ---- Sounds ---------------------------------------------------------------------------------------

void OptionsTimer::populateSoundPairCombo()
{
    // With signals blocked, clearing and refilling cannot reach
    // on_comboSoundPair_currentIndexChanged and store a passing item.
    const QSignalBlocker blocker(ui->comboSoundPair);
    ui->comboSoundPair->clear();
    // Names are translated in the OptionsTimer context, which the kSoundPairNames markers feed to
    // the translation tools. The id is kept as item data for lookups.
    for (const SoundCatalog::SoundPair& pair : SoundCatalog::pairs())
        ui->comboSoundPair->addItem(tr(pair.name.toUtf8().constData()), pair.id);
}

void OptionsTimer::selectSoundPairComboItem(const QString& pairId)
{
    const QSignalBlocker blocker(ui->comboSoundPair);
    // Matches the id exactly, case included. An unknown id falls back to the first item without
    // storing it.
    const int row = ui->comboSoundPair->findData(pairId, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    ui->comboSoundPair->setCurrentIndex(row >= 0 ? row : 0);
}

QString OptionsTimer::currentSoundPairId() const
{
    return ui->comboSoundPair->currentData().toString();
}

void OptionsTimer::playPreviewSound(SoundPlayer* effect, const QString& soundId)
{
    // A null player is ignored.
    if (!effect)
        return;
    effect->stop();
    effect->setSource(QUrl(SoundCatalog::resourcePath(soundId)));
    effect->play();
}

void OptionsTimer::postSoundSettingsChanged()
{
    if (soundChangePending)
        return;
    soundChangePending = true;
    QPointer<OptionsTimer> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        // The flag is cleared before posting, so a change made during the post queues a new one.
        self->soundChangePending = false;
        postTimerConfigChanged();
    });
}

void OptionsTimer::applySoundSettings()
{
    postSoundSettingsChanged();
}

void OptionsTimer::on_checkPlayMusic_toggled(bool checked)
{
    ui->btnPreviewBreakStartSound->setEnabled(checked);
    storeSetting(&CSetting::SetPlayBreakStartSoundEnabled, checked);
    postSoundSettingsChanged();
}

void OptionsTimer::on_checkPlayAlertSound_toggled(bool checked)
{
    ui->btnPreviewBreakEndSound->setEnabled(checked);
    storeSetting(&CSetting::SetPlayBreakEndSoundEnabled, checked);
    postSoundSettingsChanged();
}

void OptionsTimer::on_comboSoundPair_currentIndexChanged(int index)
{
    // Index -1 means no item is current, and nothing is stored then.
    if (index < 0)
        return;
    storeSetting(&CSetting::SetBreakSoundPair, ui->comboSoundPair->itemData(index).toString());
    postSoundSettingsChanged();
}

void OptionsTimer::on_btnPreviewBreakStartSound_clicked()
{
    // The pair is taken from the combo's current item, not from the store; the two agree after
    // every combo change.
    playPreviewSound(breakStartPreview, SoundCatalog::breakStartSoundId(currentSoundPairId()));
}

void OptionsTimer::on_btnPreviewBreakEndSound_clicked()
{
    playPreviewSound(breakEndPreview, SoundCatalog::breakEndSoundId(currentSoundPairId()));
}

// ---- Mini window and notification ----------------------------------------------------------------

void OptionsTimer::applyMiniWindowSettings()
{
    postTimerConfigChanged();
}

void OptionsTimer::applyNotificationSettings()
{
    // Reads the mode back from the store, so it has to run after the setter.
    ui->previewButton->setVisible(CSetting::GetInstance()->GetRemindMode() != REMIND_NONE);
    postTimerConfigChanged();
}

void OptionsTimer::on_checkShowMiniWindow_toggled(bool checked)
{
    storeSetting(&CSetting::EnableFloatWnd, checked);
    applyMiniWindowSettings();
}

void OptionsTimer::on_miniProgressBar_toggled(bool checked)
{
    storeSetting(&CSetting::EnableFloatProgress, checked);
    applyMiniWindowSettings();
}

void OptionsTimer::on_miniWindow_toggled(bool checked)
{
    // This button is the opposite of the progress bar, so it stores the inverted value. When one
    // button unchecks and the other checks, both slots run and write the same value.
    storeSetting(&CSetting::EnableFloatProgress, !checked);
    applyMiniWindowSettings();
}

void OptionsTimer::on_checkAutoTranslucent_toggled(bool checked)
{
    storeSetting(&CSetting::EnableFloatAlpha, checked);
    applyMiniWindowSettings();
}

void OptionsTimer::on_comboTransparency_currentIndexChanged(int index)
{
    // No item current (a stored value outside the list): keep the stored value, never 0 %.
    if (index < 0)
        return;
    // Item i stores 10 * i + 10: item 0 stores 10 and item 4 stores 50.
    storeSetting(&CSetting::SetFloatAlpha, 10 * index + 10);
    applyMiniWindowSettings();
}

// The segments act on the button that becomes checked and ignore the one unchecked.
template <typename Setter, typename Value>
void OptionsTimer::chooseNotification(bool checked, Setter setter, Value value)
{
    if (!checked)
        return;
    // Stored before applyNotificationSettings, which reads the mode back.
    storeSetting(setter, value);
    applyNotificationSettings();
}

void OptionsTimer::on_professionalNotification_toggled(bool checked)
{
    chooseNotification(checked, &CSetting::SetRemindMode, REMIND_FULL);
}

void OptionsTimer::on_simplifiedNotification_toggled(bool checked)
{
    chooseNotification(checked, &CSetting::SetRemindMode, REMIND_SIMPLE);
}

void OptionsTimer::on_noNotification_toggled(bool checked)
{
    chooseNotification(checked, &CSetting::SetRemindMode, REMIND_NONE);
}

void OptionsTimer::on_notifyLeftBtn_toggled(bool checked)
{
    chooseNotification(checked, &CSetting::SetRemindPosition, REMIND_POS_LEFT);
}

void OptionsTimer::on_notifyCenterBtn_toggled(bool checked)
{
    chooseNotification(checked, &CSetting::SetRemindPosition, REMIND_POS_CENTER);
}

void OptionsTimer::on_notifyRightBtn_toggled(bool checked)
{
    chooseNotification(checked, &CSetting::SetRemindPosition, REMIND_POS_RIGHT);
}

void OptionsTimer::on_previewButton_clicked()
{
    EventBus::instance()->post(Events::TimerReminderPreview, QVariant());
}

// ---- Timer behaviour --------------------------------------------------------------------------------

void OptionsTimer::applyTimerBehaviorSettings()
{
    postTimerConfigChanged();
}

void OptionsTimer::on_checkAllowDelayTimer_toggled(bool checked)
{
    storeSetting(&CSetting::EnableDelayTimer, checked);
    applyTimerBehaviorSettings();
}

void OptionsTimer::on_comboDelayTimes_currentIndexChanged(int index)
{
    // No item current: keep the stored count, never 0 snoozes.
    if (index < 0)
        return;
    // Item i stores i + 1 snoozes, so item 0 stores 1.
    storeSetting(&CSetting::SetDelayTimes, index + 1);
    applyTimerBehaviorSettings();
}

void OptionsTimer::on_checkPauseOnInactive_toggled(bool checked)
{
    storeSetting(&CSetting::EnableAutoPauseTimer, checked);
    applyTimerBehaviorSettings();
}

void OptionsTimer::on_spinInactiveMinutes_valueChanged(int value)
{
    storeSetting(&CSetting::SetPauseInterval, unsigned(value));
    applyTimerBehaviorSettings();
}

void OptionsTimer::on_checkRestartOnInactive_toggled(bool checked)
{
    storeSetting(&CSetting::EnableLeaveRestartTimer, checked);
    applyTimerBehaviorSettings();
}

void OptionsTimer::on_spinInactiveRestartMinutes_valueChanged(int value)
{
    storeSetting(&CSetting::SetLongPauseInterval, unsigned(value));
    applyTimerBehaviorSettings();
}

void OptionsTimer::on_checkRestartAfterUnlock_toggled(bool checked)
{
    storeSetting(&CSetting::EnableAutoRestartTimer, checked);
    applyTimerBehaviorSettings();
}

void OptionsTimer::on_checkShowTrayCountdownText_toggled(bool checked)
{
    CSetting* s = CSetting::GetInstance();
    s->EnableShowTrayCountdownText(checked);
    // Written directly rather than through storeSetting because enabling the countdown can also
    // turn on close-to-tray, and one SaveSetting covers both values.
    if (checked && !s->IsClose2Tray()) {
        // The countdown needs the menu-bar icon.
        s->EnableClose2Tray(true);
        s->SaveSetting();
        // Both tray events carry true, since close-to-tray was just switched on.
        EventBus::instance()->post(Events::AppTray, QVariant(true));
        EventBus::instance()->post(Events::SettingTrayVisibilityChanged, QVariant(true));
    } else {
        s->SaveSetting();
    }
    // Posted in every case, after the save, with the new checkbox state.
    EventBus::instance()->post(Events::SettingTrayCountdownTextChanged, QVariant(checked));
}

// ---- Break screen ---------------------------------------------------------------------------------

void OptionsTimer::applyLockScreenSettings()
{
    postTimerConfigChanged();
}

void OptionsTimer::applyWallpaperSettings()
{
    postTimerConfigChanged();
}

void OptionsTimer::updatePathWidget()
{
}

void OptionsTimer::on_flexible_btn_toggled(bool checked)
{
    // The two enforcement buttons store opposite values of EnableForceRest. When one checks and
    // the other unchecks, both slots write the same value and each posts.
    storeSetting(&CSetting::EnableForceRest, !checked);
    applyLockScreenSettings();
}

void OptionsTimer::on_strict_btn_toggled(bool checked)
{
    storeSetting(&CSetting::EnableForceRest, checked);
    applyLockScreenSettings();
}

void OptionsTimer::on_check24HourFormat_toggled(bool checked)
{
    storeSetting(&CSetting::Enable24Format, checked);
    applyLockScreenSettings();
}

void OptionsTimer::on_comboLockScreenTransparency_currentIndexChanged(int index)
{
    if (index < 0)
        return;
    // Item 0 stores 5 and every other item i stores 10 * i, so item 3 stores 30.
    // loadLockScreenSettings maps 5 back to item 0.
    storeSetting(&CSetting::SetLockAlpha, index == 0 ? 5 : 10 * index);
    applyLockScreenSettings();
}

void OptionsTimer::on_checkLockScreenTransparency_toggled(bool checked)
{
    // Read when the next break window opens; nothing to announce.
    storeSetting(&CSetting::EnableLockAlpha, checked);
}

void OptionsTimer::on_labelFadeEffect_toggled(bool checked)
{
    storeSetting(&CSetting::EnableLockFade, checked);
    applyLockScreenSettings();
}

void OptionsTimer::on_comboFadeEffect_currentIndexChanged(int index)
{
    // No item current: keep the stored speed, never 0.
    if (index < 0)
        return;
    // Item i stores speed i + 1, so item 0 stores speed 1.
    storeSetting(&CSetting::SetLockFadeSpeed, EnumLockFadeSpeed(index + 1));
    applyLockScreenSettings();
}

void OptionsTimer::on_checkLockWindowsAtEnd_toggled(bool checked)
{
    storeSetting(&CSetting::EnableLockWorkStation, checked);
    applyLockScreenSettings();
}

void OptionsTimer::on_checkLockWindowsAtShortBreakEnd_toggled(bool checked)
{
    storeSetting(&CSetting::EnableShortLockWorkStation, checked);
    applyLockScreenSettings();
}

QString OptionsTimer::gradientCardStyle(int preset)
{
    const GradientPreset& row = gradientPreset(preset);
    QStringList stops;
    // Each stop becomes "stop:<position> <color name>", and the stops are joined with commas into
    // the template's qlineargradient.
    for (int i = 0; i < row.stopCount; ++i)
        stops << QStringLiteral("stop:%1 %2").arg(QString::number(row.stops[i].position), row.stops[i].color.name());
    // x2 is always 1, and y2 is 0 for a horizontal preset and 1 otherwise, so the gradient runs
    // left to right or diagonally to the bottom right. The stops fill %3 in both the normal and
    // the checked rule.
    return QString::fromLatin1(kGradientCardTemplate)
        .arg(QStringLiteral("1"), row.horizontal ? QStringLiteral("0") : QStringLiteral("1"), stops.join(QStringLiteral(", ")));
}

void OptionsTimer::updateGradientCardStyle(int preset)
{
    ui->gradientCard->setStyleSheet(gradientCardStyle(preset));
}

void OptionsTimer::updateGradientPickerButtonPosition()
{
    QPushButton* button = ui->gradientPickerBtn;
    if (!button->parentWidget())
        return;
    // Pins the 24-pixel button to the top right: on a 200-pixel-wide card it sits at x 166, y 10.
    // raise keeps it above the card's other children.
    button->move(ui->gradientCard->width() - button->width() - kOverlayInset, kOverlayInset);
    button->raise();
}

void OptionsTimer::updateCustomImageOverlayGeometry()
{
    QPushButton* card = ui->card4_btn;
    if (!card->parentWidget())
        return;
    // The plus label is stretched over the whole card, and the change button is pinned to the top
    // right like the picker button.
    ui->plusLabel->setGeometry(0, 0, card->width(), card->height());
    ui->changeWallpaperBtn->move(card->width() - ui->changeWallpaperBtn->width() - kOverlayInset, kOverlayInset);
    ui->plusLabel->raise();
    ui->changeWallpaperBtn->raise();
}

void OptionsTimer::updateCustomImageActionVisibility()
{
    // The plus sign shows whenever no folder is stored, whichever card is chosen. The change
    // button shows only while the custom card is checked.
    ui->plusLabel->setVisible(!hasConfiguredCustomImage());
    ui->changeWallpaperBtn->setVisible(ui->card4_btn->isChecked());
}

bool OptionsTimer::hasConfiguredCustomImage() const
{
    return !storedWallpaperFolder().isEmpty();
}

bool OptionsTimer::eventFilter(QObject* watched, QEvent* event)
{
    // Placement is redone on Show and Resize of the two cards, which are the only objects this
    // page filters.
    const bool shownOrResized = event->type() == QEvent::Show || event->type() == QEvent::Resize;
    if (shownOrResized && watched == ui->card4_btn)
        updateCustomImageOverlayGeometry();
    else if (shownOrResized && watched == ui->gradientCard)
        updateGradientPickerButtonPosition();
    else if (event->type() == QEvent::KeyPress && watched == ui->gradientCard
             && arrowToCustomImageWithoutFolder(static_cast<QKeyEvent*>(event)->key())) {
        // Focus moves as keyboard navigation would move it. Consuming the key keeps the card's own
        // arrow handling from checking the custom card, which would open the folder dialog.
        ui->card4_btn->setFocus(Qt::TabFocusReason);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// An arrow key moves within the row of cards and chooses the card it reaches. The Custom Image
// card without a folder would ask for one at once: the arrow only moves to it, and Space chooses
// it.
bool OptionsTimer::arrowToCustomImageWithoutFolder(int key) const
{
    if (hasConfiguredCustomImage())
        return false;
    // The card order is read from their positions in page coordinates. With the gradient card at x
    // 0 and the custom card at x 220, the key toward the custom card is Qt::Key_Right.
    const bool customOnTheRight = ui->card4_btn->mapTo(this, QPoint()).x() > ui->gradientCard->mapTo(this, QPoint()).x();
    return key == (customOnTheRight ? Qt::Key_Right : Qt::Key_Left);
}

void OptionsTimer::on_gradientCard_toggled(bool checked)
{
    if (checked) {
        CSetting* s = CSetting::GetInstance();
        const int stored = s->GetLockBgStyle();
        // A stored value that is not a preset, such as 0, is replaced with preset 1, so checking
        // this card always stores a valid gradient.
        const int preset = isPreset(stored) ? stored : 1;
        s->SetLockBgStyle(preset);
        s->EnableCustomWallpaper(false);
        s->SaveSetting();
        updateGradientCardStyle(preset);
        applyLockScreenSettings();
    }
    // Runs on both check and uncheck.
    updateGradientPickerButtonPosition();
    updateCustomImageActionVisibility();
}

void OptionsTimer::on_card4_btn_toggled(bool checked)
{
    if (!checked) {
        updateCustomImageActionVisibility();
        return;
    }
    // With no folder stored the dialog opens. If it is cancelled, selectWallpaperFolder restores
    // the previous card and this slot returns having stored nothing.
    if (!hasConfiguredCustomImage() && !selectWallpaperFolder())
        return;
    CSetting* s = CSetting::GetInstance();
    s->EnableCustomWallpaper(true);
    s->SaveSetting();   // with a folder just chosen
    // The tooltip shows the folder now in use.
    ui->card4_btn->setToolTip(storedWallpaperFolder());
    applyLockScreenSettings();
    updateCustomImageActionVisibility();
}

QString OptionsTimer::askWallpaperFolder()
{
    return dialoghook::getExistingDirectory(this, tr("Select Wallpaper Folder"), QString(),
                                            QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
}

bool OptionsTimer::selectWallpaperFolder()
{
    const QString folder = askWallpaperFolder();
    // Only the path is stored here; the caller then enables the custom wallpaper and saves.
    if (!folder.isEmpty()) {
        CSetting::GetInstance()->SetLockWallpaperPath(folder);
        return true;
    }
    {
        // Back to the card that was selected; the gradient card's own slot stores the choice.
        const QSignalBlocker blocker(ui->card4_btn);
        // Only the custom card's signals are blocked, so its unchecking cannot re-enter
        // on_card4_btn_toggled, while the gradient card's toggled signal still runs.
        if (CSetting::GetInstance()->GetLockBgStyle() != 0)
            ui->gradientCard->setChecked(true);
        else
            ui->card4_btn->setChecked(true);
    }
    updateCustomImageActionVisibility();
    return false;
}

void OptionsTimer::on_changeWallpaperBtn_clicked()
{
    const QString folder = askWallpaperFolder();
    // A cancelled dialog keeps the current folder.
    if (folder.isEmpty())
        return;
    storeSetting(&CSetting::SetLockWallpaperPath, folder);
    ui->card4_btn->setToolTip(folder);
    postTimerConfigChanged();
}

void OptionsTimer::showGradientPicker()
{
    // The popup is built on first use and reused, so the connection is made only once.
    if (!gradientPicker) {
        gradientPicker = new GradientPickerPopup(this);
        connect(gradientPicker, &GradientPickerPopup::gradientSelected, this, &OptionsTimer::onGradientSelected);
    }
    const int stored = CSetting::GetInstance()->GetLockBgStyle();
    // Values below 2 open the picker at 1: 0 and 1 both highlight index 1, and 7 highlights 7.
    gradientPicker->setCurrentIndex(stored < 2 ? 1 : stored);
    // The popup's top-left corner is placed at the card's top-right corner, in global coordinates.
    gradientPicker->move(ui->gradientCard->mapToGlobal(QPoint(ui->gradientCard->width(), 0)));
    gradientPicker->show();
}

void OptionsTimer::onGradientSelected(int index)
{
    CSetting* s = CSetting::GetInstance();
    // The index is stored as given, and the custom-wallpaper flag is left unchanged.
    s->SetLockBgStyle(index);
    s->SaveSetting();
    updateGradientCardStyle(index);
    applyLockScreenSettings();
}
