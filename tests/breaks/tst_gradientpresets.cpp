// The break-screen gradient table and the gradient built from a row.

#include "breaks/gradientpresets.h"

#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTest>

namespace {

// Checks each RGB channel against a tolerance and ignores alpha, because painted gradient pixels
// land a little off the exact stop colours.
bool near(const QColor& a, const QColor& b, int tolerance = 2)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

// Paints the preset over black. A size below 1 is raised to 1 so the image exists, but the
// gradient still gets the original width and height.
QImage paint(int style, int width, int height)
{
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.fillRect(image.rect(), makePresetGradient(style, width, height));
    return image;
}

} // namespace

class TestGradientPresets : public QObject {
    Q_OBJECT
private slots:
    // Every row must be diagonal, with three opaque stops at 0, 0.5 and 1. The fourth stop slot
    // stays at its default of position 0 with an invalid colour.
    void everyRowIsADiagonalOfThreeStops()
    {
        QCOMPARE(int(gradientPresetTable.size()), 20);
        for (const GradientPreset& row : gradientPresetTable) {
            QVERIFY(!row.horizontal);
            QCOMPARE(row.stopCount, 3);
            QCOMPARE(row.stops[0].position, 0.0);
            QCOMPARE(row.stops[1].position, 0.5);
            QCOMPARE(row.stops[2].position, 1.0);
            for (int i = 0; i < 3; ++i) {
                QVERIFY(row.stops[i].color.isValid());
                QCOMPARE(row.stops[i].color.alpha(), 255);
            }
            QCOMPARE(row.stops[3].position, 0.0);
            QVERIFY(!row.stops[3].color.isValid());
        }
    }

    void rowsInOrder()
    {
        // Expected names in table order; row i corresponds to style i + 1.
        const char* names[] = {"Unicorn", "Fruit Punch", "Sunset Vibes", "Ocean Breeze", "Solar Flare",
                               "Neon Nights", "Acid", "Lava", "Peacock", "Sunset", "Nebula", "Berry Splash",
                               "Retro Wave", "Tropical", "Moonlight", "Tangerine", "Polar", "Flame", "Magic",
                               "Galaxy"};
        for (int i = 0; i < 20; ++i)
            QCOMPARE(QLatin1String(gradientPresetTable[i].name), QLatin1String(names[i]));
        // Spot checks of middle, first and last stop colours in three rows.
        QCOMPARE(gradientPresetTable[0].stops[1].color, QColor(QStringLiteral("#7928CA")));
        QCOMPARE(gradientPresetTable[14].stops[0].color, QColor(QStringLiteral("#141E30")));
        QCOMPARE(gradientPresetTable[19].stops[2].color, QColor(QStringLiteral("#FF0080")));
    }

    void sharedColoursAreTheOnlyRepeats()
    {
        // Each colour appears in one row only, except these five pairs.
        QMap<QRgb, QList<int>> rowsOf;
        // rowsOf maps each colour's RGB value to the 1-based numbers of the rows that use it.
        for (int r = 0; r < 20; ++r)
            for (int i = 0; i < 3; ++i)
                rowsOf[gradientPresetTable[r].stops[i].color.rgb()].append(r + 1);
        QMap<QString, QList<int>> shared;
        for (auto it = rowsOf.cbegin(); it != rowsOf.cend(); ++it)
            if (it.value().size() > 1)
                shared.insert(QColor(it.key()).name().toUpper(), it.value());
        const QMap<QString, QList<int>> expected{
            {QStringLiteral("#00FFFF"), {1, 11}}, {QStringLiteral("#0061FF"), {7, 12}},
            {QStringLiteral("#00C9FF"), {9, 14}}, {QStringLiteral("#E94057"), {8, 19}},
            {QStringLiteral("#FF0080"), {1, 20}},
        };
        QCOMPARE(shared, expected);
    }

    void rowSelection_data()
    {
        // Styles 1 to 20 pick rows 1 to 20 (index style - 1); 0, negative values, 21 and the
        // lowest int all fall back to the first row.
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("name");
        QTest::newRow("0") << 0 << "Unicorn";
        QTest::newRow("-1") << -1 << "Unicorn";
        QTest::newRow("21") << 21 << "Unicorn";
        QTest::newRow("min int") << std::numeric_limits<int>::min() << "Unicorn";
        QTest::newRow("1") << 1 << "Unicorn";
        QTest::newRow("2") << 2 << "Fruit Punch";
        QTest::newRow("20") << 20 << "Galaxy";
    }
    void rowSelection()
    {
        QFETCH(int, style);
        QFETCH(QString, name);
        const GradientPreset& row = gradientPreset(style);
        QCOMPARE(QString::fromLatin1(row.name), name);

        // For 800 by 600 the gradient carries the selected row's three stops unchanged.
        const QLinearGradient g = makePresetGradient(style, 800, 600);
        QCOMPARE(g.stops().size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(g.stops().at(i).first, row.stops[i].position);
            QCOMPARE(g.stops().at(i).second, row.stops[i].color);
        }
    }

    void lineRunsCornerToCorner()
    {
        // The line runs from the top-left corner (0, 0) to (width, height), pad spread repeats the
        // end colours beyond it, and coordinates are in pixels.
        const QLinearGradient g = makePresetGradient(5, 1920, 1080);
        QCOMPARE(g.start(), QPointF(0, 0));
        QCOMPARE(g.finalStop(), QPointF(1920, 1080));
        QCOMPARE(g.spread(), QGradient::PadSpread);
        QCOMPARE(g.coordinateMode(), QGradient::LogicalMode);
    }

    void screenCentreIsTheMiddleStop_data()
    {
        QTest::addColumn<int>("style");
        // s takes the values 1 and 20, so the first and last rows are used; Moonlight, style 15,
        // is added as a third row.
        for (int s = 1; s <= 20; s += 19)
            QTest::newRow(gradientPreset(s).name) << s;
        QTest::newRow("Moonlight") << 15;
    }
    void screenCentreIsTheMiddleStop()
    {
        QFETCH(int, style);
        const QImage image = paint(style, 1920, 1080);
        const GradientPreset& row = gradientPreset(style);
        // (960, 540) is half-way along the diagonal from (0, 0) to (1920, 1080), so it takes the
        // middle stop at 0.5.
        QVERIFY(near(image.pixelColor(960, 540), row.stops[1].color));
        // The corners sit a fraction of a pixel inside the line's ends.
        QVERIFY(near(image.pixelColor(0, 0), row.stops[0].color, 4));
        QVERIFY(near(image.pixelColor(1919, 1079), row.stops[2].color, 4));
    }

    void zeroSizeStillPaints_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("zero width") << 0 << 100;
        QTest::newRow("zero height") << 100 << 0;
        QTest::newRow("both zero") << 0 << 0;
    }
    void zeroSizeStillPaints()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        // The final stop keeps the zero size, for example (0, 100), so the gradient is still built
        // with all three stops.
        const QLinearGradient g = makePresetGradient(3, width, height);
        QCOMPARE(g.type(), QGradient::LinearGradient);
        QCOMPARE(g.stops().size(), 3);
        QCOMPARE(g.finalStop(), QPointF(width, height));
        // Painting with the degenerate line fills with a colour of the preset.
        const QImage image = paint(3, width, height);
        const QColor c = image.pixelColor(0, 0);
        const GradientPreset& row = gradientPreset(3);
        // Any of the three stop colours is accepted, since the test does not fix which one a
        // degenerate line paints.
        QVERIFY(near(c, row.stops[0].color) || near(c, row.stops[1].color) || near(c, row.stops[2].color));
    }
};

QTEST_MAIN(TestGradientPresets)
#include "tst_gradientpresets.moc"
