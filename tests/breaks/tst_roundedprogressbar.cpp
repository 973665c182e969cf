// The pill progress bar: chunk extent, minimum dot, empty range, colours from a sheet, no text.

#include "breaks/roundedprogressbar.h"
#include "paintcounter.h"

#include <QImage>
#include <QTest>

namespace {

// Paints the bar black on black with a white chunk, so a pixel's red channel is its chunk coverage.
QImage renderBar(RoundedProgressBar& bar)
{
    bar.setBackgroundColor(Qt::black);
    bar.setChunkColor(Qt::white);
    QImage image(bar.size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    // Rendering without DrawWindowBackground lets only the bar's own painting land on the black
    // fill.
    bar.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Width of the chunk in pixels: per column the largest coverage over the rows, summed.
double measuredChunkWidth(const QImage& image)
{
    double sum = 0;
    for (int x = 0; x < image.width(); ++x) {
        int best = 0;
        for (int y = 0; y < image.height(); ++y)
            best = std::max(best, qRed(image.pixel(x, y)));
        // Antialiased end columns add fractions, so a half-covered column adds about 0.5.
        sum += best / 255.0;
    }
    return sum;
}

using CountingBar = PaintCounter<RoundedProgressBar>;

} // namespace

class TestRoundedProgressBar : public QObject {
    Q_OBJECT
private slots:
    // A new bar reports the default colours, no text and the 0 to 100 range.
    void defaults()
    {
        RoundedProgressBar bar;
        QCOMPARE(bar.backgroundColor(), QColor(QStringLiteral("#F3F4F6")));
        QCOMPARE(bar.chunkColor(), QColor(QStringLiteral("#169EB2")));
        QVERIFY(!bar.isTextVisible());
        QCOMPARE(bar.minimum(), 0);
        QCOMPARE(bar.maximum(), 100);
    }

    void chunkWidth_data()
    {
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("value");
        QTest::addColumn<double>("expected");
        // The chunk is max(h - 1, f * (w - 1)) wide on a 300 x 4 bar.
        QTest::newRow("1% is the 3 px dot") << 100 << 1 << 3.0;
        // 1/1000 of 299 is 0.3 px, which is below the 3 px minimum, so the dot width holds.
        QTest::newRow("0.1% is still the dot") << 1000 << 1 << 3.0;
        // For 50%: 0.5 × (300 - 1) = 149.5.
        QTest::newRow("50%") << 100 << 50 << 149.5;
        QTest::newRow("100%") << 100 << 100 << 299.0;
    }
    void chunkWidth()
    {
        QFETCH(int, maximum);
        QFETCH(int, value);
        QFETCH(double, expected);
        RoundedProgressBar bar;
        bar.resize(300, 4);
        bar.setRange(0, maximum);
        bar.setValue(value);
        const QImage image = renderBar(bar);
        const double extent = measuredChunkWidth(image);
        // The 0.75 px tolerance allows for antialiasing at both ends of the chunk.
        QVERIFY2(qAbs(extent - expected) < 0.75, qPrintable(QString::number(extent)));
        // The chunk starts at the left end.
        QVERIFY(qRed(image.pixel(1, 2)) > 128);
    }

    void trackOnly_data()
    {
        // Each row leaves nothing to fill: the value sits at the minimum, the bar is reset, or the
        // minimum equals the maximum so that no fraction exists.
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("value");
        QTest::newRow("value at the minimum") << 0 << 100 << 0;
        QTest::newRow("value at a raised minimum") << 20 << 80 << 20;
        QTest::newRow("never set") << 0 << 100 << -1;
        QTest::newRow("empty range") << 5 << 5 << 5;
        QTest::newRow("empty range at zero") << 0 << 0 << 0;
    }
    void trackOnly()
    {
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, value);
        RoundedProgressBar bar;
        bar.resize(300, 4);
        bar.setRange(minimum, maximum);
        // A negative row value means reset(), which leaves the bar with no value set.
        if (value >= 0)
            bar.setValue(value);
        else
            bar.reset();
        bar.setBackgroundColor(QColor(10, 20, 30));
        bar.setChunkColor(Qt::white);
        QImage image(bar.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        bar.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        // The track fills the middle of the bar; nothing of the chunk colour anywhere.
        QCOMPARE(image.pixelColor(150, 2), QColor(10, 20, 30));
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                QVERIFY(qRed(image.pixel(x, y)) <= 10);
    }

    void chunkStaysInsideTheTrack()
    {
        // The full chunk alone (a clear track) covers no pixel more than the track alone does.
        auto coverage = [](int value, const QColor& track) {
            RoundedProgressBar bar;
            bar.resize(300, 4);
            bar.setValue(value);
            bar.setBackgroundColor(track);
            bar.setChunkColor(Qt::white);
            QImage image(bar.size(), QImage::Format_ARGB32);
            image.fill(Qt::transparent);
            bar.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
            return image;
        };
        // The black track at value 0 gives the track's shape as alpha, and the full chunk over a
        // transparent track gives the chunk's shape.
        const QImage track = coverage(0, Qt::black);
        const QImage chunk = coverage(100, Qt::transparent);
        for (int x = 0; x < 300; ++x)
            for (int y = 0; y < 4; ++y)
                QVERIFY2(qAlpha(chunk.pixel(x, y)) <= qAlpha(track.pixel(x, y)) + 1,
                         qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        // The corner pixel lies mostly outside the rounded end, so it stays under half covered.
        QVERIFY(qAlpha(track.pixel(0, 0)) < 128);
        // In the middle of the bar the chunk covers the pixel fully.
        QCOMPARE(qAlpha(chunk.pixel(150, 2)), 255);
    }

    // Setting a window sheet changes both colour properties at once and must trigger a repaint of
    // the bar.
    void sheetChunkColourRepaints()
    {
        QWidget window;
        window.resize(320, 40);
        auto* bar = new CountingBar(&window);
        bar->setObjectName(QStringLiteral("timer_progressBar"));
        bar->setGeometry(10, 10, 300, 10);
        bar->setValue(50);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(bar->paints > 0);

        // The counter is reset so that only paints caused by the sheet count.
        bar->paints = 0;
        window.setStyleSheet(QStringLiteral("RoundedProgressBar#timer_progressBar {"
                                            " qproperty-backgroundColor: #000000;"
                                            " qproperty-chunkColor: #FF0000; }"));
        QCOMPARE(bar->chunkColor(), QColor(Qt::red));
        QCOMPARE(bar->backgroundColor(), QColor(Qt::black));
        QTRY_VERIFY(bar->paints > 0);
        const QImage shot = bar->grab().toImage();
        // At 50% of 300 px the chunk ends near x 150, so x 40 is red chunk and x 250 is black
        // track.
        QCOMPARE(shot.pixelColor(40, 5), QColor(Qt::red));
        QCOMPARE(shot.pixelColor(250, 5), QColor(Qt::black));
    }

    void noTextIsEverDrawn_data()
    {
        QTest::addColumn<bool>("textVisible");
        QTest::addColumn<QString>("format");
        QTest::newRow("text visible") << true << QString();
        QTest::newRow("format") << false << QStringLiteral("WWWWWWWW");
        QTest::newRow("both") << true << QStringLiteral("%p% WWWWWWWW");
    }
    // Turning text on or setting a format must leave the pixels identical to a plain bar with the
    // same value.
    void noTextIsEverDrawn()
    {
        QFETCH(bool, textVisible);
        QFETCH(QString, format);
        RoundedProgressBar plain;
        plain.resize(300, 40);
        plain.setValue(50);
        const QImage expected = renderBar(plain);

        RoundedProgressBar bar;
        bar.resize(300, 40);
        bar.setValue(50);
        bar.setTextVisible(textVisible);
        // A null format keeps the bar's default format.
        if (!format.isNull())
            bar.setFormat(format);
        QCOMPARE(renderBar(bar), expected);
    }
};

// QTEST_MAIN builds the application and runs each private slot as a test.
QTEST_MAIN(TestRoundedProgressBar)
#include "tst_roundedprogressbar.moc"
