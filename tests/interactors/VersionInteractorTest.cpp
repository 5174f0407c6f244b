/*
 * Checks how a build describes its own version and when the store's version counts as an update.
 * The two table-driven tests call static functions and need no server; the last one sends a
 * request through the REST client to a local server and follows the answer into the caller's
 * variable. MessageCatcher collects the log, because an unusable version is reported as a warning
 * and not through a callback.
 */
#include "FakeDBusService.h"
#include "MessageCatcher.h"
#include "NetworkTestSupport.h"
#include "TestRegistry.h"

#include "interactors/VersionInteractor.h"

#include <QTest>

class VersionInteractorTest : public QObject
{
    Q_OBJECT

private slots:
    // The network stack connects to the system bus: it must be the private one of this area's tests.
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void showsTheBuildVersion_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("branch");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("text");

        // A plain release is shown alone, without its branch.
        QTest::newRow("release") << "1.4.2" << "dev" << "" << "1.4.2";
        QTest::newRow("hash") << "a1b2c3" << "dev" << "" << "Сборка разработчиков (dev) sha: a1b2c3";
        QTest::newRow("digits only count as a hash") << "2763" << "dev" << "" << "Сборка разработчиков (dev) sha: 2763";
        // The text follows the form of git describe: 3.0.1 is the tag, 12 the commits since then,
        // and 0fa9 the hash once the leading g is removed. The note stands between the build
        // number and the hash.
        QTest::newRow("describe") << "3.0.1-12-g0fa9" << "release" << "rc" << "3.0.1 (release) build: 12 rc sha: 0fa9";
        // The suffix fits none of the known forms, so the text is passed through and both branch
        // and note are ignored.
        QTest::newRow("anything else") << "1.4.2-rc" << "dev" << "x" << "1.4.2-rc";
        QTest::newRow("unknown") << "" << "" << "" << "";
    }

    void showsTheBuildVersion()
    {
        QFETCH(QString, version);
        QFETCH(QString, branch);
        QFETCH(QString, note);
        QFETCH(QString, text);
        QCOMPARE(VersionInteractor::versionText({version, branch, note}), text);
    }

    void decidesWhetherTheStoreIsNewer_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("branch");
        QTest::addColumn<bool>("due");
        QTest::addColumn<QString>("warning");

        // Compared as text, "1.10.0" would sort before "1.9.9"; by number, 10 is greater than 9.
        QTest::newRow("numbers, not text") << "1.10.0" << "1.9.9" << "master" << true << "";
        QTest::newRow("same version") << "1.4.2" << "1.4.2" << "master" << false << "";
        QTest::newRow("older on the server") << "1.4.1" << "1.4.2" << "master" << false << "";
        QTest::newRow("not a release branch") << "9.0.0" << "1.4.2" << "release" << false << "";
        QTest::newRow("server not a release")
            << "2.0" << "1.4.2" << "master" << false << "Server version is invalid:";
        // The local version is not cut down to 3.0.1, which would have made 3.0.2 an update; it
        // counts as having no release number, hence the empty text in the warning.
        QTest::newRow("describe build has no local release")
            << "3.0.2" << "3.0.1-12-g0fa9" << "master" << false << "Wrong version format! Server: '3.0.2', local: ''";
    }

    void decidesWhetherTheStoreIsNewer()
    {
        QFETCH(QString, server);
        QFETCH(QString, version);
        QFETCH(QString, branch);
        QFETCH(bool, due);
        QFETCH(QString, warning);
        MessageCatcher catcher;
        QCOMPARE(VersionInteractor::isUpdateDue(server, {version, branch, QString()}), due);
        // An empty column demands that there be no warning at all.
        if (warning.isEmpty())
            QCOMPARE(catcher.count(QtWarningMsg), 0);
        else
            QVERIFY(catcher.contains(warning));
    }

    void keepsTheStoresAnswer()
    {
        RestClient client;
        client.transport.server.setReply(QStringLiteral("GET"),
                                         QStringLiteral("/api/v1/appstore/current/SailfishOS/production"), 200,
                                         "{\"latest_version_name\":\"3.0.2\",\"url\":\"store-app\"}");
        // Belongs to the test and is filled through the pointer given to the interactor, so it is
        // declared first and outlives it.
        boost::optional<LatestVersionInfo> latest;
        VersionInteractor versions(client.repository.get(), &latest,
                                   {QStringLiteral("3.0.1-12-g0fa9"), QStringLiteral("master"), QString()});
        MessageCatcher catcher;
        int calls = 0;
        // Starts as true, so that only a success callback carrying false can satisfy the check
        // below; an error would leave it unchanged.
        bool due = true;
        versions.checkLatestVersion(
            [&](bool result) {
                ++calls;
                due = result;
            },
            [&](const QString &) { ++calls; });
        QVERIFY(settlesOnce([&] { return calls; }));
        QVERIFY(!due);
        QVERIFY(catcher.contains(QStringLiteral("Wrong version format! Server: '3.0.2', local: ''")));
        // The answer is kept even though no update is due, and it can be read both from the
        // caller's variable and through the interactor.
        QVERIFY(latest);
        QCOMPARE(latest->latestVersionName, QStringLiteral("3.0.2"));
        QCOMPARE(versions.latestVersionInfo()->url, QStringLiteral("store-app"));
    }
};

TELVARION_TEST(VersionInteractorTest)
#include "VersionInteractorTest.moc"
