// The number label: sized for the widest number of its range under its font and style, showing
// each number where a plain label sized for it would, and asking for no new layout when the
// number changes.

#include "controls/numberlabel.h"
#include "tests/common/layoutrequests.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr int kStripWidth = 300;

// A strip as the Display page has them: a fixed width, a spacer, the label at its right end;
// in a window of its own. The label is made in its place, under the sheet, as a form makes it.
struct Strip {
    template <typename Label = QLabel>
    static std::unique_ptr<Strip> with(const QString& sheet = QString())
    {
        auto made = std::make_unique<Strip>(sheet);
        made->label = new Label(made->strip);
        made->strip->layout()->addWidget(made->label);
        return made;
    }
    explicit Strip(const QString& sheet)
    {
        window.setStyleSheet(sheet);
        auto* outer = new QVBoxLayout(&window);
        strip = new QWidget(&window);
        strip->setFixedWidth(kStripWidth);
        auto* row = new QHBoxLayout(strip);
        row->setContentsMargins(0, 0, 0, 0);
        row->addStretch();
        outer->addWidget(strip);
        outer->addStretch();
    }
    void show()
    {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        deliverPostedEvents();
    }
    QImage picture() const { return strip->grab().toImage(); }

    QWidget window;
    QWidget* strip = nullptr;
    QLabel* label = nullptr;
};

enum class Styled { SheetFirst, SheetLater, FontLater };

} // namespace

class TestNumberLabel : public QObject {
    Q_OBJECT
private slots:
    // Beside a plain label in the same strip, under the same sheet or font, every number shows
    // to the pixel where the plain label shows it, while the number label keeps one size that
    // holds each of them. The sheet or font comes before the label is first measured, after it
    // is shown (measured again), or as a new font.
    void showsWhereAPlainLabelDoes_data()
    {
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<int>("styled");
        QTest::addColumn<QList<int>>("numbers");
        const QList<int> kelvins {1500, 4350, 4300, 6500, 0, 10000, 5, 777, 9999};
        const QList<int> percents {0, 7, 85, 100, 10, 41};
        QTest::newRow("kelvin, default font") << 0 << 10000 << "K" << QString() << int(Styled::SheetFirst) << kelvins;
        QTest::newRow("percent, default font") << 0 << 100 << "%" << QString() << int(Styled::SheetFirst) << percents;
        const QString sheet = QStringLiteral("QLabel { font-size: 17px; font-weight: 500; padding: 2px 5px; }");
        QTest::newRow("kelvin, sheet first") << 0 << 10000 << "K" << sheet << int(Styled::SheetFirst) << kelvins;
        QTest::newRow("kelvin, sheet later") << 0 << 10000 << "K" << sheet << int(Styled::SheetLater) << kelvins;
        QTest::newRow("percent, sheet later") << 0 << 100 << "%" << sheet << int(Styled::SheetLater) << percents;
        QTest::newRow("kelvin, new font") << 0 << 10000 << "K" << QString() << int(Styled::FontLater) << kelvins;
        QTest::newRow("negative") << -40 << 40 << " °C" << sheet << int(Styled::SheetFirst) << QList<int> {-40, 0, -7, 40};
    }
    void showsWhereAPlainLabelDoes()
    {
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(QString, unit);
        QFETCH(QString, sheet);
        QFETCH(int, styled);
        QFETCH(QList<int>, numbers);
        const QString first = Styled(styled) == Styled::SheetFirst ? sheet : QString();
        const auto shown = Strip::with<NumberLabel>(first);
        const auto plain = Strip::with(first);
        auto* label = static_cast<NumberLabel*>(shown->label);
        label->setRange(minimum, maximum, unit);
        shown->show();
        plain->show();
        for (Strip* strip : {shown.get(), plain.get()}) {
            if (Styled(styled) == Styled::SheetLater) {
                strip->window.setStyleSheet(sheet);
            } else if (Styled(styled) == Styled::FontLater) {
                QFont larger = QApplication::font();
                larger.setPixelSize(21);
                strip->window.setFont(larger);
            }
        }
        deliverPostedEvents();
        const QSize size = label->size();
        for (const int number : numbers) {
            const QString text = QString::number(number) + unit;
            label->setNumber(number);
            plain->label->setText(text);
            deliverPostedEvents();
            QCOMPARE(label->text(), text);
            QCOMPARE(label->size(), size);
            QVERIFY2(plain->label->width() <= size.width() && plain->label->height() == size.height(),
                     qPrintable(QStringLiteral("%1 needs %2 x %3").arg(text).arg(plain->label->width()).arg(plain->label->height())));
            QCOMPARE(shown->picture(), plain->picture());
        }
    }

    // A number outside the range widens it once, so the number is never cut; later numbers
    // keep the wider size.
    void numberOutsideTheRangeWidens()
    {
        const auto shown = Strip::with<NumberLabel>();
        const auto plain = Strip::with();
        auto* label = static_cast<NumberLabel*>(shown->label);
        label->setRange(0, 100, QStringLiteral("%"));
        shown->show();
        plain->show();
        const int inRange = label->width();
        for (const int number : {123456, 42, -99999}) {
            label->setNumber(number);
            plain->label->setText(QString::number(number) + QLatin1Char('%'));
            deliverPostedEvents();
            QCOMPARE(shown->picture(), plain->picture());
        }
        QVERIFY(label->width() > inRange);
    }

    // A new number asks no widget above for a new layout and moves nothing; a plain label,
    // as the same probe shows, asks at each change.
    void newNumberAsksForNoLayout_data()
    {
        QTest::addColumn<bool>("numberLabel");
        QTest::newRow("number label") << true;
        QTest::newRow("plain label") << false;
    }
    void newNumberAsksForNoLayout()
    {
        QFETCH(bool, numberLabel);
        const auto shown = numberLabel ? Strip::with<NumberLabel>() : Strip::with();
        QLabel* label = shown->label;
        if (numberLabel)
            static_cast<NumberLabel*>(label)->setRange(1500, 6500, QStringLiteral("K"));
        shown->show();
        const QRect place = label->geometry();
        LayoutRequests requests({&shown->window, shown->strip});
        for (const int kelvin : {4350, 4300, 1500, 6500, 2000}) {
            if (numberLabel)
                static_cast<NumberLabel*>(label)->setNumber(kelvin);
            else
                label->setText(QString::number(kelvin) + QLatin1Char('K'));
            deliverPostedEvents();
        }
        if (numberLabel) {
            QCOMPARE(requests.seen(), QStringList());
            QCOMPARE(label->geometry(), place);
        } else {
            QVERIFY(!requests.seen().isEmpty());
        }
    }
};

QTEST_MAIN(TestNumberLabel)
#include "tst_numberlabel.moc"
