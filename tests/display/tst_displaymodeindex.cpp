/*
 * Checks the two-way mapping between display modes and their positions. modeForIndex turns
 * positions 0 to 7 into Pause through Custom and gives nothing outside that range, and
 * indexForMode maps each mode back to the same position.
 */
#include "display/displaymodeindex.h"

#include <QTest>

class TestDisplayModeIndex : public QObject {
    Q_OBJECT
private slots:
    void mapping_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("mode");   // -1: none
        QTest::newRow("before the first") << -1 << -1;
        QTest::newRow("pause") << 0 << int(DM_Pause);
        QTest::newRow("health") << 1 << int(DM_Health);
        QTest::newRow("game") << 2 << int(DM_Game);
        QTest::newRow("movie") << 3 << int(DM_Movie);
        QTest::newRow("office") << 4 << int(DM_Office);
        QTest::newRow("editing") << 5 << int(DM_Editing);
        QTest::newRow("reading") << 6 << int(DM_Reading);
        QTest::newRow("custom") << 7 << int(DM_Custom);
        QTest::newRow("past the last") << 8 << -1;
    }
    void mapping()
    {
        QFETCH(int, index);
        QFETCH(int, mode);
        const auto found = DisplayModes::modeForIndex(index);
        // A row with mode -1 expects no mode, so has_value() must be false.
        QCOMPARE(found.has_value(), mode >= 0);
        if (!found)
            return;
        QCOMPARE(int(*found), mode);
        // Round trip: the mode found must map back to the index it came from.
        QCOMPARE(DisplayModes::indexForMode(mode), std::optional<DisplayModeIndex>(DisplayModeIndex(index)));
    }

    // Values that name no mode have no position.
    void modesWithoutButton()
    {
        // indexForMode must give an empty optional for each of these values.
        for (int mode : {1, 6, 10, -1})
            QVERIFY(!DisplayModes::indexForMode(mode));
    }
};

QTEST_MAIN(TestDisplayModeIndex)
#include "tst_displaymodeindex.moc"
