// The hotkey fields on the pages as the main window shows them, in every language: a chord that
// another program holds shows whole, with the words that say it is not active, never scrolled in
// its field, and the field and the label beside it lie whole within the window. A chord of every
// modifier stands beside the Hotkeys page's longest label and on the reading band's page.

#include "shownmainwindow.h"

#include "controls/customkeysequenceedit.h"
#include "core/languagemanager.h"
#include "sysapi/world.h"
#include "tests/common/heldhotkeys.h"
#include "tests/common/layoutrequests.h"
#include "tests/common/scrolledtext.h"

#include <QLabel>
#include <QTest>

namespace {

using heldhotkeys::Held;
using heldhotkeys::kHeld;
using heldhotkeys::sequenceOf;

// The field of the page shown that holds the chord.
CustomKeySequenceEdit* fieldOf(QWidget* page, const QKeySequence& sequence)
{
    for (auto* field : page->findChildren<CustomKeySequenceEdit*>())
        if (field->isVisible() && field->keySequence() == sequence)
            return field;
    return nullptr;
}

bool liesWhole(const QWidget* w)
{
    return w->visibleRegion() == QRegion(w->rect());
}

} // namespace

class TestHotkeyFields : public QObject {
    Q_OBJECT
private slots:
    void init() { sysapi::World::instance().reset(); }
    void cleanup()
    {
        QVERIFY(heldhotkeys::hold(false));
        QVERIFY(LanguageManager::instance()->applyLanguage("en_US"));
    }

    // The Hotkeys page, then the focus pages, each in every language.
    void onTheHotkeysPage_data() { addLanguageRows(); }
    void onTheHotkeysPage() { checkFields(QStringLiteral("options")); }
    void onTheFocusPages_data() { addLanguageRows(); }
    void onTheFocusPages() { checkFields(QStringLiteral("focus")); }

private:
    static void addLanguageRows()
    {
        QTest::addColumn<QString>("language");
        for (const char* language : {"en_US", "de_DE", "zh_CN", "es_ES", "it_IT", "ja_JP", "tr_TR", "fr_FR", "nl_NL"})
            QTest::newRow(language) << QString::fromLatin1(language);
    }

    // Each field of the page that holds a chord held elsewhere, with its page and tab shown.
    static void checkFields(const QString& pageName)
    {
        QFETCH(QString, language);
        QVERIFY(LanguageManager::instance()->applyLanguage(language));
        QVERIFY(heldhotkeys::hold(true));
        ShownMainWindow shown;
        QString tab;
        QWidget* page = nullptr;
        for (const Held& held : kHeld) {
            if (pageName != QLatin1String(held.page))
                continue;
            if (tab != QLatin1String(held.tab)) {
                tab = QString::fromLatin1(held.tab);
                page = shown.showPage(pageName, tab);
            }
            const QKeySequence sequence = sequenceOf(held);
            CustomKeySequenceEdit* field = fieldOf(page, sequence);
            QVERIFY2(field, held.chord);
            const QString notActive = QCoreApplication::translate("CustomKeySequenceEdit", "%1 (not active)")
                                          .arg(sequence.toString(QKeySequence::NativeText));
            QCOMPARE(field->text(), notActive);
            const QByteArray where = QByteArray(held.chord) + " on " + held.page;
            deliverPostedEvents();   // the layouts the texts asked for
            QVERIFY2(scrolledOut(field) == 0, where + ": the field scrolls its text, its start out of view");
            QVERIFY2(liesWhole(field), where + ": the field runs out of the window");
            const auto* label = field->parentWidget()->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
            QVERIFY2(label, where);
            const int labelHeight = label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
            QVERIFY2(liesWhole(label) && label->width() >= label->minimumSizeHint().width() && label->height() >= labelHeight,
                     where + ": the label beside the field does not show whole");
        }
    }
};

QTEST_MAIN(TestHotkeyFields)
#include "tst_hotkeyfields.moc"
