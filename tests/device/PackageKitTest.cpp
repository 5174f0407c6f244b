/*
 * Tests the PackageKit client from single transactions up to the two objects that a page uses,
 * PackageInfoProvider and PackageSearcher. Some tests run with no service on the bus, the others
 * create a FakePackageKit, fill in its script and then start a query. Results arrive through the
 * event loop, so the tests check the state right after a call first and then wait with a spy or a
 * TRY_ macro. Daemon keeps its state in static functions, so it carries over from test to test,
 * whereas each fake leaves the bus at the end of its test.
 */
#include "EventWait.h"
#include "TestRegistry.h"

#include "FakePackageKit.h"
#include "device/PackageInfoProvider.h"
#include "device/PackageSearcher.h"
#include "device/packagekit/Daemon.h"
#include "device/packagekit/Transaction.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace PackageKitAdaptor;

namespace {

// An id is name, version, architecture and data, joined by semicolons.
const QString vimId = QStringLiteral("vim;9.0;x86_64;debian");

} // namespace

class PackageKitTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before the other tests, so the client and the fakes meet on a private bus
    // and not on the machine's own, where a real package manager could answer.
    void initTestCase()
    {
        QVERIFY(FakeDBusService::usePrivateSystemBus());
    }

    void packageIdFields_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("fields");

        QTest::newRow("all four") << vimId << QStringList{"vim", "9.0", "x86_64", "debian"};
        QTest::newRow("name only") << "vim" << QStringList{"vim", "", "", ""};
        QTest::newRow("name and version") << "vim;9.0" << QStringList{"vim", "9.0", "", ""};
        QTest::newRow("no data") << "vim;9.0;armv7hl" << QStringList{"vim", "9.0", "armv7hl", ""};
        // The first three semicolons separate fields; whatever follows the third belongs to the
        // data, further semicolons included.
        QTest::newRow("data keeps its semicolons") << "vim;9.0;armv7hl;repo;extra"
                                                   << QStringList{"vim", "9.0", "armv7hl", "repo;extra"};
    }

    void packageIdFields()
    {
        QFETCH(QString, id);
        QFETCH(QStringList, fields);
        // The additional parentheses keep the macro from splitting its arguments at the commas
        // inside the braces.
        QCOMPARE((QStringList{Transaction::packageName(id), Transaction::packageVersion(id),
                              Transaction::packageArch(id), Transaction::packageData(id)}),
                 fields);
    }

    void sizeText_data()
    {
        QTest::addColumn<quint64>("bytes");
        QTest::addColumn<QString>("text");

        // KiB is the smallest unit, so even zero bytes are shown in it.
        QTest::newRow("nothing") << quint64(0) << "0.00 KiB";
        QTest::newRow("one and a half K") << quint64(1536) << "1.50 KiB";
        // The next unit is taken when the value exceeds 1024, not when it reaches it: 1048576 /
        // 1024 is exactly 1024 and stays, while one byte more becomes 1.00 MiB.
        QTest::newRow("exactly 1024 K stays K") << quint64(1048576) << "1024.00 KiB";
        QTest::newRow("one byte more is M") << quint64(1048577) << "1.00 MiB";
        // 5000000 / 1048576 = 4.768, rounded to two digits.
        QTest::newRow("five million") << quint64(5000000) << "4.77 MiB";
        QTest::newRow("three G") << quint64(3221225472) << "3.00 GiB";
        // One byte short of 16 EiB, which rounds up to 16.00. It checks that the largest input
        // still finds a unit.
        QTest::newRow("largest stays in E") << std::numeric_limits<quint64>::max() << "16.00 EiB";
    }

    void sizeText()
    {
        QFETCH(quint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(PackageInfoProvider::sizeText(bytes), text);
    }

    void withoutServiceTransactionsFailFromTheEventLoop()
    {
        // The failure is not reported inside this call, which gives the caller time to connect to
        // the new transaction.
        Transaction *transaction = Daemon::details(vimId);
        QSignalSpy errors(transaction, &Transaction::errorCode);
        QSignalSpy finished(transaction, &Transaction::finished);
        QSignalSpy destroyed(transaction, &QObject::destroyed);
        QCOMPARE(errors.count(), 0);

        // The transaction deletes itself after it has finished, so the pointer must not be used
        // past this line. The spies hold their own copies of the arguments.
        QVERIFY(destroyed.wait(EventWait::limitMs));
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.first().at(0).value<Error>(), ErrorUnknown);
        QVERIFY(!errors.first().at(1).toString().isEmpty());
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().at(0).value<Exit>(), ExitFailed);
    }

    void withoutServiceProviderAndSearcherStayUsable()
    {
        PackageInfoProvider provider;
        QSignalSpy idChanges(&provider, &PackageInfoProvider::packageIdChanged);
        QSignalSpy errorChanges(&provider, &PackageInfoProvider::hasErrorChanged);
        provider.setPackageId(vimId);
        // The details and the resolve both fail, each from the event loop: a new id is taken only once both ended.
        TRY_COMPARE(errorChanges.count(), 3);
        // Waiting for hasError alone would not do: the first failure could already set it while
        // the other query was still running.
        QVERIFY(provider.hasError());
        QCOMPARE(provider.errorString(), QStringLiteral("Transaction failed"));
        provider.setPackageId(QStringLiteral("nano;7.2;x86_64;debian"));
        // One change for each id, which shows that the second one was taken and not ignored.
        QCOMPARE(idChanges.count(), 2);
        QCOMPARE(provider.name(), QStringLiteral("nano"));

        PackageSearcher searcher;
        QVERIFY(!searcher.daemonRunning());
        searcher.searchPackageByName(QStringLiteral("vim"));
        // Even with nobody to answer, the search counts as running until the event loop delivers
        // the failure.
        QVERIFY(searcher.searchRunning());
        TRY_VERIFY(!searcher.searchRunning());
        QVERIFY(searcher.packageList().isEmpty());
        QVERIFY(searcher.searchFailed());
        // A failed search must not block the next one.
        searcher.searchPackageByName(QStringLiteral("nano"));
        QCOMPARE(searcher.searchString(), QStringLiteral("nano"));
        TRY_VERIFY(!searcher.searchRunning());
    }

    void queriesSendTheirArguments_data()
    {
        // Picks the Daemon call below: 0 for details, 1 for resolve, anything else for the search.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("signature");
        QTest::addColumn<QVariantList>("arguments");

        QTest::newRow("details") << 0 << "GetDetails" << "as" << QVariantList{QStringList{vimId}};
        // In the signature t is an unsigned 64-bit number and as a list of strings. FilterNone is
        // sent as 2, not as 0.
        QTest::newRow("resolve: 64-bit filters first")
            << 1 << "Resolve" << "tas" << QVariantList{qulonglong(2), QStringList{"vim"}};
        QTest::newRow("search: 64-bit filters first")
            << 2 << "SearchDetails" << "tas" << QVariantList{qulonglong(2), QStringList{"editor"}};
    }

    void queriesSendTheirArguments()
    {
        QFETCH(int, kind);
        QFETCH(QString, method);
        // The filter set goes out as 64 bits: a 32-bit value would match no method of the service.
        QFETCH(QString, signature);
        QFETCH(QVariantList, arguments);

        // The fake has to be on the bus before the transaction is made, or the query would fail as
        // it does without a service.
        FakePackageKit packageKit;
        QVERIFY(packageKit.isServing());
        Transaction *transaction = kind == 0   ? Daemon::details(vimId)
                                   : kind == 1 ? Daemon::resolve(QStringLiteral("vim"), FilterNone)
                                               : Daemon::searchDetails(QStringLiteral("editor"), FilterNone);
        // The event loop first runs in wait(), so a spy connected here is in time for the signal.
        QSignalSpy finished(transaction, &Transaction::finished);
        QVERIFY(finished.wait(EventWait::limitMs));
        QCOMPARE(finished.first().at(0).value<Exit>(), ExitSuccess);

        const auto calls = packageKit.calls();
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls.first().method, method);
        QCOMPARE(calls.first().signature, signature);
        QCOMPARE(calls.first().arguments, arguments);
    }

    void searchListsEveryPackage()
    {
        FakePackageKit packageKit;
        // Info 1 is shown as Installed and 2 as Available in the list expected below.
        packageKit.packages = {{1, vimId, "Vi IMproved"}, {2, "vim-gtk3;9.0;x86_64;debian", "with a GUI"}};
        QVERIFY(packageKit.isServing());

        PackageSearcher searcher;
        QSignalSpy lists(&searcher, &PackageSearcher::packageListChanged);
        searcher.searchPackageByName(QStringLiteral(" vim "));
        // The spaces are trimmed for display at once, before any answer has come.
        QCOMPARE(searcher.searchString(), QStringLiteral("vim"));
        TRY_VERIFY(!searcher.searchRunning());

        // The text goes out as the caller gave it.
        QCOMPARE(packageKit.calls().first().arguments.at(1).toStringList(), QStringList{" vim "});
        QCOMPARE(lists.count(), 2);
        QVERIFY(searcher.searchSucceeded());
        QVERIFY(!searcher.searchFailed());
        // Name, version and architecture are cut out of the package id; just the status and the
        // summary come from the other two values of the signal. The order is that in which the
        // service sent the packages.
        const QVariantList expected{
            QVariantMap{{"status", "Installed"}, {"packageId", vimId}, {"name", "vim"}, {"version", "9.0"},
                        {"architecture", "x86_64"}, {"summary", "Vi IMproved"}},
            QVariantMap{{"status", "Available"}, {"packageId", "vim-gtk3;9.0;x86_64;debian"}, {"name", "vim-gtk3"},
                        {"version", "9.0"}, {"architecture", "x86_64"}, {"summary", "with a GUI"}},
        };
        QCOMPARE(searcher.packageList(), expected);
    }

    void aPackageManagerThatHangsHoldsUpNeitherTheSearchNorTheScreen_data()
    {
        QTest::addColumn<bool>("answersLate");
        QTest::newRow("answers late") << true;
        QTest::newRow("never answers") << false;
    }

    // Asked without waiting: a package manager that takes its time would otherwise freeze the page
    // until the bus gave up on it.
    void aPackageManagerThatHangsHoldsUpNeitherTheSearchNorTheScreen()
    {
        QFETCH(bool, answersLate);
        // Held by pointer so that the test can take the service off the bus halfway through.
        auto packageKit = std::make_unique<FakePackageKit>();
        packageKit->packages = {{1, vimId, "Vi IMproved"}};
        QVERIFY(packageKit->isServing());
        // Must come before the search, so that its CreateTransaction is already caught.
        packageKit->holdReplies();

        PackageSearcher searcher;
        searcher.searchPackageByName(QStringLiteral("vim"));
        QVERIFY(searcher.searchRunning());
        // The screen goes on while the package manager holds the request.
        TRY_COMPARE(packageKit->callCount(QStringLiteral("CreateTransaction")), 1);
        // At least one and not exactly one: all calls are held, so others, such as a read of the
        // properties, may be waiting too.
        QVERIFY(packageKit->heldCount() >= 1);
        QVERIFY(searcher.searchRunning());

        // Once released, the held CreateTransaction is answered and the search goes through its
        // usual steps: a path, the query, the package, Finished.
        if (answersLate) {
            packageKit->releaseReplies();
            TRY_VERIFY(!searcher.searchRunning());
            QVERIFY(searcher.searchSucceeded());
            QCOMPARE(searcher.packageList().size(), 1);
            QCOMPARE(searcher.packageList().first().toMap().value("packageId").toString(), vimId);
            return;
        }
        // Gone without answering: the search fails, the page stays usable.
        packageKit.reset();
        TRY_VERIFY(!searcher.searchRunning());
        QVERIFY(searcher.searchFailed());
    }

    void blankSearchOnlyEmptiesTheList()
    {
        // No service is up here, so a query sent by mistake would show as a running search and
        // then as a failed one.
        PackageSearcher searcher;
        QSignalSpy running(&searcher, &PackageSearcher::searchRunningChanged);
        searcher.searchPackageByName(QStringLiteral("   "));
        QCOMPARE(searcher.searchString(), QString());
        QVERIFY(!searcher.searchRunning());
        // Neither succeeded nor failed: blank text starts no search, so there is no outcome to
        // report.
        QVERIFY(!searcher.searchSucceeded());
        QVERIFY(!searcher.searchFailed());
        QCOMPARE(running.count(), 0);
    }

    void providerShowsDetailsAndStatus()
    {
        FakePackageKit packageKit;
        // Both entries are named vim, but the first is for another architecture and merely
        // available. The status has to come from the one whose whole id matches, although it is
        // sent second.
        packageKit.packages = {{2, "vim;9.0;arm64;debian", ""}, {1, vimId, ""}};
        packageKit.details = {{"description", "An editor"}, {"license", "Vim"}, {"size", qulonglong(3221225472)},
                              {"summary", "Vi IMproved"}, {"url", "https://www.vim.org"}};
        QVERIFY(packageKit.isServing());

        PackageInfoProvider provider;
        QSignalSpy general(&provider, &PackageInfoProvider::generalDataChanged);
        provider.setPackageId(vimId);
        // Name, version and architecture are read from the id itself, so they are there before the
        // service has answered.
        QCOMPARE(general.count(), 1);
        QCOMPARE((QStringList{provider.name(), provider.version(), provider.architecture()}),
                 (QStringList{"vim", "9.0", "x86_64"}));
        // Size and status come from two separate queries, GetDetails and Resolve, so each needs a
        // wait of its own.
        TRY_COMPARE(provider.size(), QStringLiteral("3.00 GiB"));
        TRY_COMPARE(provider.status(), QStringLiteral("Installed"));
        QCOMPARE(provider.description(), QStringLiteral("An editor"));
        QCOMPARE(provider.license(), QStringLiteral("Vim"));
        QCOMPARE(provider.summary(), QStringLiteral("Vi IMproved"));
        QCOMPARE(provider.url(), QStringLiteral("https://www.vim.org"));
        QVERIFY(!provider.hasError());

        const auto calls = packageKit.calls();
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls.at(1).method, QStringLiteral("Resolve"));
        // Resolve is asked by bare name and not by id. It can therefore bring back other versions
        // and architectures, which the provider has to tell apart.
        QCOMPARE(calls.at(1).arguments.at(1).toStringList(), QStringList{"vim"});
    }

    void providerStatusIgnoresOtherIds()
    {
        FakePackageKit packageKit;
        // Same name but version 9.1, while the provider asks about 9.0: the package comes back
        // from the resolve and must not be taken for the one asked about.
        packageKit.packages = {{1, "vim;9.1;x86_64;debian", ""}};
        QVERIFY(packageKit.isServing());

        PackageInfoProvider provider;
        provider.setPackageId(vimId);
        // A new id is taken only once both queries have finished.
        const QString nextId = QStringLiteral("vim;9.1;x86_64;debian");
        // The comma expression calls setPackageId again at each poll. Calls made while the queries
        // run change nothing, so it repeats until the id is accepted.
        TRY_VERIFY((provider.setPackageId(nextId), provider.packageId() == nextId));
        QCOMPARE(provider.status(), QString());
    }

    void providerReportsFailedQueries_data()
    {
        QTest::addColumn<uint>("exit");
        QTest::addColumn<QString>("error");

        // Both exit codes set hasError, and the text tells them apart. Code 2 gives the same text
        // as a service that is not there at all.
        QTest::newRow("failed") << 2u << "Transaction failed";
        QTest::newRow("cancelled") << 3u << "Transaction faild unexpectidly";
    }

    void providerReportsFailedQueries()
    {
        QFETCH(uint, exit);
        QFETCH(QString, error);

        FakePackageKit packageKit;
        // Part of the script, so it has to be set before the provider sends its queries.
        packageKit.exit = exit;
        QVERIFY(packageKit.isServing());

        PackageInfoProvider provider;
        provider.setPackageId(vimId);
        // Each of the provider's two queries ends with this exit code, so whichever finishes first
        // can raise the error.
        TRY_VERIFY(provider.hasError());
        QCOMPARE(provider.errorString(), error);
    }

    void newQueriesWaitForRunningOnes()
    {
        FakePackageKit packageKit;
        // The queries are received and recorded but do not end, which keeps the provider and the
        // searcher busy for as long as the test needs.
        packageKit.holdFinished = true;
        QVERIFY(packageKit.isServing());

        PackageInfoProvider provider;
        provider.setPackageId(vimId);
        PackageSearcher searcher;
        searcher.searchPackageByName(QStringLiteral("vim"));
        // GetDetails and Resolve from the provider, SearchDetails from the searcher. All three
        // have reached the service before anything new is tried.
        TRY_COMPARE(packageKit.calls().size(), 3);

        provider.setPackageId(QStringLiteral("nano;7.2;x86_64;debian"));
        searcher.searchPackageByName(QStringLiteral("nano"));
        // The running queries keep their id and text; the new ones leave no trace in either
        // object.
        QCOMPARE(provider.packageId(), vimId);
        QCOMPARE(searcher.searchString(), QStringLiteral("vim"));
        QVERIFY(searcher.searchRunning());

        // Exit code 1 is success. The transactions are finished in the order they were made, and
        // the search was the last to be asked for.
        packageKit.finishAll(1);
        TRY_VERIFY(!searcher.searchRunning());
        // The id has to be set again, as the attempt made during the running queries was turned
        // away.
        provider.setPackageId(QStringLiteral("nano;7.2;x86_64;debian"));
        TRY_COMPARE(provider.packageId(), QStringLiteral("nano;7.2;x86_64;debian"));
    }

    void daemonFollowsTheService()
    {
        // The fake of an earlier test may have just left the bus, and the client learns of that
        // through the event loop. The spy below is connected after this, so it does not count that
        // change.
        TRY_VERIFY(!Daemon::running());
        PackageSearcher searcher;
        QSignalSpy daemonRunning(&searcher, &PackageSearcher::daemonRunningChanged);
        {
            FakePackageKit packageKit;
            QVERIFY(packageKit.isServing());
            TRY_VERIFY(Daemon::running());
            // Waited for separately, because the properties come in the reply to a GetAll call and
            // may lag behind the news that the service is up.
            TRY_COMPARE(Daemon::info().backendName(), QStringLiteral("fake"));
            // The fake reports VersionMajor 1 and no other part, so the rest of the version is
            // zero.
            QCOMPARE(Daemon::info().version(), QVersionNumber(1, 0, 0));
            QVERIFY(searcher.daemonRunning());
        }
        TRY_VERIFY(!Daemon::running());
        QVERIFY(!searcher.daemonRunning());
        // One change when the service came and one when it left.
        QCOMPARE(daemonRunning.count(), 2);
        // The properties stay as they were.
        QCOMPARE(Daemon::info().backendName(), QStringLiteral("fake"));
    }
};

TELVARION_TEST(PackageKitTest)
#include "PackageKitTest.moc"
