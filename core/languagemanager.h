#pragma once
// Installs the translation of the user interface: the stored language, else the first of the
// system's preferred languages that we ship, else the English source texts.

#include <QObject>
#include <QString>
#include <memory>

class QTranslator;

class LanguageManager : public QObject {
    Q_OBJECT
public:
    static LanguageManager* instance();
    ~LanguageManager() override;

    // Applies the start-up language; leaves the stored setting as it was.
    void initialize();

    // Loads and installs `code` in any form QLocale reads ("de_DE", "de-DE", "en_us"). False, with
    // nothing changed, when there is no widget application, the code is empty or its file fails.
    bool applyLanguage(const QString& code);
    bool switchLanguage(const QString& code);

    // The applied language as a QLocale name ("en_US" for the source texts); empty before the first success.
    QString currentLanguage() const;
    QString normalizeLanguage(const QString& code) const;
    bool shouldUseSourceLanguage(const QString& name) const;

    // The native name of the applied language, taken from its translation (English for the source).
    static QString currentLanguageName();

private:
    LanguageManager();

    std::unique_ptr<QTranslator> m_translator;
    QString m_currentLanguage;
    bool m_installed = false;
};
