// The Focus page's tab pills take the keyboard's focus from the Tab key only: a click chooses the
// tab and leaves the focus where it was, so no focus mark appears over the pill clicked.

#include "focusfixture.h"

#include "focus/focus.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace focustest;

class TestFocusPills : public QObject {
    Q_OBJECT
    World world;

private slots:
    void init() { world.setUp(); }

    void aClickChoosesThePillWithoutTakingTheFocus_data()
    {
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QString>("other");
        QTest::newRow("reading band") << QStringLiteral("focus_read_btn") << QStringLiteral("focus_blur_btn");
        QTest::newRow("spotlight") << QStringLiteral("focus_blur_btn") << QStringLiteral("focus_read_btn");
    }
    void aClickChoosesThePillWithoutTakingTheFocus()
    {
        QFETCH(QString, clicked);
        QFETCH(QString, other);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* field = new QLineEdit(&window);   // where the focus is before the click
        layout->addWidget(field);
        auto* page = new Focus(&window);
        layout->addWidget(page);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
        auto* pill = page->findChild<QPushButton*>(clicked);
        auto* otherPill = page->findChild<QPushButton*>(other);
        QVERIFY(pill && otherPill);
        otherPill->click();   // the other tab shows first
        QVERIFY(!pill->isChecked());
        field->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(field->hasFocus());

        QTest::mouseClick(pill, Qt::LeftButton);
        QVERIFY(pill->isChecked());
        QVERIFY2(field->hasFocus(), qPrintable(QStringLiteral("the focus went to %1").arg(
                                        QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                                    : QStringLiteral("nothing"))));
        QVERIFY(!pill->hasFocus());

        // The keyboard still reaches it (tst_focuslook tabs to it).
        QVERIFY(pill->focusPolicy() & Qt::TabFocus);
    }
};

QTEST_MAIN(TestFocusPills)
#include "tst_focuspills.moc"
