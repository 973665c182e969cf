/*
 * Checks how the installation identifier is made. hardware_info reads the raw platform UUID that
 * the testing hardware driver reports, and GetPlatformUUID gives the lower-case hex MD5 of those
 * bytes. CSetting::GetNewUUID returns that digest when the hardware UUID is usable and a random
 * GenerateUUID value otherwise, stores it under common/uuid and saves it once. init resets the
 * simulated world and deletes the settings file before each test.
 */
#include "core/csetting.h"
#include "core/hardwareinfo.h"
#include "settingsfixture.h"
#include "sysapi/testing/hardware_driver.h"
#include "sysapi/world.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QTest>

namespace hw = sysapi::testing::hardware;

namespace {

// Exactly 32 lower-case hex digits, the form of an MD5 digest written in hex.
bool isIdentifier(const QString& id)
{
    static const QRegularExpression form("^[0-9a-f]{32}$");
    return form.match(id).hasMatch();
}

QString md5(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

} // namespace

class TestInstallId : public QObject {
    Q_OBJECT
private slots:
    // QTest runs init before each test function, so no stored identifier or hardware setting
    // carries over.
    void init()
    {
        sysapi::World::instance().reset();
        removeSettingsFile();
    }

    void fromHardwareUuid()
    {
        const QByteArray uuid("5F1D2A7C-0B4E-4C39-9A61-3E82D7F0C1B5");
        hw::setPlatformUuid(uuid);
        QString raw("junk");
        // Starts non-empty to show that success overwrites it with the UUID text unchanged.
        QVERIFY(hardware_info::GetRawMachineId(raw));
        QCOMPARE(raw, QString::fromLatin1(uuid));
        QString id;
        QVERIFY(hardware_info::GetPlatformUUID(id));
        QCOMPARE(id, md5(uuid));

        // two installations on the same machine agree
        auto first = loadSettings();
        QString a;
        QVERIFY(first->GetNewUUID(a));
        // Without the file the second store has no saved id and derives it again; both match, so
        // the identifier follows from the hardware alone.
        removeSettingsFile();
        auto second = loadSettings();
        QString b;
        QVERIFY(second->GetNewUUID(b));
        QCOMPARE(a, md5(uuid));
        QCOMPARE(b, a);
    }

    void madeOnceAndSavedOnce()
    {
        auto store = loadSettings();
        QString first;
        QVERIFY(store->GetNewUUID(first));
        QVERIFY(isIdentifier(first));
        QCOMPARE(fileValue("common", "uuid"), first);

        // a second request neither changes nor saves
        QVERIFY(QFile::remove(settingsFile()));
        QString again("x");
        QVERIFY(store->GetNewUUID(again));
        QCOMPARE(again, first);
        // Waits for any pending save, so the missing file shows no save was made, not one still on
        // its way.
        QVERIFY(store->WaitForSaved());
        QVERIFY(!QFileInfo::exists(settingsFile()));

        store->SaveSetting();
        QString reloaded;
        // A fresh load returns the saved id, so it is read back from the file rather than made
        // anew.
        QVERIFY(loadSettings()->GetNewUUID(reloaded));
        QCOMPARE(reloaded, first);
    }

    // Each row makes the hardware UUID unusable; together with longestUuidThatFits, 127 bytes is
    // accepted and 128 refused.
    void randomWhenHardwareUuidUnusable_data()
    {
        QTest::addColumn<bool>("service");
        QTest::addColumn<QByteArray>("uuid");
        QTest::addColumn<bool>("hasProperty");
        QTest::newRow("no service") << false << QByteArray("5F1D2A7C-0B4E-4C39-9A61-3E82D7F0C1B5") << true;
        QTest::newRow("no property") << true << QByteArray() << false;
        QTest::newRow("empty text") << true << QByteArray() << true;
        QTest::newRow("not ascii") << true << QByteArray("5F1D2A7C-\xC3\xA9") << true;
        QTest::newRow("longer than the buffer") << true << QByteArray(128, 'A') << true;
    }

    void randomWhenHardwareUuidUnusable()
    {
        QFETCH(bool, service);
        QFETCH(QByteArray, uuid);
        QFETCH(bool, hasProperty);
        hw::setPlatformService(service);
        // nullopt makes the property absent, unlike the empty-text row, which has the property but
        // with no text.
        hw::setPlatformUuid(hasProperty ? std::optional<QByteArray>(uuid) : std::nullopt);

        QString raw("junk");
        QVERIFY(!hardware_info::GetRawMachineId(raw));
        // A failure clears raw but leaves GetPlatformUUID's output as it was.
        QVERIFY(raw.isEmpty());
        QString id("unchanged");
        QVERIFY(!hardware_info::GetPlatformUUID(id));
        QCOMPARE(id, QString("unchanged"));

        auto a = loadSettings();
        QString first;
        QVERIFY(a->GetNewUUID(first));
        QVERIFY(isIdentifier(first));
        removeSettingsFile();
        QString second;
        QVERIFY(loadSettings()->GetNewUUID(second));
        QVERIFY(isIdentifier(second));
        // The random fallback keeps the 32-digit form but differs between installations.
        QVERIFY(first != second);
    }

    void longestUuidThatFits()
    {
        const QByteArray uuid(127, 'b');
        hw::setPlatformUuid(uuid);
        QString raw;
        QVERIFY(hardware_info::GetRawMachineId(raw));
        QCOMPARE(raw.size(), 127);
    }

    void generatedIdentifiers()
    {
        const QString a = CSetting::GenerateUUID();
        const QString b = CSetting::GenerateUUID();
        QVERIFY(isIdentifier(a));
        QVERIFY(isIdentifier(b));
        QVERIFY(a != b);
    }
};

QTEST_GUILESS_MAIN(TestInstallId)
#include "tst_installid.moc"
