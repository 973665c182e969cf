#include "core/qhelper.h"

#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <QTest>

class TestQHelper : public QObject {
    Q_OBJECT
private slots:
    void concatenatesReadableFilesInOrder()
    {
        QTemporaryDir dir;
        auto write = [&](const QString& name, const QByteArray& text) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(text);
        };
        write("a.qss", "QLabel{color:red;}");
        write("b.qss", "QPushButton{color:\xc3\xa9;}");
        const QString text = qhelper::GetQssRes({dir.filePath("a.qss"), dir.filePath("missing.qss"), dir.filePath("b.qss")});
        QCOMPARE(text, QString::fromUtf8("QLabel{color:red;}QPushButton{color:\xc3\xa9;}"));
    }

    void applyStyleReplacesSheet()
    {
        QWidget w;
        w.setStyleSheet("QLabel{}");
        qhelper::ApplyStyle(&w, QStringLiteral("no_such_sheet.qss"));
        QCOMPARE(w.styleSheet(), QString());
        w.setStyleSheet("QLabel{}");
        qhelper::ApplyStyle(&w, QList<QString>{});
        QCOMPARE(w.styleSheet(), QString());
        qhelper::ApplyStyle(nullptr, QStringLiteral("common.qss"));   // no crash
        QVERIFY(QFile::exists(":/res/qss/option_display.qss"));
    }

    // Sheets come from the compiled-in folder, whole and in the order given; a missing one in
    // a list contributes nothing and leaves the others.
    void applyStyleReadsResourceSheets()
    {
        auto sheet = [](const QString& name) {
            QFile f(":/res/qss/" + name);
            return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        };
        const QString common = sheet("common.qss");
        const QString main = sheet("main.qss");
        QVERIFY(!common.isEmpty() && !main.isEmpty());

        QWidget w;
        w.setStyleSheet("QLabel{}");
        qhelper::ApplyStyle(&w, QStringLiteral("common.qss"));
        QCOMPARE(w.styleSheet(), common);
        qhelper::ApplyStyle(&w, QList<QString>{"main.qss", "no_such_sheet.qss", "common.qss"});
        QCOMPARE(w.styleSheet(), main + common);
        qhelper::ApplyStyle(&w, QList<QString>{"common.qss", "main.qss"});
        QCOMPARE(w.styleSheet(), common + main);
        qhelper::ApplyStyle(nullptr, QList<QString>{"common.qss"});   // no crash
        QCOMPARE(w.styleSheet(), common + main);
    }
};

QTEST_MAIN(TestQHelper)
#include "tst_qhelper.moc"
