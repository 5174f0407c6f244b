#pragma once

#include "../interactors/TaskListFixture.h"
#include "TestPositionSource.h"

#include "common/pages/InfoConnectionsModel.h"
#include "business/task_progress/graph/TaskStateManager.h"
#include "device/connman/CDBNetworkManager.h"
#include "interactors/NetworkStateInteractor.h"
#include "interactors/filters/FiltersInteractor.h"
#include "interactors/tasks/TaskListInteractor.h"
#include "interactors/tasks/TasksProgressListInteractor.h"
#include "viewmodels/lists/TaskStateModel.h"

#include <QJsonArray>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>

#include <cmath>

/** A clock standing still at this local time. */
inline LocalClock fixedClock(const QDateTime &now)
{
    return [now] { return now; };
}

/** The local time every list test runs at: 10 February 2024, 12:00. */
inline QDateTime testNow()
{
    return QDateTime(QDate(2024, 2, 10), QTime(12, 0));
}

/** The latitude `metres` north of the equator on the meridian 0, as the distance formula sees it. */
inline double latitudeAt(double metres)
{
    return metres / 6371000.0 * 180.0 / M_PI;
}

/** One cached task of a list kind under a map marker. */
inline TaskItem cachedTask(int executionId, const QString &type, int markerId = -1)
{
    TaskItem task;
    task.executionId = executionId;
    task.type = type;
    task.name = QStringLiteral("task %1").arg(executionId);
    task.markerId = markerId;
    return task;
}

/** A cached task of a list kind, changed as the test needs. */
inline TaskItem taskWith(int executionId, const QString &type, const std::function<void(TaskItem &)> &change)
{
    TaskItem task = cachedTask(executionId, type);
    change(task);
    return task;
}

inline qint64 at(const QDateTime &time)
{
    return time.toSecsSinceEpoch();
}

/**
 * The task-list view models' surroundings: the real interactors over the local server and a
 * migrated task cache, the user settings, a position service fed by hand (standing at 0, 0 once
 * `standAtOrigin` ran) and the message service, watched for busy levels and messages.
 */
struct ListsFixture : TaskListFixture
{
    QPointer<TestPositionSource> source;
    std::unique_ptr<GeoManager> positions;
    CDBNetworkManager networkManager;
    NetworkStateInteractor networkState{client.repository.get(), &networkManager};
    TaskListInteractor taskLists{&tasks};
    TasksProgressListInteractor mapPosition{settings()};
    FiltersInteractor filtersInteractor{settings(), client.repository.get()};
    TaskStateManager taskStates{&tasks, nullptr, nullptr, nullptr};
    TaskStateModel taskStateModel{&taskStates};
    InfoConnectionsModel info;
    QStringList events;

    explicit ListsFixture(DatabaseManager *database)
        : TaskListFixture(database)
    {
        GeoManagerOptions options;
        options.sourceFactory = [this](QObject *parent) {
            source = new TestPositionSource(parent);
            return source.data();
        };
        options.cellDataDir = cellFolder.path();
        positions = std::make_unique<GeoManager>(settings(), nullptr, options);
        QObject::connect(&info, &InfoConnectionsModel::showBusyIndicator, [this] { events << "busy"; });
        QObject::connect(&info, &InfoConnectionsModel::hideBusyIndicator, [this] { events << "idle"; });
        QObject::connect(&info, &InfoConnectionsModel::showMessage,
                         [this](const QString &message) { events << "message: " + message; });
    }

    /** A value of the user INI's "execution" group as it stands in the file. */
    QVariant storedExecutionValue(const QString &key)
    {
        QSettings stored(client.transport.settings.dir.filePath(QStringLiteral("user.ini")), QSettings::IniFormat);
        stored.beginGroup(QStringLiteral("execution"));
        return stored.value(key);
    }

    void standAtOrigin() { source->deliver(TestPositionSource::fix(0.0, 0.0)); }

    /** The task-list requests the server received, and those of them for the completed tasks. */
    int taskRequests() const { return taskRequestBodies().size(); }
    int completedTaskRequests() const
    {
        int count = 0;
        for (const QJsonObject &body : taskRequestBodies())
            count += body.value(QStringLiteral("actualities")).toArray().contains(10) ? 1 : 0;
        return count;
    }
};
