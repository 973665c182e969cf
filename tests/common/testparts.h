#pragma once
// A test binary that CTest runs as several entries side by side (sfl_add_test's PARTS), so that
// none takes long: "-part k/n" on the command line runs every n-th test function from the k-th
// (1-based), in declaration order. Without it every function runs, as with QTEST_MAIN.

#include <QMetaMethod>
#include <QStringList>
#include <QTest>

namespace testparts {

// The arguments for QTest::qExec: those given, with "-part k/n" replaced by the names of the
// test functions of that part.
inline QStringList arguments(const QObject& test, int argc, char** argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    const qsizetype at = args.indexOf(QStringLiteral("-part"));
    if (at < 0 || at + 1 >= args.size())
        return args;
    const QStringList part = args[at + 1].split(QLatin1Char('/'));
    args.remove(at, 2);
    const int k = part.value(0).toInt();
    const int n = part.value(1).toInt();
    if (n < 1 || k < 1 || k > n)
        qFatal("-part wants k/n with 1 <= k <= n");
    const QMetaObject* meta = test.metaObject();
    int index = 0;
    for (int m = meta->methodOffset(); m < meta->methodCount(); ++m) {
        const QMetaMethod method = meta->method(m);
        const QString name = QString::fromLatin1(method.name());
        if (method.methodType() != QMetaMethod::Slot || method.access() != QMetaMethod::Private
            || method.parameterCount() != 0 || name.endsWith(QLatin1String("_data"))
            || QStringList{"initTestCase", "cleanupTestCase", "init", "cleanup"}.contains(name))
            continue;
        if (index++ % n == k - 1)
            args.append(name);
    }
    return args;
}

} // namespace testparts

#define SFL_TEST_PARTS_MAIN_WRAPPER(TestObject, ...)                                                                   \
    int main(int argc, char* argv[])                                                                                   \
    {                                                                                                                  \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                                             \
        __VA_ARGS__                                                                                                    \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, testparts::arguments(tc, argc, argv));                                                \
    }

// QTEST_MAIN and QTEST_GUILESS_MAIN for a test run in parts.
#define SFL_TEST_PARTS_MAIN(TestObject) SFL_TEST_PARTS_MAIN_WRAPPER(TestObject, QTEST_MAIN_SETUP())
#define SFL_TEST_PARTS_GUILESS_MAIN(TestObject)                                                                        \
    SFL_TEST_PARTS_MAIN_WRAPPER(TestObject, QTEST_QAPP_SETUP(QCoreApplication))
