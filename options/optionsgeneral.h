#pragma once
// The General tab of the options: update checks, start at login, the menu-bar icon, do not
// disturb in full screen, and the interface language. Each switch stores and saves its setting at
// once and, where a running part keeps state derived from it, announces the change on the bus.
// Start at login is changed on the system first: a change it refuses is neither shown nor stored.
// Shown, that switch says what the system holds.

#include <QWidget>
#include <memory>

namespace Ui {
class OptionsGeneral;
}

class OptionsGeneral : public QWidget {
    Q_OBJECT
public:
    explicit OptionsGeneral(QWidget* parent = nullptr);
    ~OptionsGeneral() override;

    // Settings to controls with every control's signals blocked: loading stores nothing. Once
    // the page is shown, start at login shows what the system holds: a write that failed at
    // start-up leaves the setting asking for more.
    void loadSettings();
    // Controls to settings, then saves.
    void saveSettings();
    void updatePlatformTexts();

public slots:
    // Mirrors a change of the menu-bar icon made elsewhere, without storing it again.
    void syncTrayVisibilityToggle(bool checked);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    void on_checkAutoUpdate_toggled(bool checked);
    void on_checkStartWithWindows_toggled(bool checked);
    void on_checkShowTrayIcon_toggled(bool checked);
    void on_checkDoNotDisturbFullscreen_toggled(bool checked);
    void on_comboLanguage_currentIndexChanged(int index);

private:
    void showStartAtLoginState();
    void fillLanguageCombo();
    // The row of a language code in any form QLocale reads; the English row when none matches.
    int languageComboIndex(const QString& code) const;
    void selectStoredLanguage();

    std::unique_ptr<Ui::OptionsGeneral> ui;
    bool loading = false;
};
