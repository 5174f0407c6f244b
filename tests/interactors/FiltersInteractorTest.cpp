/*
 * Checks how the user's filter choices are written to a settings file, read back and cleared, and
 * how the server's filter set is passed on. Each test has its own temporary settings, so it starts
 * without stored filters. Most tests call the setters and compare the getters, and some also list
 * the keys left in the file, since a getter cannot tell a missing key from a stored default. Only
 * the last test needs a REST client; the others pass a null repository.
 */
#include "RequireWritten.h"
#include "NetworkTestSupport.h"
#include "TestRegistry.h"

#include "interactors/filters/FiltersInteractor.h"
#include "model/tasks/filters/FiltersItem.h"

#include <QSettings>
#include <QTest>

class FiltersInteractorTest : public QObject
{
    Q_OBJECT

private:
    // Lists the keys directly inside the "execution" group, read through a QSettings object of its
    // own rather than through the interactor.
    static QStringList storedKeys(const TemporarySettings &settings)
    {
        QSettings file(settings.store->userFilePath(), QSettings::IniFormat);
        file.beginGroup(QStringLiteral("execution"));
        return file.childKeys();
    }

    // States what each getter returns when its key is missing. It serves both a fresh file and
    // cleared filters, so the two must look the same. Overdue tasks are hidden by default, the one
    // flag here that starts as true.
    static void checkDefaults(const FiltersInteractor &filters)
    {
        QCOMPARE(filters.getSorting(), qMakePair(-1, 0));
        for (const QList<int> &list : {filters.getPriorityFilter(), filters.getExecBeforeFilter(),
                                       filters.getPlannedFilter(), filters.getStateFilter(),
                                       filters.getStageFilter(), filters.getCompletedAtFilter()})
            QVERIFY(list.isEmpty());
        QCOMPARE(filters.getDistanceFilter(), 0);
        QCOMPARE(filters.getCompletedAtDates(), qMakePair(QString(), QString()));
        QCOMPARE(filters.showExecuted(), false);
        QCOMPARE(filters.hideOverdue(), true);
        for (int value : {filters.getNotificationGroupFilter(), filters.getNotificationUpdatedAtFilter(),
                          filters.getNotificationUnseenFilter(), filters.getNotificationTypeFilter(),
                          filters.getNotificationIsVksFilter()})
            QCOMPARE(value, 0);
    }

private slots:
    void freshFileGivesTheDefaults()
    {
        TemporarySettings settings;
        checkDefaults(FiltersInteractor(settings.store.get(), nullptr));
    }

    // The dates belong to the completed-at choice: changing the list from 1, 2 to 3 keeps them,
    // and emptying it removes them.
    void emptyCompletedAtListRemovesItsDates()
    {
        TemporarySettings settings;
        FiltersInteractor filters(settings.store.get(), nullptr);
        filters.setCompletedAtDates(QStringLiteral("01.02.2026"), QStringLiteral("03.02.2026"));
        filters.setCompletedAtFilter({1, 2});
        filters.setCompletedAtFilter({3});
        QCOMPARE(filters.getCompletedAtFilter(), QList<int>({3}));
        QCOMPARE(filters.getCompletedAtDates(), qMakePair(QStringLiteral("01.02.2026"), QStringLiteral("03.02.2026")));

        filters.setPriorityFilter({2});
        // An empty list removes the key instead of storing an empty value, which the check for no
        // keys at the end depends on.
        filters.setPriorityFilter({});
        filters.setCompletedAtFilter({});
        QVERIFY(filters.getCompletedAtFilter().isEmpty());
        QCOMPARE(filters.getCompletedAtDates(), qMakePair(QString(), QString()));
        QCOMPARE(storedKeys(settings), QStringList());
    }

    // Every value set here differs from its default, for example sorting 2, 1 against -1, 0, so a
    // filter that was not cleared shows up.
    void clearedFiltersReadTheirDefaults()
    {
        TemporarySettings settings;
        FiltersInteractor filters(settings.store.get(), nullptr);
        filters.setSorting(2, 1);
        filters.setStageFilter({4, 5});
        filters.setDistanceFilter(1500);
        filters.setCompletedAtDates(QStringLiteral("a"), QStringLiteral("b"));
        filters.setShowExecuted(true);
        filters.setHideOverdue(false);
        filters.setNotificationIsVksFilter(1);
        // This flag is stored in the same group as the filters, so clearing must remove single
        // keys and not the whole group.
        REQUIRE_WRITTEN(settings.store->setTrackRecordingRunning(true));

        filters.clearFilters();

        checkDefaults(filters);
        // Only the filter keys go; the execution's own state stays.
        QCOMPARE(storedKeys(settings), QStringList({QStringLiteral("IS_RUNNING")}));
    }

    void serverFilterSetIsPassedOn()
    {
        RestClient client;
        client.transport.server.setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/actor/filters"), 200,
                                         R"({"issue_type_filters":[{"id":3,"name":"Проверка"}]})");
        FiltersInteractor filters(client.transport.settings.store.get(), client.repository.get());
        FiltersItem delivered;
        QVERIFY(settles([&](auto done, auto error) { filters.getFiltersForTest(storing(&delivered, done), error); }));
        QCOMPARE(delivered.issueTypes, QList<IssueTypeFilterItem>({IssueTypeFilterItem(3, QStringLiteral("Проверка"))}));

        // Replaces the reply for the same path, so the second fetch meets a failure.
        client.transport.server.setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/actor/filters"), 500,
                                         R"({"message":"Нет доступа"})");
        QString message;
        QVERIFY(settles([&](auto done, auto error) {
            filters.getFiltersForTest([done](const FiltersItem &) { done(); }, error);
        }, &message));
        // Only part of the text is checked, which leaves room for other words around the server's
        // message.
        QVERIFY(message.contains(QStringLiteral("Нет доступа")));
    }
};

TELVARION_TEST(FiltersInteractorTest)
#include "FiltersInteractorTest.moc"
