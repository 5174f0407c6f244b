/*
 * Checks three small parts of page navigation: the list of page names, the signals GlobalRouter
 * sends and the screen StartScreenProvider names first. The router rows pair an action with the
 * signals it must cause: record() listens, runs the action and returns what it heard as text. The
 * start-screen rows hand the provider at most one screen and the opened-tasks flag, then read its
 * answer. Router and provider are built anew for each data row, so rows do not affect one another.
 */
#include "TestRegistry.h"

#include "common/pages/GlobalRouter.h"
#include "common/pages/PageNames.h"
#include "common/pages/StartScreenProvider.h"

#include <QSet>
#include <QTest>

using RouterAction = std::function<void(GlobalRouter &)>;
// A std::function must be a known meta type before it can be stored in a test-data column and
// fetched again.
Q_DECLARE_METATYPE(RouterAction)

class ScreenRouterTest : public QObject
{
    Q_OBJECT

private:
    // Every signal the router emits, in order, as "name(argument)".
    static QStringList record(GlobalRouter &router, const std::function<void()> &action)
    {
        QStringList emitted;
        // Declared after the list its slots write to, so it is destroyed first and takes the
        // connections with it.
        QObject guard;
        QObject::connect(&router, &GlobalRouter::clear, &guard, [&] { emitted << "clear()"; });
        QObject::connect(&router, &GlobalRouter::push, &guard, [&](const QString &s) { emitted << "push(" + s + ")"; });
        QObject::connect(&router, &GlobalRouter::pop, &guard, [&](const QString &s) { emitted << "pop(" + s + ")"; });
        action();
        return emitted;
    }

private slots:
    void pageNamesAreDistinct()
    {
        const QStringList names = PageNames::all();
        QCOMPARE(names.size(), 37);
        // A set drops duplicates: one repeated name would leave 36 here while the list still
        // counts 37.
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 37);
        QCOMPARE(names.first(), QStringLiteral("SPLASH"));
        QCOMPARE(names.last(), QStringLiteral("violationCardPage"));
    }

    void routerEmitsInOrder_data()
    {
        QTest::addColumn<RouterAction>("action");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("clear and push") << RouterAction([](GlobalRouter &r) { r.clearAndPush("MAIN"); })
                                        << QStringList{"clear()", "push(MAIN)"};
        QTest::newRow("authorization failed") << RouterAction([](GlobalRouter &r) { r.onAuthorizationFailed(); })
                                              << QStringList{"clear()", "push(login)"};
        QTest::newRow("push") << RouterAction([](GlobalRouter &r) { r.pushScreen("VKS"); })
                              << QStringList{"push(VKS)"};
        QTest::newRow("pop task details") << RouterAction([](GlobalRouter &r) { r.popTaskDetails(); })
                                          << QStringList{"pop(TASK_DETAILS)"};
        QTest::newRow("pop support list") << RouterAction([](GlobalRouter &r) { r.popSupportListPage(); })
                                          << QStringList{"pop(supportListPage)"};
        QTest::newRow("push support issue") << RouterAction([](GlobalRouter &r) { r.pushSupportIssueViewPage(); })
                                            << QStringList{"push(supportIssueViewPage)"};
        // Both calls run in one row and must send none of the three recorded signals.
        QTest::newRow("location settings") << RouterAction([](GlobalRouter &r) {
            r.openLocationSettings();
            r.requestLocationPermission();
        }) << QStringList{};
    }

    void routerEmitsInOrder()
    {
        QFETCH(RouterAction, action);
        QFETCH(QStringList, expected);
        GlobalRouter router;
        QCOMPARE(record(router, [&] { action(router); }), expected);
    }

    void startScreen_data()
    {
        QTest::addColumn<bool>("openedTasks");
        QTest::addColumn<QList<int>>("screenIds");
        QTest::addColumn<QString>("expected");

        QTest::newRow("fresh") << false << QList<int>{} << QString();
        QTest::newRow("opened tasks without screens") << true << QList<int>{} << QStringLiteral("opened_tasks");
        QTest::newRow("opened tasks with screens") << true << QList<int>{-1} << QStringLiteral("opened_tasks");
        // The test passes on only the first element, so the provider gets 5 here and the -1 behind
        // it does not count.
        QTest::newRow("first screen is not the start id") << false << QList<int>{5, -1} << QString();
        QTest::newRow("first screen is the start id") << false << QList<int>{-1, 5} << QStringLiteral("screen-1");
    }

    void startScreen()
    {
        QFETCH(bool, openedTasks);
        QFETCH(QList<int>, screenIds);
        QFETCH(QString, expected);

        StartScreenProvider provider;
        // The fresh row must leave the provider untouched, and first() may not be called on an
        // empty list.
        if (!screenIds.isEmpty())
            provider.setFirstScreen(screenIds.first(), QStringLiteral("screen%1").arg(screenIds.first()));
        // Set after the first screen, so the row with both shows that opened tasks win over a
        // stored "screen-1".
        provider.setOpenedTasksStart(openedTasks);
        QCOMPARE(provider.startScreen(), expected);
    }
};

TELVARION_TEST(ScreenRouterTest)
#include "ScreenRouterTest.moc"
