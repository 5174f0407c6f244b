#include "TestRegistry.h"

#include <QGuiApplication>
#include <QTest>

#include <cstdio>
#include <memory>

std::vector<TestRegistry::Entry> &TestRegistry::entries()
{
    static std::vector<Entry> registered;
    return registered;
}

void TestRegistry::add(const char *name, Factory factory)
{
    entries().push_back({name, std::move(factory)});
}

// "tst_area ClassName [qtest options]" runs one class; without a class name every class runs;
// "tst_area --classes" names the registered classes.
int TestRegistry::runAll(int argc, char **argv)
{
    QString only;
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (arguments.size() > 1 && arguments.at(1) == QLatin1String("--classes")) {
        // The build checks its list of the area's classes against what registered itself.
        for (const Entry &entry : entries())
            std::printf("%s\n", entry.name);
        return 0;
    }
    if (arguments.size() > 1 && !arguments.at(1).startsWith(QLatin1Char('-'))) {
        only = arguments.takeAt(1);
    }

    int failures = 0;
    int ran = 0;
    for (const Entry &entry : entries()) {
        if (!only.isEmpty() && only != QLatin1String(entry.name))
            continue;
        std::unique_ptr<QObject> test(entry.factory());
        failures += QTest::qExec(test.get(), arguments);
        ++ran;
    }
    if (ran == 0 && !only.isEmpty()) {
        qCritical("No test class named %s", qPrintable(only));
        return 1;
    }
    return failures;
}
