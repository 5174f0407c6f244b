/*
 * Checks how the proxy over the notification list groups, sorts, filters and searches, and how its
 * choices carry over into a new proxy. Most tests build a fixture and then a FilteredHistory,
 * which loads one page from the local server; choose() selects an element in one filter and
 * accepts it, after which ids() reads the rows left. The filters are addressed by position: 0
 * grouping, 1 received time, 2 status, 3 kind, 4 conference. Accepted choices are stored as
 * element numbers, which several tests read back through the fixture.
 */
#include "FakeDBusService.h"
#include "MessageCatcher.h"
#include "MetaCall.h"
#include "NotificationsFixture.h"
#include "TestRegistry.h"

#include "viewmodels/lists/NotificationsFilterModel.h"
#include "viewmodels/lists/filters/BaseFilterViewModel.h"

#include <QTest>

using MetaCall::column;
using MetaCall::invoke;

namespace {
/** The history loaded from the server, with its proxy built afterwards as the view-model set does. */
struct FilteredHistory
{
    // Declared before the proxy and so destroyed after it: the proxy is built on a pointer to this
    // model.
    NotificationsModel model;
    std::unique_ptr<NotificationsFilterModel> proxy;

    // The fixture must outlive this object, since the model and the proxy are given pointers into
    // it.
    FilteredHistory(NotificationsFixture &fixture, const QList<QJsonObject> &items)
        : model(&fixture.info, &fixture.notifications, &fixture.networkState)
    {
        // The clock has to be the moment fixture.daysAgo() counts from; with the real clock a
        // notification of "today" would fall into another period.
        model.setClock(fixedClock(testNow()));
        proxy = std::make_unique<NotificationsFilterModel>(&model, &fixture.filtersInteractor);
        fixture.replyPage(items, 1, 0);
        QVERIFY(fixture.load(model));
        invoke(proxy.get(), "acceptFilters");
    }

    QObject *filter(int pos) { return invoke(proxy.get(), "getFilterModel", {pos}).value<BaseFilterViewModel *>(); }
    // For example, choose(1, 2) selects the week in the received-time filter and accepts it.
    void choose(int pos, int element)
    {
        invoke(filter(pos), "setIsSelected", {element, true});
        invoke(proxy.get(), "acceptFilters");
    }
    // Read in proxy order, so one comparison covers both which notifications pass and how they are
    // sorted.
    QVariantList ids() { return column(proxy.get(), "notificationId"); }
};
} // namespace

class NotificationsFilterModelTest : public QObject
{
    Q_OBJECT

private:
    DatabaseManager m_database;

private slots:
    // Qt Test runs this once before the other tests and skips them if it fails, so no fixture is
    // built without the private bus.
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    // The page is sent with ages of 3, 0 and 40 days, so the expected order 2, 1, 3 shows sorting
    // by time and not the order sent.
    void freshProxyGroupsByDateNewestFirst()
    {
        NotificationsFixture fixture(&m_database);
        FilteredHistory history(fixture, {notificationJson(1, fixture.daysAgo(3)),
                                          notificationJson(2, fixture.daysAgo(0)),
                                          notificationJson(3, fixture.daysAgo(40))});
        QCOMPARE(history.ids(), (QVariantList{2, 1, 3}));
        QCOMPARE(history.proxy->property("filtersModelsCount").toInt(), 5);
        // Element 0 is selected in the grouping filter, yet it does not count: only departures
        // from the default do.
        QCOMPARE(invoke(history.proxy.get(), "nonDefaultSelectionFiltersCount").toInt(), 0);
        QCOMPARE(invoke(history.proxy.get(), "getStringGroupingRole").toString(), QStringLiteral("deltaWithCurrTime"));
        QStringList titles;
        // The order of these titles fixes the positions that choose() and the data tables of the
        // other tests rely on.
        for (int pos = 0; pos < 5; ++pos)
            titles << invoke(history.filter(pos), "title").toString();
        QCOMPARE(titles, (QStringList{"Группировать по:", "Время получения:", "Статус:", "Тип мероприятия:",
                                      "Наличие ВКС:"}));
        QCOMPARE(invoke(history.filter(0), "selectedIndexes").value<QList<int>>(), QList<int>{0});
    }

    // The four notifications share one time, so their order rests on the kind alone: sent as 1, 0,
    // 3, 2, they come out as 3, 2, 1, 0, with the one of no kind last.
    void groupingByKindOrdersAndNamesTheSections()
    {
        NotificationsFixture fixture(&m_database);
        const qint64 today = fixture.daysAgo(0);
        FilteredHistory history(fixture, {notificationJson(1, today, false, 1), notificationJson(2, today, false, 0),
                                          notificationJson(3, today, false, 3), notificationJson(4, today, false, 2)});
        history.choose(0, 1);
        QCOMPARE(column(history.proxy.get(), "type"), (QVariantList{3, 2, 1, 0}));
        QCOMPARE(invoke(history.proxy.get(), "getStringGroupingRole").toString(), QStringLiteral("type"));
        QCOMPARE(invoke(history.proxy.get(), "getGroupText", {"type", 2}).toString(),
                 QStringLiteral("Профилактическое мероприятие"));
        // What is stored is the number of the chosen element, not the name of its role.
        QCOMPARE(fixture.storedExecutionValue("FILTER_NOTIFICATION_GROUP").toInt(), 1);
        QCOMPARE(invoke(history.proxy.get(), "nonDefaultSelectionFiltersCount").toInt(), 1);

        // A new proxy groups the same from the stored choice.
        NotificationsFilterModel restored(&history.model, &fixture.filtersInteractor);
        // Read without calling acceptFilters: the stored grouping is in force as soon as the
        // constructor returns.
        QCOMPARE(invoke(&restored, "getStringGroupingRole").toString(), QStringLiteral("type"));
        QCOMPARE(column(&restored, "type"), (QVariantList{3, 2, 1, 0}));
    }

    // Each row gives the element to choose, a group name that raises the flag, and the role that
    // then serves as the section key.
    void groupingByAFlagPutsItFirst_data()
    {
        QTest::addColumn<int>("element");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("roleName");
        QTest::newRow("assignment") << 2 << "create_vcs" << "isEventAssigment";
        QTest::newRow("reminder") << 3 << "remember_1h" << "isEventReminder";
        QTest::newRow("time change") << 4 << "rescheduling" << "isEventTimeChange";
    }

    // The flagged notification is the middle one of three with equal times, so neither the order
    // sent nor its reverse puts it first. The other two keep the order sent, 1 before 3.
    void groupingByAFlagPutsItFirst()
    {
        QFETCH(int, element);
        QFETCH(QString, group);
        QFETCH(QString, roleName);
        NotificationsFixture fixture(&m_database);
        const qint64 today = fixture.daysAgo(0);
        FilteredHistory history(fixture, {notificationJson(1, today),
                                          notificationJson(2, today, false, 0, false, group),
                                          notificationJson(3, today)});
        history.choose(0, element);
        QCOMPARE(history.ids(), (QVariantList{2, 1, 3}));
        QCOMPARE(invoke(history.proxy.get(), "getStringGroupingRole").toString(), roleName);
    }

    // The header depends on the role name, matched exactly, and on the value. A period passes
    // through as it is, a false reminder flag and kind 0 share one general header, and a name that
    // is not a grouping role gives a null string.
    void sectionHeaders_data()
    {
        QTest::addColumn<QString>("roleName");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("header");
        QTest::newRow("assignment") << "isEventAssigment" << QVariant(true) << "О назначении мероприятия";
        QTest::newRow("time change") << "isEventTimeChange" << QVariant(true) << "Об изменении времени мероприятия";
        QTest::newRow("reminder") << "isEventReminder" << QVariant(true) << "Напоминание о времени начала мероприятия";
        QTest::newRow("not a reminder") << "isEventReminder" << QVariant(false) << "Другое";
        QTest::newRow("period") << "deltaWithCurrTime" << QVariant("Уведомления за месяц") << "Уведомления за месяц";
        QTest::newRow("kind 1") << "type" << QVariant(1) << "Контрольное надзорное мероприятие";
        QTest::newRow("kind 3") << "type" << QVariant(3) << "Оценка соответствия";
        QTest::newRow("kind 0") << "type" << QVariant(0) << "Другое";
        QTest::newRow("letter case counts") << "Type" << QVariant(1) << QString();
        QTest::newRow("unknown role") << "body" << QVariant(1) << QString();
    }

    // The model stays empty, because getGroupText works from its two arguments and needs no loaded
    // page.
    void sectionHeaders()
    {
        QFETCH(QString, roleName);
        QFETCH(QVariant, value);
        QFETCH(QString, header);
        NotificationsFixture fixture(&m_database);
        NotificationsModel model(&fixture.info, &fixture.notifications, &fixture.networkState);
        NotificationsFilterModel proxy(&model, &fixture.filtersInteractor);
        const QString text = invoke(&proxy, "getGroupText", {roleName, value}).toString();
        QCOMPARE(text, header);
        // QCOMPARE treats a null and an empty string as equal, so the null answer for an unknown
        // role needs this second check.
        QCOMPARE(text.isNull(), header.isNull());
    }

    // The week takes ages of 0 to 6 days and the month 0 to 30, so 7 and 31 days ago are the first
    // ones left out. Tomorrow's notification shows only with element 0, where it comes first as
    // the newest.
    void receivedTimeIncludesToday_data()
    {
        QTest::addColumn<int>("element");
        QTest::addColumn<QVariantList>("shown");
        // Notifications of today, 6, 7, 30 and 31 days ago, and of tomorrow.
        QTest::newRow("all") << 0 << QVariantList{6, 1, 2, 3, 4, 5};
        QTest::newRow("today") << 1 << QVariantList{1};
        QTest::newRow("week") << 2 << QVariantList{1, 2};
        QTest::newRow("month") << 3 << QVariantList{1, 2, 3, 4};
    }

    void receivedTimeIncludesToday()
    {
        QFETCH(int, element);
        QFETCH(QVariantList, shown);
        NotificationsFixture fixture(&m_database);
        FilteredHistory history(fixture, {notificationJson(1, fixture.daysAgo(0)),
                                          notificationJson(2, fixture.daysAgo(6)),
                                          notificationJson(3, fixture.daysAgo(7)),
                                          notificationJson(4, fixture.daysAgo(30)),
                                          notificationJson(5, fixture.daysAgo(31)),
                                          notificationJson(6, fixture.daysAgo(-1))});
        history.choose(1, element);
        QCOMPARE(history.ids(), shown);
        // The choice is kept as its element number, not as a computed date.
        QCOMPARE(fixture.storedExecutionValue("FILTER_NOTIFICATION_UPDATED_AT").toInt(), element);
    }

    // The ids left are listed in the order sent, as the times are equal. Element 3 of the kind
    // filter matches none of the four notifications, so its row expects an empty list.
    void statusKindAndConferenceFilters_data()
    {
        QTest::addColumn<int>("pos");
        QTest::addColumn<int>("element");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariantList>("shown");
        QTest::newRow("seen") << 2 << 1 << "FILTER_NOTIFICATION_UNSEEN" << QVariantList{2, 4};
        QTest::newRow("unseen") << 2 << 2 << "FILTER_NOTIFICATION_UNSEEN" << QVariantList{1, 3};
        QTest::newRow("КНМ") << 3 << 1 << "FILTER_NOTIFICATION_TYPE" << QVariantList{1};
        QTest::newRow("ПМ") << 3 << 2 << "FILTER_NOTIFICATION_TYPE" << QVariantList{2, 3};
        QTest::newRow("ОС") << 3 << 3 << "FILTER_NOTIFICATION_TYPE" << QVariantList{};
        QTest::newRow("with conference") << 4 << 1 << "FILTER_NOTIFICATION_IS_VKS" << QVariantList{3};
        QTest::newRow("without conference") << 4 << 2 << "FILTER_NOTIFICATION_IS_VKS" << QVariantList{1, 2, 4};
    }

    void statusKindAndConferenceFilters()
    {
        QFETCH(int, pos);
        QFETCH(int, element);
        QFETCH(QString, key);
        QFETCH(QVariantList, shown);
        NotificationsFixture fixture(&m_database);
        const qint64 today = fixture.daysAgo(0);
        // Notification 4 is built from the defaults: seen, of no kind, and with the conference
        // dimension saying no. It therefore passes the seen filter and the one without conference,
        // but none of the kind filters.
        FilteredHistory history(fixture, {notificationJson(1, today, true, 1), notificationJson(2, today, false, 2),
                                          notificationJson(3, today, true, 2, true), notificationJson(4, today)});
        history.choose(pos, element);
        QCOMPARE(history.ids(), shown);
        QCOMPARE(fixture.storedExecutionValue(key).toInt(), element);

        // The stored choice comes back in a new proxy, which then filters alike.
        NotificationsFilterModel restored(&history.model, &fixture.filtersInteractor);
        // Unlike the grouping above, the row filters are compared only after acceptFilters has
        // applied the restored choice.
        invoke(&restored, "acceptFilters");
        QCOMPARE(column(&restored, "notificationId"), shown);
        QCOMPARE(invoke(&restored, "nonDefaultSelectionFiltersCount").toInt(), 1);
    }

    // The lower-case query finds the upper-case title of 3, which has one more letter at the end,
    // so the match ignores case and works inside a word. Notification 2 has the same value under
    // another dimension name and stays out: a dimension is searched only under certain names.
    void searchLooksInTextsAndTwoDimensions()
    {
        NotificationsFixture fixture(&m_database);
        const qint64 today = fixture.daysAgo(0);
        QJsonObject authority = notificationJson(1, today);
        // insert() replaces the dimensions that notificationJson() made, leaving this one alone.
        authority.insert("dimensions",
                         QJsonArray{dimensionJson("Контрольный/Разрешительный орган", "Роспотребнадзор")});
        QJsonObject otherName = notificationJson(2, today);
        otherName.insert("dimensions", QJsonArray{dimensionJson("Орган", "Роспотребнадзор")});
        QJsonObject inTitle = notificationJson(3, today);
        inTitle.insert("title", "Проверка РОСПОТРЕБНАДЗОРА");
        FilteredHistory history(fixture, {authority, otherName, inTitle, notificationJson(4, today)});

        // Created after FilteredHistory, whose constructor has already accepted once, so that call
        // is not counted.
        QSignalSpy accepted(history.proxy.get(), &NotificationsFilterModel::filtersAccepted);
        // Selected but not accepted, so setNotificationFilter has to pick it up. All four
        // notifications are seen, so this filter hides none and the rows show the text match
        // alone.
        invoke(history.filter(2), "setIsSelected", {1, true});
        invoke(history.proxy.get(), "setNotificationFilter", {"роспотребнадзор"});
        // The rebinding stored the choice and announced it before the text took effect.
        QCOMPARE(accepted.count(), 1);
        QCOMPARE(fixture.storedExecutionValue("FILTER_NOTIFICATION_UNSEEN").toInt(), 1);
        QCOMPARE(history.ids(), (QVariantList{1, 3}));
        QCOMPARE(invoke(history.proxy.get(), "searchFilter").toString(), QStringLiteral("роспотребнадзор"));

        // A new text replaces the former one instead of narrowing its result.
        invoke(history.proxy.get(), "setNotificationFilter", {"body 4"});
        QCOMPARE(history.ids(), QVariantList{4});
    }

    // The count is 5 both before and after the reset; passing through 0 gives listeners a change
    // to act on.
    void rebuildingTheFiltersAnnouncesTheCount()
    {
        NotificationsFixture fixture(&m_database);
        NotificationsModel model(&fixture.info, &fixture.notifications, &fixture.networkState);
        NotificationsFilterModel proxy(&model, &fixture.filtersInteractor);
        QSignalSpy count(&proxy, &NotificationsFilterModel::filtersModelsCountChanged);
        invoke(&proxy, "resetFilterModels");
        QCOMPARE(count.count(), 2);
        QCOMPARE(count.at(0), QVariantList{0});
        QCOMPARE(count.at(1), QVariantList{5});

        // Valid positions run from 0 to 4. One past the end and -1 both yield null, with one
        // warning each.
        MessageCatcher catcher;
        QVERIFY(!invoke(&proxy, "getFilterModel", {5}).value<BaseFilterViewModel *>());
        QVERIFY(!invoke(&proxy, "getFilterModel", {-1}).value<BaseFilterViewModel *>());
        QCOMPARE(catcher.count(QtWarningMsg), 2);
    }
};

// The class with Q_OBJECT is defined in a source file, so its generated meta-object code has to be
// included below.
TELVARION_TEST(NotificationsFilterModelTest)

#include "NotificationsFilterModelTest.moc"
