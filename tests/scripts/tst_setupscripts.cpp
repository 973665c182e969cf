// The set-up that scripts/run.sh and scripts/test.sh share (scripts/configure.sh and
// scripts/deps.sh): packages are asked for in one query and installed only when missing, and the
// build folder is configured only when it has not been with the same settings. The package tools
// and CMake are stand-ins that note how they were called.

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A stand-in command that notes its arguments, one call a line, in calls.log beside it.
const char Noting[] = "echo \"$(basename \"$0\") $*\" >> \"$(dirname \"$0\")/calls.log\"\n";

// dpkg-query -W -f='${Package} ${Status}\n' names...: every package installed but those in
// FAKE_MISSING (not known) and FAKE_REMOVED (its configuration files only).
const char DpkgQuery[] = R"(for p in "$@"; do
  case "$p" in -*) continue;; esac
  case " ${FAKE_MISSING:-} " in *" $p "*) echo "dpkg-query: no packages found matching $p" >&2; failed=1; continue;; esac
  case " ${FAKE_REMOVED:-} " in *" $p "*) echo "$p deinstall ok config-files"; continue;; esac
  echo "$p install ok installed"
done
exit ${failed:-0}
)";

// What configure.sh gives CMake for a build folder.
QString configureCall(const QString& build)
{
    return "cmake -S . -B " + build
        + " -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g0 -DSFL_BUILD_TESTS=ON -DSFL_UNITY_BUILD=ON";
}

// A cache as CMake writes it for those settings.
const QByteArray ConfiguredCache = "CMAKE_BUILD_TYPE:STRING=Debug\n"
                                   "CMAKE_CXX_FLAGS_DEBUG:STRING=-g0\n"
                                   "CMAKE_GENERATOR:INTERNAL=Ninja\n"
                                   "SFL_BUILD_TESTS:BOOL=ON\n"
                                   "SFL_UNITY_BUILD:BOOL=ON\n";

} // namespace

class TestSetupScripts : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> tmp;
    QString bin;

    void addCommand(const QString& name, const QByteArray& body)
    {
        QFile file(bin + "/" + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + QByteArray(Noting) + body);
        file.close();
        QVERIFY(file.setPermissions(file.permissions() | QFile::ExeOwner));
    }

    // Runs a script of the source tree with the stand-ins first on the path; the calls it made.
    QStringList run(const QString& script, const QProcessEnvironment& more = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PATH", bin + ":" + env.value("PATH"));
        env.insert("SFL_BUILD_DIR", tmp->filePath("build"));
        for (const QString& key : more.keys())
            env.insert(key, more.value(key));
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(SFL_SOURCE_DIR "/scripts/") + script, {});
        if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            return {"failed: " + QString::fromLocal8Bit(process.readAllStandardError())};
        QFile log(bin + "/calls.log");
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLocal8Bit(log.readAll()).split('\n', Qt::SkipEmptyParts);
    }

private slots:
    void init()
    {
        tmp = std::make_unique<QTemporaryDir>();
        QVERIFY(tmp->isValid());
        bin = tmp->filePath("bin");
        QVERIFY(QDir().mkpath(bin));
        addCommand("dpkg-query", DpkgQuery);
        addCommand("apt-get", {});
        addCommand("sudo", "exec \"$@\"\n");
        addCommand("cmake", {});
    }

    // One query answers for every package; only what it does not find installed is installed.
    void packagesAreAskedForOnce_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QString>("removed");
        QTest::addColumn<QString>("installed");   // what apt-get is to install; empty: no apt-get
        QTest::newRow("all there") << "" << "" << "";
        QTest::newRow("one not known") << "xauth" << "" << "xauth";
        QTest::newRow("one removed, its files kept") << "" << "picom" << "picom";
        QTest::newRow("both") << "tzdata" << "xvfb" << "xvfb tzdata";
    }
    void packagesAreAskedForOnce()
    {
        QFETCH(QString, missing);
        QFETCH(QString, removed);
        QFETCH(QString, installed);
        QProcessEnvironment env;
        env.insert("FAKE_MISSING", missing);
        env.insert("FAKE_REMOVED", removed);
        const QStringList calls = run("deps.sh", env);
        QCOMPARE(calls.filter(QRegularExpression("^dpkg-query ")).size(), 1);
        const QStringList apt = calls.filter(QRegularExpression("^apt-get "));
        if (installed.isEmpty()) {
            QCOMPARE(apt, QStringList());
        } else {
            QCOMPARE(apt, QStringList({"apt-get update", "apt-get install -y --no-install-recommends " + installed}));
        }
    }

    // A build folder configured with the same settings is left to the build (which configures
    // again by itself when a CMake file changes); any other is configured.
    void theBuildFolderIsConfiguredOnlyWhenItNeedsIt_data()
    {
        QTest::addColumn<bool>("ninjaFile");
        QTest::addColumn<QByteArray>("cache");   // empty: none
        QTest::addColumn<bool>("configures");
        QTest::newRow("new folder") << false << QByteArray() << true;
        QTest::newRow("configured") << true << ConfiguredCache << false;
        QTest::newRow("configured, with a compiler launcher")
            << true << ConfiguredCache + "CMAKE_CXX_COMPILER_LAUNCHER:STRING=ccache\n" << false;
        QTest::newRow("no build file") << false << ConfiguredCache << true;
        QTest::newRow("no cache") << true << QByteArray() << true;
        QTest::newRow("other setting") << true << QByteArray(ConfiguredCache).replace("UNITY_BUILD:BOOL=ON", "UNITY_BUILD:BOOL=OFF")
                                       << true;
        QTest::newRow("setting left out") << true << QByteArray(ConfiguredCache).replace("SFL_BUILD_TESTS:BOOL=ON\n", "")
                                          << true;
        QTest::newRow("other generator")
            << true << QByteArray(ConfiguredCache).replace("INTERNAL=Ninja", "INTERNAL=Unix Makefiles") << true;
    }
    void theBuildFolderIsConfiguredOnlyWhenItNeedsIt()
    {
        QFETCH(bool, ninjaFile);
        QFETCH(QByteArray, cache);
        QFETCH(bool, configures);
        const QString build = tmp->filePath("build");
        QVERIFY(QDir().mkpath(build));
        if (ninjaFile) {
            QFile file(build + "/build.ninja");
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        if (!cache.isEmpty()) {
            QFile file(build + "/CMakeCache.txt");
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write("# This is the CMakeCache file.\n" + cache), cache.size() + 31);
        }
        const QStringList calls = run("configure.sh");
        QCOMPARE(calls.filter(QRegularExpression("^cmake ")),
                 configures ? QStringList{configureCall(build)} : QStringList());
        QCOMPARE(calls.filter(QRegularExpression("^dpkg-query ")).size(), 1);
    }

    // The packages are asked for again only once dpkg has changed something since the last run
    // that found them all, or that run did not end well.
    void packagesAreAskedForOnlyAfterDpkgChanged_data()
    {
        QTest::addColumn<QString>("checkedAt");   // the mark a finished run left; empty: none
        QTest::addColumn<QString>("failing");      // a stand-in that fails in the first run
        QTest::addColumn<int>("queries");          // in two runs
        QTest::newRow("no mark") << "" << "" << 1;
        QTest::newRow("marked after dpkg's last change") << "now" << "" << 0;
        QTest::newRow("marked before it") << "1970-01-02" << "" << 1;
        QTest::newRow("the install failed") << "" << "apt-get" << 2;
        QTest::newRow("the configure failed") << "" << "cmake" << 2;
    }
    void packagesAreAskedForOnlyAfterDpkgChanged()
    {
        QFETCH(QString, checkedAt);
        QFETCH(QString, failing);
        QFETCH(int, queries);
        const QString build = tmp->filePath("build");
        QVERIFY(QDir().mkpath(build));
        const QString mark = build + "/.packages-checked";
        if (!checkedAt.isEmpty()) {
            QFile file(mark);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            if (checkedAt != "now") {
                QVERIFY(file.open(QIODevice::ReadWrite));
                QVERIFY(file.setFileTime(QDateTime::fromString(checkedAt, Qt::ISODate), QFileDevice::FileModificationTime));
            }
        }
        QProcessEnvironment env;
        env.insert("FAKE_MISSING", "xauth");   // so that a failing apt-get is called
        if (!failing.isEmpty()) {
            addCommand(failing, "exit 1\n");
            QVERIFY(run("configure.sh", env).first().startsWith("failed: "));
            QVERIFY2(!QFile::exists(mark), "a failed run leaves no mark");
            addCommand(failing, {});
        }
        run("configure.sh", env);
        const QStringList calls = run("configure.sh", env);
        QCOMPARE(calls.filter(QRegularExpression("^dpkg-query ")).size(), queries);
        QVERIFY(QFile::exists(mark));
    }
};

QTEST_GUILESS_MAIN(TestSetupScripts)
#include "tst_setupscripts.moc"
