// The machine's own language list reaches the language fallback: where the stored language
// cannot be used, a German desktop starts in German. The list comes from the environment this
// test sets before the application exists.

#include "core/csetting.h"
#include "core/languagemanager.h"
#include "sysapi/hardware.h"
#include "sysapi/testing/hardware_driver.h"
#include "sysapi/world.h"

#include <QApplication>
#include <QLocale>
#include <QTest>

class TestSystemLanguages : public QObject {
    Q_OBJECT
private slots:
    void init() { sysapi::World::instance().reset(); }

    void theMachinesLanguagesComeFirst()
    {
        const QStringList languages = sysapi::hardware::preferredLanguages();
        QCOMPARE(languages, QLocale::system().uiLanguages());
        QCOMPARE(languages.value(0), QStringLiteral("de-DE"));
        QVERIFY(languages.contains(QStringLiteral("fr-FR")));
    }

    void anUnusableStoredLanguageFallsBackToTheMachines_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("empty") << QString();
        QTest::newRow("unknown") << QStringLiteral("xx");
    }
    void anUnusableStoredLanguageFallsBackToTheMachines()
    {
        QFETCH(QString, stored);
        QVERIFY(LanguageManager::instance()->applyLanguage("it_IT"));
        CSetting::GetInstance()->SetLang(stored);
        LanguageManager::instance()->initialize();
        QCOMPARE(LanguageManager::instance()->currentLanguage(), QStringLiteral("de_DE"));
        QCOMPARE(QCoreApplication::translate("LanguageManager", "English"), QString::fromUtf8("Deutsch"));
    }

    // Tests still choose the list; a world reset gives the machine's back.
    void aTestsListWinsUntilAReset()
    {
        sysapi::testing::hardware::setPreferredLanguages({"nl-NL"});
        QCOMPARE(sysapi::hardware::preferredLanguages(), QStringList{"nl-NL"});
        sysapi::testing::hardware::setPreferredLanguages({});
        QCOMPARE(sysapi::hardware::preferredLanguages(), QStringList());
        sysapi::World::instance().reset();
        QCOMPARE(sysapi::hardware::preferredLanguages().value(0), QStringLiteral("de-DE"));
    }
};

int main(int argc, char** argv)
{
    // As a German desktop with French as the second choice would set it.
    qputenv("LANGUAGE", "de_DE:fr_FR");
    qunsetenv("LC_ALL");
    qunsetenv("LC_MESSAGES");
    QApplication app(argc, argv);
    TestSystemLanguages test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_systemlanguages.moc"
