// The gallery's picture checks find what they are there to find: a text wider or taller than
// its widget (a button's padding is no room for its text, a line edit scrolls a text wider than
// the room beside its buttons, a label cuts it at either edge), one covered by a sibling, running
// past its parent or squeezed by a row out of room, an open list that cuts an entry or
// scrolls though it fits on the screen, an English text in a translated run,
// a character no font draws, a resource that is missing or does not decode, in rendered and
// in screen-grabbed pictures, and a focus mark that is a square frame or too faint to see; and
// they stay quiet where all is well.

#include "checks.h"
#include "focusmark.h"
#include "gallery.h"

#include "controls/lineedittext.h"
#include "controls/switch.h"
#include "tests/common/scrolledtext.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QTemporaryDir>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QTest>

#include <functional>
#include <memory>

using gallery::Finding;

namespace {

QStringList kinds(const QList<Finding>& findings)
{
    QStringList out;
    for (const Finding& f : findings)
        out << f.kind;
    return out;
}

// A shown window with one widget of a fixed size.
struct Frame {
    QWidget window;
    explicit Frame(QWidget* widget, const QSize& size)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(8, 8, 8, 8);
        layout->addWidget(widget, 0, Qt::AlignLeft | Qt::AlignTop);
        widget->setFixedSize(size);
        window.resize(size + QSize(16, 16));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
};

const char kGermanTs[] = R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en_US">
<context>
    <name>Page</name>
    <message>
        <source>Start</source>
        <translation>Starten</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 Min</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Simplified </source>
        <translation>Vereinfacht </translation>
    </message>
</context>
</TS>
)";

} // namespace

class TestGalleryChecks : public QObject {
    Q_OBJECT
private slots:
    // A mark measured from the pictures with and without it: a ring stands out when as much of
    // it as a line 1 px wide all round is at least 3 to 1 against what it covers.
    void focusMarks_data()
    {
        QTest::addColumn<QColor>("ring");
        QTest::addColumn<QColor>("under");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("radius");
        QTest::addColumn<bool>("enough");
        QTest::addColumn<bool>("square");
        const QColor teal(0x0F, 0x7E, 0x8E), lightTeal(0x16, 0x9E, 0xB2), grey(0xEA, 0xE8, 0xE8);
        const QColor navy(0x31, 0x34, 0x5F), dark(0x1F, 0x29, 0x37);
        QTest::newRow("teal on a grey row") << teal << grey << 2 << 8 << true << false;
        QTest::newRow("light teal on a grey row") << lightTeal << grey << 2 << 8 << false << false;
        QTest::newRow("light teal, 1 px, on a pale field") << lightTeal << QColor(0xF9, 0xFA, 0xFB) << 1 << 4 << false
                                                            << false;
        QTest::newRow("white on a navy card") << QColor(Qt::white) << navy << 2 << 14 << true << false;
        QTest::newRow("dark on a navy card") << dark << navy << 2 << 14 << false << false;
        QTest::newRow("a round knob") << teal << QColor(Qt::white) << 2 << 10 << true << false;
        QTest::newRow("a square frame") << teal << QColor(Qt::white) << 2 << 0 << true << true;
    }
    void focusMarks()
    {
        QFETCH(QColor, ring);
        QFETCH(QColor, under);
        QFETCH(int, width);
        QFETCH(int, radius);
        QFETCH(bool, enough);
        QFETCH(bool, square);
        QImage plain(60, 28, QImage::Format_ARGB32);
        plain.fill(under);
        QImage focused = plain;
        QPainter painter(&focused);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(ring, width));
        const qreal half = width / 2.0;
        const QRectF shape = radius == 10 ? QRectF(20, 4, 20, 20) : QRectF(4, 4, 52, 20);
        painter.drawRoundedRect(shape.adjusted(half, half, -half, -half), radius, radius);
        painter.end();
        const gallery::FocusMark mark = gallery::focusMarkOf(focused, plain);
        QVERIFY(!mark.points.isEmpty());
        QCOMPARE(mark.enoughContrast(), enough);
        QCOMPARE(mark.squareCorners(), square);
    }

    void initTestCase()
    {
        gallery::watchResources();
        QVERIFY(m_dir.isValid());
        QFile ts(m_dir.filePath(QStringLiteral("sfl_de_DE.ts")));
        QVERIFY(ts.open(QIODevice::WriteOnly));
        ts.write(kGermanTs);
        ts.close();
        QString error;
        QVERIFY2(m_catalog.load(ts.fileName(), &error), qPrintable(error));
    }

    void fits_data()
    {
        QTest::addColumn<std::function<QWidget*()>>("make");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QStringList>("expected");
        const QString longText = QStringLiteral("A text far too long for a small box");
        auto label = [](const QString& text, bool wrap) {
            return std::function<QWidget*()>([=] {
                auto* l = new QLabel(text);
                l->setWordWrap(wrap);
                return static_cast<QWidget*>(l);
            });
        };
        QTest::newRow("label fits") << label(QStringLiteral("Short"), false) << QSize(200, 30) << QStringList();
        QTest::newRow("label too narrow") << label(longText, false) << QSize(80, 30) << QStringList{QStringLiteral("cut off")};
        QTest::newRow("wrapped label with room") << label(longText, true) << QSize(120, 120) << QStringList();
        QTest::newRow("wrapped label too low") << label(longText, true) << QSize(120, 16) << QStringList{QStringLiteral("cut off")};
        QTest::newRow("wrapped word wider than the box")
            << label(QStringLiteral("Unbreakablewordthatneverends"), true) << QSize(60, 200) << QStringList{QStringLiteral("cut off")};
        QTest::newRow("rich label too narrow") << label(QStringLiteral("<b>%1</b>").arg(longText), false) << QSize(80, 30)
                                               << QStringList{QStringLiteral("cut off")};
        QTest::newRow("button fits") << std::function<QWidget*()>([] { return new QPushButton(QStringLiteral("&OK")); })
                                     << QSize(120, 30) << QStringList();
        QTest::newRow("button too narrow") << std::function<QWidget*()>([=] { return new QPushButton(longText); })
                                           << QSize(90, 30) << QStringList{QStringLiteral("cut off")};
        const auto pill = [](const QString& text) {
            return std::function<QWidget*()>([=] {
                auto* b = new QPushButton(text);
                b->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: 14px; padding: 6px 14px;"
                                                " background: #169EB2; font-size: 12px; }"));
                return static_cast<QWidget*>(b);
            });
        };
        QTest::newRow("styled button fits") << pill(QStringLiteral("Start")) << QSize(100, 28) << QStringList();
        // The padding is room the text may not take: "Commencer la pause" in a 110 px pill.
        QTest::newRow("styled button cuts its text") << pill(QStringLiteral("Commencer la pause")) << QSize(110, 28)
                                                     << QStringList{QStringLiteral("cut off")};
        QTest::newRow("check box too narrow") << std::function<QWidget*()>([=] { return new QCheckBox(longText); })
                                              << QSize(90, 30) << QStringList{QStringLiteral("cut off")};
        QTest::newRow("combo too narrow") << std::function<QWidget*()>([=] {
            auto* c = new QComboBox;
            c->addItem(longText);
            return c;
        }) << QSize(90, 30) << QStringList{QStringLiteral("cut off")};
        QTest::newRow("placeholder too long") << std::function<QWidget*()>([=] {
            auto* e = new QLineEdit;
            e->setPlaceholderText(longText);
            return e;
        }) << QSize(90, 30) << QStringList{QStringLiteral("cut off")};
        const auto lineEdit = [](const QString& text) {
            return std::function<QWidget*()>([=] { return new QLineEdit(text); });
        };
        QTest::newRow("line edit scrolls its text") << lineEdit(longText) << QSize(90, 30)
                                                    << QStringList{QStringLiteral("cut off")};
        QTest::newRow("line edit wide enough") << lineEdit(longText) << QSize(300, 30) << QStringList();
        const auto aligned = [](const QString& text, Qt::Alignment alignment) {
            return std::function<QWidget*()>([=] {
                auto* l = new QLabel(text);
                l->setAlignment(alignment);
                return static_cast<QWidget*>(l);
            });
        };
        QTest::newRow("label cut at its left edge") << aligned(longText, Qt::AlignRight | Qt::AlignVCenter)
                                                    << QSize(80, 30) << QStringList{QStringLiteral("cut off")};
        QTest::newRow("label cut at both edges") << aligned(longText, Qt::AlignCenter) << QSize(80, 30)
                                                 << QStringList{QStringLiteral("cut off")};
        const auto toolButton = [](const QString& text, const QString& sheet) {
            return std::function<QWidget*()>([=] {
                auto* b = new QToolButton;
                b->setText(text);
                b->setIcon(QIcon(QPixmap(20, 20)));
                b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
                b->setStyleSheet(sheet);
                return static_cast<QWidget*>(b);
            });
        };
        const QString boxed = QStringLiteral("QToolButton { border: 1px solid #EEE9E2; min-width: 105px; max-width: 105px; }");
        QTest::newRow("styled tool button at its sheet's size") << toolButton(QStringLiteral("Pause"), boxed)
                                                                << QSize(107, 49) << QStringList();
        QTest::newRow("styled tool button too narrow") << toolButton(longText, boxed) << QSize(107, 49)
                                                       << QStringList{QStringLiteral("cut off")};
        // A text that fits but leaves less than the border and a gap either side.
        const QString filling = [] {
            const QFontMetrics fm(QApplication::font());
            QString text = QStringLiteral("W");
            while (fm.horizontalAdvance(text + QLatin1Char('i')) <= 104)
                text += QLatin1Char('i');
            return text;
        }();
        QTest::newRow("styled tool button filled to its edges") << toolButton(filling, boxed) << QSize(107, 49)
                                                                << QStringList{QStringLiteral("touches its edge")};
        QTest::newRow("tool button too narrow") << toolButton(longText, QString()) << QSize(60, 49)
                                                << QStringList{QStringLiteral("cut off")};
        QTest::newRow("switch elides: a note") << std::function<QWidget*()>([=] {
            auto* s = new Switch;
            s->setText(longText);
            return s;
        }) << QSize(120, 24) << QStringList{QStringLiteral("elided")};
    }

    void fits()
    {
        QFETCH(std::function<QWidget*()>, make);
        QFETCH(QSize, size);
        QFETCH(QStringList, expected);
        Frame frame(make(), size);
        const QList<Finding> found = gallery::checkWidgets(&frame.window, {});
        QCOMPARE(kinds(found), expected);
        for (const Finding& f : found)
            QCOMPARE(f.failing(), f.kind != QLatin1String("elided"));
    }

    // A line edit scrolls a text wider than the room its frame, padding and the buttons of its
    // actions leave: the check reports it at exactly the widths at which the line edit itself
    // scrolls the text, which then loses its start; with the cursor at the start, the same
    // widths lose its end.
    void lineEditsScroll_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<bool>("button");
        QTest::newRow("plain") << QString() << false;
        QTest::newRow("with a trailing button") << QString() << true;
        // As the hotkey fields are drawn, and with the wider border of their focus ring.
        QTest::newRow("framed and padded, with a button")
            << QStringLiteral("QLineEdit { border: 1px solid #D8DDE5; border-radius: 4px; padding: 0px 6px; }") << true;
        QTest::newRow("focus ring, with a button")
            << QStringLiteral("QLineEdit { border: 2px solid #0F7E8E; border-radius: 4px; padding: 0px 5px; }") << true;
    }
    void lineEditsScroll()
    {
        QFETCH(QString, sheet);
        QFETCH(bool, button);
        QWidget window;
        window.setStyleSheet(sheet);
        auto* edit = new QLineEdit(QStringLiteral("Ctrl+Alt+Shift+R (not active)"), &window);
        edit->setReadOnly(true);
        if (button)
            edit->addAction(new QAction(QIcon(QPixmap(16, 16)), QString(), edit), QLineEdit::TrailingPosition);
        window.resize(400, 60);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int around = lineedittext::widthFor(edit, edit->text());
        bool sawScrolled = false;
        bool sawWhole = false;
        for (int width = around - 3; width <= around + 3; ++width) {
            edit->setGeometry(0, 0, width, 24);
            edit->setCursorPosition(edit->text().size());
            const bool scrolled = scrolledOut(edit) > 0;
            sawScrolled |= scrolled;
            sawWhole |= !scrolled;
            const QStringList expected = scrolled ? QStringList{QStringLiteral("cut off")} : QStringList();
            const QByteArray why = "at " + QByteArray::number(width) + " px the line edit "
                + (scrolled ? "scrolls its text" : "shows its text whole") + ", and the check says otherwise";
            QVERIFY2(kinds(gallery::checkWidgets(&window, {})) == expected, why);
            edit->setCursorPosition(0);
            QVERIFY2(kinds(gallery::checkWidgets(&window, {})) == expected, why + " with the cursor at the start");
        }
        QVERIFY2(sawScrolled && sawWhole, "the widths tried reach from a line edit too narrow to one wide enough");
    }

    // A text shows whole only where no sibling lies over it, every widget holding it has room
    // for it, and its layout gives it at least what it measured: a label that its own rect would
    // hold is still reported when a sibling placed by hand covers it, when it runs past its
    // parent, or when a row out of room squeezes it by a pixel.
    void room_data()
    {
        QTest::addColumn<int>("fieldGap");     // from the label's end to a field placed by hand; 0: none
        QTest::addColumn<int>("parentShort");  // how far the label's parent ends before the label does
        QTest::addColumn<int>("rowShort");     // how many pixels a row of label and field lacks
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("fits beside its field") << 6 << 0 << 0 << QStringList();
        QTest::newRow("field placed over its end") << -20 << 0 << 0 << QStringList{QStringLiteral("overlapped")};
        QTest::newRow("runs past its parent") << 0 << 20 << 0 << QStringList{QStringLiteral("clipped")};
        QTest::newRow("row with room") << 0 << 0 << -4 << QStringList();
        QTest::newRow("row out of room by a pixel") << 0 << 0 << 1 << QStringList{QStringLiteral("cut off")};
    }

    void room()
    {
        QFETCH(int, fieldGap);
        QFETCH(int, parentShort);
        QFETCH(int, rowShort);
        QFETCH(QStringList, expected);
        const QString text = QStringLiteral("Disable/enable color temperature");
        QWidget window;
        auto* parent = new QWidget(&window);
        auto* label = new QLabel(text, parent);
        const int width = label->sizeHint().width();
        window.resize(width + 200, 60);
        parent->setGeometry(0, 0, width + 200, 60);
        if (rowShort) {
            // A row as the hotkey page builds it: the label, then a field of a fixed width.
            auto* row = new QHBoxLayout(parent);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(6);
            auto* field = new QLineEdit(parent);
            field->setFixedWidth(100);
            row->addWidget(label);
            row->addWidget(field);
            parent->setFixedWidth(width + 6 + 100 - rowShort);
        } else {
            label->setGeometry(0, 0, width, 30);
            parent->resize(width + 200 - (parentShort ? 200 + parentShort : 0), 60);
            if (fieldGap)
                (new QLineEdit(parent))->setGeometry(width + fieldGap, 0, 100, 30);
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (rowShort)
            QTRY_VERIFY2(rowShort > 0 ? label->width() == width - rowShort : label->width() >= width, "the row has laid the label out");
        const QList<Finding> found = gallery::checkWidgets(&window, {});
        QCOMPARE(kinds(found), expected);
        for (const Finding& f : found)
            QCOMPARE(f.text, text);
    }

    // An open list that fits on the screen shows every entry whole, without scrolling; one
    // taller than the screen may scroll.
    void openLists_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<int>("entries");
        QTest::addColumn<QStringList>("expected");
        const QString menu = QStringLiteral("QComboBox { padding: 2px 8px; combobox-popup: 1; }");
        // A rule by name that pads the box otherwise: the list, built before the box was
        // polished, took its margins from the rules that matched before the box was named.
        const QString renamed = QStringLiteral(" QComboBox#named { padding: 0px 8px; }");
        const QString list = QStringLiteral("QComboBox { padding: 2px 8px; combobox-popup: 0; }");
        const QString unbounded = QStringLiteral(" QComboBox { qproperty-maxVisibleItems: 1000; }");
        QTest::newRow("menu") << menu << 3 << QStringList();
        QTest::newRow("menu padded anew by name") << menu + renamed << 3 << QStringList{QStringLiteral("list cut")};
        QTest::newRow("list padded anew by name") << list + renamed << 3 << QStringList();
        QTest::newRow("list of ten at most, of fifteen") << list << 15 << QStringList{QStringLiteral("list cut")};
        QTest::newRow("list of fifteen") << list + unbounded << 15 << QStringList();
        QTest::newRow("list taller than the screen") << list + unbounded << 200 << QStringList();
    }

    void openLists()
    {
        QFETCH(QString, sheet);
        QFETCH(int, entries);
        QFETCH(QStringList, expected);
        // Built as a form builds it: under its window's sheet, then named and given an icon
        // size, which builds its list before the box is polished.
        QWidget window;
        window.setStyleSheet(sheet);
        auto* layout = new QVBoxLayout(&window);
        auto* combo = new QComboBox(&window);
        combo->setObjectName(QStringLiteral("named"));
        combo->setIconSize(QSize(1, 18));
        for (int i = 1; i <= entries; ++i)
            combo->addItem(QStringLiteral("Entry %1").arg(i));
        layout->addWidget(combo, 0, Qt::AlignTop);
        window.resize(240, 80);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        combo->showPopup();
        QWidget* popup = combo->view()->window();
        QVERIFY(QTest::qWaitForWindowExposed(popup));
        const QList<Finding> found = gallery::checkWidgets(popup, {});
        QCOMPARE(kinds(found), expected);
        combo->hidePopup();
    }

    void translations_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("data");
        QTest::addColumn<QString>("verdict");
        const QString english = QStringLiteral("the English text; the translation has its own");
        const QString unknown = QStringLiteral("not in the translation file");
        QTest::newRow("translated") << QStringLiteral("Starten") << false << QString();
        QTest::newRow("source left in English") << QStringLiteral("Start") << false << english;
        QTest::newRow("translated with an argument") << QStringLiteral("25 Min") << false << QString();
        QTest::newRow("English with an argument") << QStringLiteral("25 min") << false << english;
        QTest::newRow("the same in both languages") << QStringLiteral("Name") << false << QString();
        QTest::newRow("spaces around") << QStringLiteral(" Vereinfacht") << false << QString();
        QTest::newRow("never marked for translation") << QStringLiteral("Hello there") << false << unknown;
        QTest::newRow("marked as data") << QStringLiteral("Hello there") << true << unknown;
        QTest::newRow("a value with a unit") << QStringLiteral("6500K") << false << QString();
        QTest::newRow("a time") << QStringLiteral("24:10") << false << QString();
    }

    void translations()
    {
        QFETCH(QString, text);
        QFETCH(bool, data);
        QFETCH(QString, verdict);
        QCOMPARE(m_catalog.judge(text), verdict);

        // The same through a widget tree, with and without the catalog.
        Frame frame(new QLabel(text), QSize(200, 30));
        gallery::CheckContext context;
        context.catalog = &m_catalog;
        if (data)
            context.dataTexts.insert(text);
        const QList<Finding> found = gallery::checkWidgets(&frame.window, context);
        QCOMPARE(kinds(found), verdict.isEmpty() || data ? QStringList() : QStringList{QStringLiteral("untranslated")});
        QVERIFY(gallery::checkWidgets(&frame.window, {}).isEmpty());
    }

    void hiddenAndOwnWidgetsLeftOut()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* hidden = new QLabel(QStringLiteral("Hello there"));
        auto* caption = new QLabel(QStringLiteral("Hello there, a caption of the gallery"));
        caption->setObjectName(QStringLiteral("galleryCaption"));
        layout->addWidget(hidden);
        layout->addWidget(caption);
        hidden->hide();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        gallery::CheckContext context;
        context.catalog = &m_catalog;
        QVERIFY(gallery::checkWidgets(&window, context).isEmpty());
    }

    void glyphs()
    {
        // A private-use character of the last plane: no font has it.
        const QString missing = QStringLiteral("Start ") + QString::fromUcs4(U"\U0010FFFD");
        Frame frame(new QLabel(missing), QSize(200, 30));
        const QList<Finding> found = gallery::checkWidgets(&frame.window, {});
        QCOMPARE(kinds(found), QStringList{QStringLiteral("no glyph")});
        QVERIFY(found.first().detail.contains(QLatin1String("U+10FFFD")));

        Frame fine(new QLabel(QStringLiteral("Über − ＋ 分 回")), QSize(200, 30));
        const QList<Finding> none = gallery::checkWidgets(&fine.window, {});
        QVERIFY2(none.isEmpty(), qPrintable(none.isEmpty() ? QString() : none.first().detail));
    }

    void resources()
    {
        gallery::checkResources(nullptr);   // forget what was opened before
        QVERIFY(!QPixmap(QStringLiteral(":/res/images/main.png")).isNull());
        QVERIFY(QPixmap(QStringLiteral(":/res/images/no-such-picture.png")).isNull());
        QFile(QStringLiteral(":/res/images/main@2x.png")).exists();   // an optional variant, looked for

        QWidget widget;
        widget.setStyleSheet(QStringLiteral("QWidget { background-image: url(:/res/images/not-there.png); }"
                                            " QPushButton { image: url(\":/res/images/check.png\"); }"));
        const QList<Finding> found = gallery::checkResources(&widget);
        QStringList paths;
        for (const Finding& f : found) {
            QCOMPARE(f.kind, QStringLiteral("missing resource"));
            paths << f.text;
        }
        paths.sort();
        QCOMPARE(paths, (QStringList{QStringLiteral(":/res/images/no-such-picture.png"),
                                     QStringLiteral(":/res/images/not-there.png")}));
        QVERIFY(gallery::checkResources(nullptr).isEmpty());   // each opening is reported once
    }

    void brokenImage()
    {
        // Compiled into this test: a file named like a picture that is none.
        gallery::checkResources(nullptr);
        QWidget widget;
        widget.setStyleSheet(QStringLiteral("QWidget { border-image: url(:/res/testing/not-a-picture.png); }"));
        const QList<Finding> found = gallery::checkResources(&widget);
        QCOMPARE(found.size(), 1);
        QVERIFY2(found.first().detail.startsWith(QLatin1String("does not decode")), qPrintable(found.first().detail));
    }

    // A window taken from the screen instead of rendered is checked all the same.
    void screenGrabsAreChecked()
    {
        gallery::checkResources(nullptr);   // forget what was opened before
        QTemporaryDir out;
        QVERIFY(QDir(out.path()).mkpath(QStringLiteral("en")));
        gallery::Shooter shooter(QDir(out.path()), QStringLiteral("en"), 1.0, nullptr);
        Frame frame(new QPushButton(QStringLiteral("A text far too long for a small box")), QSize(90, 30));
        const QImage image = shooter.grabScreen(&frame.window);
        QCOMPARE(image.size(), frame.window.size());
        shooter.save(image, QStringLiteral("grabbed"));
        QCOMPARE(shooter.shots().size(), 1);
        QCOMPARE(kinds(shooter.shots().first().findings), QStringList{QStringLiteral("cut off")});
        QVERIFY(QFile::exists(out.filePath(QStringLiteral("en/grabbed.png"))));
    }

private:
    QTemporaryDir m_dir;
    gallery::TextCatalog m_catalog;
};

QTEST_MAIN(TestGalleryChecks)
#include "tst_gallerychecks.moc"
