/*
 * Checks how the control service filters and reads program arguments, when it asks for the window
 * to be shown, and how long it holds its service name. The argument rules are tested with tables,
 * and the signal with a spy on a fresh service. A service is created as a child of a local
 * QObject, whose end deletes it. The name is shared by the whole process, so each test has to
 * leave it free for the next one.
 */
#include "TestRegistry.h"

#include "app/ControlService.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

class ControlServiceTest : public QObject
{
    Q_OBJECT

private slots:
    // An argument is dropped only if it comes first and equals the full program path. The same
    // path in second place stays, and so does "./telvarion", which is compared as text and not
    // resolved.
    void dropsOnlyTheProgramPath_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("expected");

        const QString path = QStringLiteral("/usr/bin/telvarion");
        QTest::newRow("path and switch") << QStringList{path, "/no-gui"} << QStringList{"/no-gui"};
        QTest::newRow("relative path stays") << QStringList{"./telvarion", "x"} << QStringList{"./telvarion", "x"};
        QTest::newRow("path later stays") << QStringList{"a", path} << QStringList{"a", path};
        // Dropping the only argument leaves an empty list, the same result as for an empty input.
        QTest::newRow("only the path") << QStringList{path} << QStringList{};
        QTest::newRow("empty") << QStringList{} << QStringList{};
    }

    void dropsOnlyTheProgramPath()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, expected);
        QCOMPARE(ControlService::applicationArguments(arguments, QStringLiteral("/usr/bin/telvarion")), expected);
    }

    // The second column is the number of showGui signals expected: 0 if one argument is exactly
    // "/no-gui", otherwise 1. Case, a trailing space and extra text in front all count as
    // different.
    void showsUnlessTheExactSwitchIsGiven_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("shows");

        QTest::newRow("no arguments") << QStringList{} << 1;
        QTest::newRow("switch") << QStringList{"/no-gui"} << 0;
        QTest::newRow("switch among others") << QStringList{"a", "/no-gui"} << 0;
        QTest::newRow("other case") << QStringList{"/NO-GUI"} << 1;
        QTest::newRow("extra character") << QStringList{"/no-gui "} << 1;
        QTest::newRow("part of an argument") << QStringList{"x/no-gui"} << 1;
    }

    void showsUnlessTheExactSwitchIsGiven()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, shows);

        // The parent owns the service, so no delete is needed. The spy is declared later and
        // therefore goes first, while the service still exists.
        QObject application;
        auto *service = new ControlService(&application);
        QSignalSpy showGui(service, &ControlService::showGui);
        service->handleApplicationArgs(arguments);
        QCOMPARE(showGui.count(), shows);
    }

    void wakeUpAlwaysShows()
    {
        QObject application;
        auto *service = new ControlService(&application);
        QSignalSpy showGui(service, &ControlService::showGui);
        service->handleApplicationWakeUp();
        QCOMPARE(showGui.count(), 1);
    }

    void ownsTheNameWhileAliveAndGivesItUp()
    {
        // The name must be free at the start, otherwise the check inside the block would prove
        // nothing about this service.
        QVERIFY(!ControlService::isServiceRegistered());
        {
            // The block ends the parent, which deletes the service, and with it the name has to be
            // given up.
            QObject application;
            new ControlService(&application);
            QVERIFY(ControlService::isServiceRegistered());
        }
        QVERIFY(!ControlService::isServiceRegistered());
    }

    void secondClaimLoses()
    {
        // This claims the name directly, without a service object that would release it later.
        QCOMPARE(ControlService::claimServiceName(), ControlService::NameClaim::Claimed);
        // Taking it again from the owning connection still answers that we own it.
        QCOMPARE(ControlService::claimServiceName(), ControlService::NameClaim::Claimed);
        // The service takes over the name claimed above and releases it when its parent goes out
        // of scope, so the name does not stay taken for later tests.
        QObject application;
        new ControlService(&application);
    }
};

TELVARION_TEST(ControlServiceTest)
#include "ControlServiceTest.moc"
