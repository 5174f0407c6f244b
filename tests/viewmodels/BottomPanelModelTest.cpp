/*
 * Checks the bottom panel's model: its three entries, the badge with the unseen count, the active
 * entry and the number of the user's own tasks. The Panel helper wires the real task list, proxy,
 * notification history and profile over a notifications fixture, and the tests change those
 * sources and read the result from the panel. The sources must be filled and the agent stored
 * before the panel model is created, which the helper's constructor takes care of.
 */
#include "RequireWritten.h"
#include "FakeDBusService.h"
#include "RequireWritten.h"
#include "MessageCatcher.h"
#include "MetaCall.h"
#include "NotificationsFixture.h"
#include "TestRegistry.h"

#include "common/pages/StartScreenProvider.h"
#include "interactors/ProfileInteractor.h"
#include "model/account/AgentData.h"
#include "network/DownloadFilesRepository.h"
#include "storage/media/FilePathsRepository.h"
#include "storage/repositories/ProfileRepository.h"
#include "viewmodels/lists/TaskListModel.h"
#include "viewmodels/lists/TasksFilterModel.h"
#include "viewmodels/tasks/BottomPanelModel.h"

#include <QTest>

using MetaCall::column;
using MetaCall::invoke;
using MetaCall::role;

namespace {
/** The panel over the main task list, its proxy, the notification history and the signed-in profile. */
struct Panel
{
    // Only a reference is kept, so the fixture must be declared before the Panel and outlive it.
    // The members below are initialised in the order of declaration, and the later ones take
    // pointers to earlier ones: the profile to its repositories, the proxy to the list. The panel
    // model stands last and is therefore destroyed first.
    NotificationsFixture &fixture;
    ProfileRepository profiles;
    DownloadFilesRepository downloads;
    FilePathsRepository paths;
    StartScreenProvider startScreen;
    ProfileInteractor profile;
    NotificationsModel notifications;
    TaskListModel list;
    TasksFilterModel proxy;
    std::unique_ptr<BottomPanelModel> panel;

    Panel(NotificationsFixture &fixture, DatabaseManager *database, const QString &accountType = QString())
        : fixture(fixture)
        , profiles(database)
        , profile(fixture.client.repository.get(), fixture.settings(), &profiles, &downloads, &paths, &startScreen,
                  &fixture.networkState)
        , notifications(&fixture.info, &fixture.notifications, &fixture.networkState)
        , list(&fixture.taskLists, &fixture.info, &fixture.networkState, &fixture.taskStateModel,
               fixture.positions.get(), fixture.progress.get(), fixture.executed.get())
        , proxy(&list, fixture.progress.get(), &fixture.filtersInteractor, fixture.positions.get())
    {
        // An empty account type stores no agent, which is the case of nobody being signed in.
        // Otherwise the agent is written before the panel model exists, since its entries depend
        // on the account type.
        if (!accountType.isEmpty()) {
            REQUIRE_WRITTEN(fixture.settings()->setAgent(AgentData(QStringLiteral("a@b.c"), 5, QString(), QStringLiteral("Анна"),
                                                   QStringLiteral("Петрова"), QString(), {}, false, accountType, 0)));
        }
        // The list is loaded first and then given to the proxy, so the panel model starts over
        // sources that already hold the stored tasks.
        list.update();
        proxy.updateSourceModel(&list, false);
        // The task details are held for the pages, never called.
        panel = std::make_unique<BottomPanelModel>(&list, &proxy, nullptr, &notifications, &profile);
    }
};
} // namespace

class BottomPanelModelTest : public QObject
{
    Q_OBJECT

private:
    // Shared by all cases, each of which puts its own fixture over it.
    DatabaseManager m_database;

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void entriesByAccountType_data()
    {
        // The account type decides only the page of the first entry: "vis_inspector" opens the
        // task list, while "inspector" and no account at all open the activity types.
        QTest::addColumn<QString>("accountType");
        QTest::addColumn<QString>("firstPage");
        QTest::newRow("vis inspector") << "vis_inspector" << "TasksListPage.qml";
        QTest::newRow("inspector") << "inspector" << "ActivitiesTypesPage.qml";
        QTest::newRow("nobody signed in") << "" << "ActivitiesTypesPage.qml";
    }

    void entriesByAccountType()
    {
        QFETCH(QString, accountType);
        QFETCH(QString, firstPage);
        NotificationsFixture fixture(&m_database);
        Panel panel(fixture, &m_database, accountType);
        BottomPanelModel *model = panel.panel.get();
        QCOMPARE(column(model, "pageURL"), (QVariantList{firstPage, "NotificationsPage.qml", "CurrentUserPage.qml"}));
        QCOMPARE(column(model, "iconPath"), (QVariantList{"qrc:/icons/ic_tool.svg", "qrc:/icons/ic_notifications.svg",
                                                          "qrc:/icons/ic_list_alt.svg"}));
        QCOMPARE(column(model, "textData"), (QVariantList{"Мероприятия", "Уведомления", "Профиль"}));
        QCOMPARE(column(model, "activeState"), (QVariantList{true, false, false}));
        // Any role outside the table answers with the active state; a row outside the entries with nothing.
        QCOMPARE(model->data(model->index(0, 0), Qt::DisplayRole), QVariant(true));
        // The entries take rows 0 to 2, so row 3 is the first one outside.
        QCOMPARE(model->data(model->index(3, 0), Qt::DisplayRole), QVariant());
    }

    void badgeFollowsTheUnseenCount()
    {
        NotificationsFixture fixture(&m_database);
        Panel panel(fixture, &m_database);
        BottomPanelModel *model = panel.panel.get();
        // A count of zero gives an empty text rather than "0".
        QCOMPARE(role(model, 1, "notifyText").toString(), QString());

        QSignalSpy layout(model, &QAbstractItemModel::layoutChanged);
        QSignalSpy reset(model, &QAbstractItemModel::modelReset);
        // The reply holds one notification but reports 12 unseen, so the badge has to come from
        // the reported count and not from the rows loaded.
        fixture.replyPage({notificationJson(1, fixture.daysAgo(0), true)}, 1, 12);
        QVERIFY(fixture.load(panel.notifications));
        QCOMPARE(role(model, 1, "notifyText").toString(), QStringLiteral("12"));
        // The new badge is announced as a layout change; a reset is kept for rebuilding the
        // entries.
        QCOMPARE(layout.count(), 1);
        QCOMPARE(reset.count(), 0);

        // The signal is emitted by hand, so the panel shows no badge while the history itself
        // still holds 12. That is why the rebuild below brings 12 back.
        emit panel.notifications.unseenCountChanged(0);
        QCOMPARE(role(model, 1, "notifyText").toString(), QString());

        // A rebuild takes the count again from the history.
        invoke(model, "update");
        QCOMPARE(role(model, 1, "notifyText").toString(), QStringLiteral("12"));
    }

    void activeEntry()
    {
        NotificationsFixture fixture(&m_database);
        Panel panel(fixture, &m_database);
        BottomPanelModel *model = panel.panel.get();
        QSignalSpy active(model, &BottomPanelModel::activeIndexChanged);
        invoke(model, "setActiveIndex", {2});
        QCOMPARE(column(model, "activeState"), (QVariantList{false, false, true}));
        // takeFirst also empties the spy, so the zero counts further down mean that no signal came
        // after this one.
        QCOMPARE(active.takeFirst(), QVariantList{2});

        MessageCatcher catcher;
        QSignalSpy reset(model, &QAbstractItemModel::modelReset);
        // The values 3 and -1 lie just outside the range 0 to 2. Each is refused with one warning,
        // and entry 2 stays active.
        invoke(model, "setActiveIndex", {3});
        invoke(model, "setActiveIndex", {-1});
        QCOMPARE(catcher.count(QtWarningMsg), 2);
        QCOMPARE(column(model, "activeState"), (QVariantList{false, false, true}));
        QCOMPARE(active.count(), 0);
        QCOMPARE(reset.count(), 0);

        // A new sign-in rebuilds the entries with the first one active, without telling.
        invoke(model, "update");
        QCOMPARE(column(model, "activeState"), (QVariantList{true, false, false}));
        QCOMPARE(active.count(), 0);
    }

    void ownTaskCount()
    {
        NotificationsFixture fixture(&m_database);
        // Tasks in progress count as the user's own too: two "my" and one "in_progress" give 3.
        QVERIFY(fixture.tasks.saveTasks({cachedTask(1, QStringLiteral("my")), cachedTask(2, QStringLiteral("my")),
                                         cachedTask(3, QStringLiteral("in_progress"))}));
        Panel panel(fixture, &m_database);
        BottomPanelModel *model = panel.panel.get();
        QSignalSpy changed(model, &BottomPanelModel::myTaskCountChanged);
        QCOMPARE(panel.list.activeTaskType(), BaseTaskListModel::MyTasks);
        QCOMPARE(invoke(model, "myTaskCount").toInt(), 3);

        invoke(&panel.proxy, "setTaskFilter", {"task 2"});
        // How many signals a filter change causes is left open; the count itself is checked next.
        QVERIFY(changed.count() >= 1);
        QCOMPARE(invoke(model, "myTaskCount").toInt(), 1);

        // Another list keeps the last count, with the increases since.
        panel.list.setActiveTaskType(BaseTaskListModel::CompletedTasks);
        invoke(model, "increaseMyTaskCount");
        QCOMPARE(invoke(model, "myTaskCount").toInt(), 2);

        changed.clear();
        // No task has this id, so nothing is removed and no signal may come.
        panel.list.removeTaskById(QStringLiteral("99"));
        QCOMPARE(changed.count(), 0);
        panel.list.setActiveTaskType(BaseTaskListModel::MyTasks);
        panel.list.update();
        panel.list.removeTaskById(QStringLiteral("1"));
        // The spy has been running since it was cleared, so the switch back, the reload and the
        // removal of task 1 together give exactly one signal.
        QCOMPARE(changed.count(), 1);
    }

    void countStartsAtZero()
    {
        NotificationsFixture fixture(&m_database);
        QVERIFY(fixture.tasks.saveTasks({cachedTask(1, QStringLiteral("my"))}));
        Panel panel(fixture, &m_database);
        // The list is switched before the count is first asked for. One own task is stored, yet
        // the answer is 0, because there is no earlier count to keep.
        panel.list.setActiveTaskType(BaseTaskListModel::CompletedTasks);
        QCOMPARE(invoke(panel.panel.get(), "myTaskCount").toInt(), 0);
    }
};

TELVARION_TEST(BottomPanelModelTest)

#include "BottomPanelModelTest.moc"
