// The translation sources: every text of the program is translated in every language, no entry
// is left from texts the code no longer has, and style hooks and numbers never reach a
// translator (a translated "class" value would silently drop a button's look).

#include "tests/common/tsfile.h"

#include <QDirIterator>
#include <QFont>
#include <QFontDatabase>
#include <QProcess>
#include <QRawFont>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Every path the tests read is built from this source folder, which comes from the build
// definition SFL_SOURCE_DIR.
const QString kSourceDir = QStringLiteral(SFL_SOURCE_DIR);
// The eight translated languages. The en_US source file is not listed here; it is added only where
// a test asks for it, through languages(true) or the explicit list in classValuesNotTranslated.
const QStringList kLanguages = {QStringLiteral("zh_CN"), QStringLiteral("es_ES"), QStringLiteral("de_DE"),
                                QStringLiteral("it_IT"), QStringLiteral("ja_JP"), QStringLiteral("tr_TR"),
                                QStringLiteral("fr_FR"), QStringLiteral("nl_NL")};

QString tsPath(const QString& dir, const QString& language)
{
    return QStringLiteral("%1/sfl_%2.ts").arg(dir, language);
}

QString committedDir()
{
    return kSourceDir + QStringLiteral("/resources/translations");
}

// Identifies an entry by context, source text and disambiguation comment, joined with '|'. The
// translation is left out, so entries in a fresh untranslated file match their translated
// counterparts. The same text in two contexts gives two keys.
QString key(const TsMessage& m)
{
    return m.context + QLatin1Char('|') + m.source + QLatin1Char('|') + m.comment;
}

QString describe(const TsMessage& m)
{
    return QStringLiteral("%1: \"%2\"").arg(m.context, m.source);
}

// Fails with the whole list, one entry a line.
void failWith(const QStringList& problems, const char* what)
{
    if (!problems.isEmpty())
        QFAIL(qPrintable(QStringLiteral("%1:\n  %2").arg(QLatin1String(what), problems.join(QStringLiteral("\n  ")))));
}

const QRegularExpression& placeholder()
{
    // Matches %1, %12, %n and their %L forms, such as %L1 or %Ln. The object is built once and
    // shared by placeholders() and hasWords().
    static const QRegularExpression re(QStringLiteral("%L?(\\d+|n)"));
    return re;
}

// Returns the set of placeholders in a text. For example, "%2 of %1, %1" gives ["%1", "%2"], so
// neither order nor repetition affects the comparison in finished().
QStringList placeholders(const QString& text)
{
    QStringList found;
    for (auto it = placeholder().globalMatch(text); it.hasNext();)
        found << it.next().captured();
    found.sort();
    found.removeDuplicates();
    return found;
}

// Removes every placeholder, then looks for any letter. For example, "%1%" leaves "%", which has
// no letter, so the function returns false.
bool hasWords(QString text)
{
    text.remove(placeholder());
    for (const QChar c : std::as_const(text))
        if (c.isLetter())
            return true;
    return false;
}

QStringList filesUnder(const QString& suffix)
{
    QStringList files;
    // Only these top folders are searched, each with its subfolders. Sources elsewhere under the
    // tree are never scanned.
    for (const char* folder : {"core", "platform", "controls", "display", "breaks", "focus", "shell", "options", "app"}) {
        QDirIterator it(kSourceDir + QLatin1Char('/') + QLatin1String(folder), {QStringLiteral("*") + suffix},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
    }
    // Style sheets also live in resources/qss, which is scanned without subfolders.
    if (suffix == QLatin1String(".qss")) {
        QDirIterator it(kSourceDir + QStringLiteral("/resources/qss"), {QStringLiteral("*.qss")}, QDir::Files);
        while (it.hasNext())
            files << it.next();
    }
    return files;
}

QString readText(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty text, so it simply contributes no matches.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

class TestTranslations : public QObject {
    Q_OBJECT
private slots:
    // Runs the project's update script with the configured lupdate into a temporary folder, then
    // records the key of every entry of the fresh en_US file in m_inCode. filesRead compares each
    // committed file against that set.
    void initTestCase()
    {
        // Fresh files from the code as it stands, made the way the developers make them.
        QVERIFY(m_fresh.isValid());
        QProcess lupdate;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LUPDATE"), QStringLiteral(SFL_LUPDATE));
        lupdate.setProcessEnvironment(env);
        lupdate.start(QStringLiteral("bash"), {kSourceDir + QStringLiteral("/scripts/update-translations.sh"), m_fresh.path()});
        // Allows lupdate up to 60 seconds; a hang fails the whole test case here.
        QVERIFY(lupdate.waitForFinished(60000));
        QVERIFY2(lupdate.exitCode() == 0, lupdate.readAllStandardError().constData());
        const TsFile fresh = TsFile::read(tsPath(m_fresh.path(), QStringLiteral("en_US")));
        QVERIFY2(fresh.error.isEmpty(), qPrintable(fresh.error));
        // A nearly empty fresh file would make every comparison pass, so at least 101 entries are
        // required.
        QVERIFY(fresh.messages.size() > 100);
        for (const TsMessage& m : fresh.messages)
            m_inCode.insert(key(m));
    }

    void filesRead_data() { languages(true); }

    // Each file parses, names its language, and holds exactly the texts the code has.
    void filesRead()
    {
        QFETCH(QString, language);
        const TsFile file = TsFile::read(tsPath(committedDir(), language));
        QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
        QCOMPARE(file.language, language);

        QStringList vanished, missing;
        QSet<QString> inFile;
        for (const TsMessage& m : file.messages) {
            inFile.insert(key(m));
            // An entry fails if lupdate marked it vanished or obsolete, even when its key is still
            // in the code, and also if its key is not among the code's texts.
            if (m.type == QLatin1String("vanished") || m.type == QLatin1String("obsolete") || !m_inCode.contains(key(m)))
                vanished << describe(m);
        }
        for (const QString& k : std::as_const(m_inCode))
            if (!inFile.contains(k))
                missing << k;
        // The set has no fixed order, so sorting keeps the failure message stable from run to run.
        missing.sort();
        failWith(vanished, "entries whose text the code no longer has (run scripts/update-translations.sh)");
        failWith(missing, "texts of the code not in the file (run scripts/update-translations.sh)");
    }

    void finished_data() { languages(false); }

    // Every entry is translated, keeps its placeholders and is not marked unfinished.
    void finished()
    {
        QFETCH(QString, language);
        const TsFile file = TsFile::read(tsPath(committedDir(), language));
        QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
        QStringList unfinished, placeholdersLost;
        for (const TsMessage& m : file.messages) {
            const QStringList texts = m.translations();
            // Plural entries carry several forms. Any one empty form, or no form at all, makes the
            // entry unfinished, and its placeholders are then not checked.
            const bool empty = std::any_of(texts.begin(), texts.end(), [](const QString& t) { return t.isEmpty(); });
            if (m.type == QLatin1String("unfinished") || empty || texts.isEmpty()) {
                unfinished << describe(m);
                continue;
            }
            // Each form is compared against the source on its own, so one bad plural form is
            // reported with its text.
            for (const QString& t : texts) {
                QStringList wanted = placeholders(m.source);
                QStringList got = placeholders(t);
                // Only %n is dropped, from both sides. For example, "%n files in %1" may become a
                // form without %n, but it must still contain %1.
                if (m.plural) {
                    // A plural form may say "one" in words instead of %n.
                    wanted.removeAll(QStringLiteral("%n"));
                    got.removeAll(QStringLiteral("%n"));
                }
                if (got != wanted)
                    placeholdersLost << QStringLiteral("%1 -> \"%2\"").arg(describe(m), t);
            }
        }
        failWith(unfinished, "unfinished entries");
        failWith(placeholdersLost, "translations whose placeholders differ from the source");
    }

    // A "class" value in a form is a style hook: marked as not for translation, so it never
    // reaches the files.
    void classValuesNotTranslated()
    {
        QSet<QString> classValues;
        QStringList translatable;
        // Capture 1 holds the attributes of <string> and capture 2 its text. A self-closing
        // <string/> has no text and adds no style hook, but it is still checked for notr.
        const QRegularExpression uiClass(
            QStringLiteral("<property name=\"class\"[^>]*>\\s*<string([^>]*?)(?:/>|>([^<]*)</string>)"));
        for (const QString& path : filesUnder(QStringLiteral(".ui"))) {
            for (auto it = uiClass.globalMatch(readText(path)); it.hasNext();) {
                const auto match = it.next();
                if (!match.captured(2).isEmpty())
                    classValues.insert(match.captured(2));
                if (!match.captured(1).contains(QLatin1String("notr=\"true\"")))
                    translatable << QStringLiteral("%1: class \"%2\"").arg(QDir(kSourceDir).relativeFilePath(path),
                                                                          match.captured(2));
            }
        }
        // Finds the value in setProperty("class", "x"), whether written bare or wrapped in
        // QStringLiteral.
        const QRegularExpression codeClass(QStringLiteral("setProperty\\(\\s*\"class\"\\s*,\\s*(?:QStringLiteral\\()?\"([^\"]+)\""));
        for (const QString& path : filesUnder(QStringLiteral(".cpp")))
            for (auto it = codeClass.globalMatch(readText(path)); it.hasNext();)
                classValues.insert(it.next().captured(1));
        // Finds x in selectors written as [class="x"] or [class=x].
        const QRegularExpression sheetClass(QStringLiteral("\\[class\\s*=\\s*\"?([A-Za-z0-9_-]+)\"?\\]"));
        for (const QString& path : filesUnder(QStringLiteral(".qss")))
            for (auto it = sheetClass.globalMatch(readText(path)); it.hasNext();)
                classValues.insert(it.next().captured(1));
        // If fewer than five hooks are found, the patterns have likely stopped matching, and the
        // check below would pass with nothing to compare.
        QVERIFY2(classValues.size() >= 5, "the style hooks were not found in the sources");
        failWith(translatable, "\"class\" values in forms not marked notr=\"true\"");

        QStringList reached;
        // The source file is searched as well. A file with a read error yields no messages here,
        // so only the other tests report it.
        for (const QString& language : kLanguages + QStringList{QStringLiteral("en_US")}) {
            const TsFile file = TsFile::read(tsPath(committedDir(), language));
            for (const TsMessage& m : file.messages)
                if (classValues.contains(m.source))
                    reached << QStringLiteral("%1 %2").arg(language, describe(m));
        }
        failWith(reached, "\"class\" values in the translation files");
    }

    // Numbers, units built from placeholders ("%1%", "%1K") and symbols carry no words.
    void noNumbersTranslated()
    {
        // Every language file shares the same source texts, so checking en_US covers them all.
        const TsFile file = TsFile::read(tsPath(committedDir(), QStringLiteral("en_US")));
        QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
        QStringList wordless;
        for (const TsMessage& m : file.messages)
            if (!hasWords(m.source))
                wordless << describe(m);
        failWith(wordless, "entries without words (numbers or symbols; mark them notr=\"true\" or leave out tr())");
    }

    void everyCharacterHasAFont_data() { languages(true); }

    // The installed fonts draw every character of the texts (a missing one shows as a box);
    // scripts/deps.sh installs the fonts for Chinese and Japanese.
    void everyCharacterHasAFont()
    {
        QFETCH(QString, language);
        const TsFile file = TsFile::read(tsPath(committedDir(), language));
        QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
        QList<QRawFont> fonts;
        // Every installed family is loaded as a raw font, and families that give no valid raw font
        // are skipped.
        for (const QString& family : QFontDatabase::families()) {
            const QRawFont raw = QRawFont::fromFont(QFont(family));
            if (raw.isValid())
                fonts << raw;
        }
        QSet<char32_t> seen;
        QStringList missing;
        for (const TsMessage& m : file.messages) {
            for (const QString& text : m.translations() + QStringList{m.source}) {
                for (const char32_t c : text.toUcs4()) {
                    // ASCII and whitespace are assumed to be drawable. Each other character is
                    // checked once per language, so it is reported with the first entry that uses
                    // it.
                    if (c < 0x80 || QChar::isSpace(c) || seen.contains(c))
                        continue;
                    seen.insert(c);
                    // A character counts as missing only when no loaded font supports it.
                    if (std::none_of(fonts.cbegin(), fonts.cend(), [c](const QRawFont& f) { return f.supportsCharacter(c); }))
                        missing << QStringLiteral("U+%1 %2 in %3").arg(QString::number(quint32(c), 16).toUpper(),
                                                                      QString::fromUcs4(&c, 1), describe(m));
                }
            }
        }
        failWith(missing, "characters no installed font draws");
    }

private:
    // One row per translation, and the source file when asked.
    void languages(bool withSource)
    {
        QTest::addColumn<QString>("language");
        // Each row is named after its language, so a failure message shows which file failed.
        for (const QString& language : kLanguages + (withSource ? QStringList{QStringLiteral("en_US")} : QStringList()))
            QTest::newRow(qPrintable(language)) << language;
    }

    // The fresh files live here until the test object is destroyed. m_inCode is filled by
    // initTestCase and read by filesRead.
    QTemporaryDir m_fresh;
    QSet<QString> m_inCode;
};

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
