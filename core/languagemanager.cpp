/*
 * Chooses and installs the interface translation. initialize tries the stored language, then each
 * of the system's preferred languages, then the source language, and stops at the first that
 * applies. applyLanguage normalises the code through QLocale, treats en_US as the built-in texts
 * that need no file, and loads any other language from the resources. It swaps out the installed
 * translator only once the new one has loaded. m_translator, m_installed and m_currentLanguage
 * always describe the language applied last.
 */
#include "languagemanager.h"

#include "core/csetting.h"
#include "sysapi/hardware.h"

#include <QApplication>
#include <QLocale>
#include <QTranslator>

namespace {

const char kSourceLanguage[] = "en_US";
const char kFilePattern[] = ":/i18n/sfl_%1.qm";

} // namespace

LanguageManager* LanguageManager::instance()
{
    static LanguageManager manager;
    return &manager;
}

LanguageManager::LanguageManager() = default;

// The application is gone by the time the static dies, so the translator is only deleted.
LanguageManager::~LanguageManager() = default;

void LanguageManager::initialize()
{
    if (applyLanguage(CSetting::GetInstance()->GetLang()))
        return;
    // The system's preferred UI languages, most preferred first ("fr-CA", "zh-Hans-CN").
    for (const QString& language : sysapi::hardware::preferredLanguages()) {
        if (applyLanguage(language))
            return;
    }
    // The result is ignored: en_US needs no file, so this succeeds whenever there is a widget
    // application.
    applyLanguage(QString::fromLatin1(kSourceLanguage));
}

bool LanguageManager::applyLanguage(const QString& code)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    if (code.isEmpty())
        return false;
    const QString name = normalizeLanguage(code);
    if (name.isEmpty())
        return false;
    // Asking for the language already applied succeeds without reloading its file.
    if (name.compare(m_currentLanguage, Qt::CaseInsensitive) == 0)
        return true;

    // Stays null for the source language, so no translator is installed afterwards and tr returns
    // the source texts.
    std::unique_ptr<QTranslator> loaded;
    if (!shouldUseSourceLanguage(name)) {
        loaded = std::make_unique<QTranslator>();
        // For example "de-DE" becomes "de_DE" and loads ":/i18n/sfl_de_DE.qm". A failed load
        // returns here, before the current translator is touched.
        if (!loaded->load(QString::fromLatin1(kFilePattern).arg(name)))
            return false;
    }

    if (m_installed && m_translator) {
        // Removed before the move below frees the old translator, so the application never holds a
        // deleted one.
        QCoreApplication::removeTranslator(m_translator.get());
        m_installed = false;
    }
    m_translator = std::move(loaded);
    if (m_translator)
        m_installed = QCoreApplication::installTranslator(m_translator.get());
    m_currentLanguage = name;
    return true;
}

bool LanguageManager::switchLanguage(const QString& code)
{
    return applyLanguage(code);
}

QString LanguageManager::currentLanguage() const
{
    return m_currentLanguage;
}

QString LanguageManager::normalizeLanguage(const QString& code) const
{
    if (code.isEmpty())
        return QString();
    return QLocale(code).name();
}

bool LanguageManager::shouldUseSourceLanguage(const QString& name) const
{
    return name.compare(QLatin1String(kSourceLanguage), Qt::CaseInsensitive) == 0;
}

QString LanguageManager::currentLanguageName()
{
    //: The name of this language, written in this language (for example "Deutsch").
    return tr("English");
}
