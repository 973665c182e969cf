/*
 * Tests the LanguageManager singleton: applying language codes in several forms, normalizing them,
 * choosing a language at start-up, and switching at run time. Every test function shares the one
 * manager, so init() resets it to English and clears the system's preferred languages before each
 * one. probe() translates the source text "English" and shows which translator is installed,
 * because each shipped translation maps that text to its own native name. LanguageChangeCounter
 * watches the application's events to check whether a switch installed or removed a translator.
 */
#include "core/languagemanager.h"

#include "core/csetting.h"
#include "sysapi/testing/hardware_driver.h"

#include <QApplication>
#include <QTest>

namespace {

// Counts the language-change events the application receives (one per installed or removed
// translator).
class LanguageChangeCounter : public QObject {
public:
    // Rises only for LanguageChange events aimed at the application object itself.
    int count = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == qApp && event->type() == QEvent::LanguageChange)
            ++count;
        // Returning false passes every event on to its target, so the filter only observes.
        return false;
    }
};

// With no translator installed the call returns the untranslated "English"; with one installed it
// returns that language's native name.
QString probe()
{
    return QCoreApplication::translate("LanguageManager", "English");
}

} // namespace

class TestLanguageManager : public QObject {
    Q_OBJECT
private:
    // One shared instance, so a language applied in one test would still be active in the next
    // unless init() resets it.
    LanguageManager* lm = LanguageManager::instance();

private slots:
    void init()
    {
        // Runs before every test function, so each starts from English with an empty system
        // language list.
        QVERIFY(lm->applyLanguage("en_US"));
        sysapi::testing::hardware::setPreferredLanguages({});
    }

    // Every shipped translation loads and carries its own native name.
    void eachTranslationLoads_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("nativeName");
        QTest::newRow("zh_CN") << "zh_CN" << QString::fromUtf8("简体中文");
        QTest::newRow("es_ES") << "es_ES" << QString::fromUtf8("español");
        QTest::newRow("de_DE") << "de_DE" << QString::fromUtf8("Deutsch");
        QTest::newRow("it_IT") << "it_IT" << QString::fromUtf8("Italiano");
        QTest::newRow("ja_JP") << "ja_JP" << QString::fromUtf8("にほんご");
        QTest::newRow("tr_TR") << "tr_TR" << QString::fromUtf8("Türkçe");
        QTest::newRow("fr_FR") << "fr_FR" << QString::fromUtf8("Français");
        QTest::newRow("nl_NL") << "nl_NL" << QString::fromUtf8("Nederlands");
    }

    void eachTranslationLoads()
    {
        QFETCH(QString, code);
        QFETCH(QString, nativeName);
        QVERIFY(lm->applyLanguage(code));
        QCOMPARE(lm->currentLanguage(), code);
        QCOMPARE(probe(), nativeName);
        QCOMPARE(LanguageManager::currentLanguageName(), nativeName);
        QVERIFY(lm->switchLanguage("en_US"));
        QCOMPARE(probe(), QString("English"));
    }

    void codeForms_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<QString>("current");
        QTest::newRow("underscore") << "de_DE" << true << "de_DE";
        QTest::newRow("dash") << "de-DE" << true << "de_DE";
        // A bare language reaches the shipped file for that language, here de_DE.
        QTest::newRow("language only") << "de" << true << "de_DE";
        QTest::newRow("script form") << "zh-Hans-CN" << true << "zh_CN";
        QTest::newRow("lower-case source") << "en_us" << true << "en_US";
        // A region with no file of its own is not widened to the language: "de-AT" fails even
        // though "de" reaches de_DE, and English from init() stays current.
        QTest::newRow("region without file") << "de-AT" << false << "en_US";
        QTest::newRow("language without file") << "pt_BR" << false << "en_US";
        QTest::newRow("unreadable") << "xx" << false << "en_US";
        QTest::newRow("empty") << "" << false << "en_US";
    }

    void codeForms()
    {
        QFETCH(QString, code);
        QFETCH(bool, applied);
        QFETCH(QString, current);
        QCOMPARE(lm->applyLanguage(code), applied);
        QCOMPARE(lm->currentLanguage(), current);
    }

    void normalizeAndSource()
    {
        // An empty code normalizes to a null string, not to a default language.
        QCOMPARE(lm->normalizeLanguage(""), QString());
        QCOMPARE(lm->normalizeLanguage("fr-CA"), QString("fr_CA"));
        QCOMPARE(lm->normalizeLanguage("en_us"), QString("en_US"));
        // Only the full en_US counts as the source language, in any letter case; "en" and "en_GB"
        // do not.
        QVERIFY(lm->shouldUseSourceLanguage("en_US"));
        QVERIFY(lm->shouldUseSourceLanguage("EN_us"));
        QVERIFY(!lm->shouldUseSourceLanguage("en_GB"));
        QVERIFY(!lm->shouldUseSourceLanguage("en"));
    }

    // Start-up: the stored language, else the system's languages in order, else English.
    void initializeFallback_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("system");
        QTest::addColumn<QString>("expected");
        // A stored "en_us" is a real choice, so it wins over the French system setting.
        QTest::newRow("default on a French system") << "en_us" << QStringList{"fr-FR"} << "en_US";
        QTest::newRow("stored dash form") << "de-DE" << QStringList{"fr-FR"} << "de_DE";
        QTest::newRow("stored wins over system") << "nl_NL" << QStringList{"ja-JP"} << "nl_NL";
        // Walk in order: de-AT and fr-CA have no file, ja-JP does, so ja_JP is chosen and tr-TR is
        // never tried.
        QTest::newRow("first shipped system language") << "pt_BR" << QStringList{"de-AT", "fr-CA", "ja-JP", "tr-TR"} << "ja_JP";
        QTest::newRow("script form on the system") << "pt_PT" << QStringList{"zh-Hans-CN", "de-DE"} << "zh_CN";
        QTest::newRow("nothing shipped") << "pt_BR" << QStringList{"de-AT"} << "en_US";
        // An empty stored value falls through to the system list.
        QTest::newRow("empty stored value") << "" << QStringList{"es-ES"} << "es_ES";
        QTest::newRow("no system languages") << "garbage" << QStringList{} << "en_US";
    }

    void initializeFallback()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, system);
        QFETCH(QString, expected);
        // Start from another language so that English at the end is a real switch.
        QVERIFY(lm->applyLanguage("it_IT"));
        CSetting::GetInstance()->SetLang(stored);
        sysapi::testing::hardware::setPreferredLanguages(system);

        lm->initialize();
        QCOMPARE(lm->currentLanguage(), expected);
        QCOMPARE(CSetting::GetInstance()->GetLang(), stored);   // never rewritten
        // The probe reads "English" exactly when the result is English, which shows the Italian
        // translator from the first step was removed.
        QCOMPARE(probe() == "English", expected == "en_US");
    }

    // The same language again changes nothing; English removes the translator; a failed
    // switch keeps what was there.
    void switchingSequence()
    {
        LanguageChangeCounter counter;
        qApp->installEventFilter(&counter);

        QVERIFY(lm->switchLanguage("de_DE"));
        // Delivers any pending events before the count is read.
        QCoreApplication::processEvents();
        const int afterGerman = counter.count;
        // Installing the German translator raised at least one language change.
        QVERIFY(afterGerman >= 1);

        // "de-de" normalizes to the current de_DE, so the call succeeds without raising another
        // event.
        QVERIFY(lm->switchLanguage("de-de"));
        QCoreApplication::processEvents();
        QCOMPARE(counter.count, afterGerman);   // nothing reloaded or reinstalled

        // The failed switch returns false and leaves German installed.
        QVERIFY(!lm->switchLanguage("pt_BR"));
        QCOMPARE(lm->currentLanguage(), QString("de_DE"));
        QCOMPARE(probe(), QString("Deutsch"));

        QVERIFY(lm->switchLanguage("fr_FR"));
        QCOMPARE(probe(), QString::fromUtf8("Français"));   // the German translator is gone

        QVERIFY(lm->switchLanguage("en_US"));
        QCoreApplication::processEvents();
        QCOMPARE(lm->currentLanguage(), QString("en_US"));
        QCOMPARE(probe(), QString("English"));
        // Going back to English removed the translator, which raised at least one more language
        // change.
        QVERIFY(counter.count > afterGerman);
        qApp->removeEventFilter(&counter);
    }
};

QTEST_MAIN(TestLanguageManager)
#include "tst_languagemanager.moc"
