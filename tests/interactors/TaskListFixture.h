/*
 * Puts both task-list interactors on one REST client, one database and one settings store, so that
 * a test can script the server, run an interactor and look at what reached the cache. A test first
 * sets the replies with replyFilters and replyTasks, then starts an interactor, and afterwards
 * reads the tasks repository, the settings or taskRequestBodies. The free functions supply JSON: a
 * parser for expected objects and a ready filter set.
 */
#pragma once

#include "RequireWritten.h"
#include "NetworkTestSupport.h"
#include "../storage/DatabaseFixture.h"

#include "device/position/GeoManager.h"
#include "interactors/filters/FilterRepository.h"
#include "interactors/tasks/ProgressTasksListInteractor.h"
#include "interactors/tasks/TasksExecutedRootInteractor.h"
#include "storage/repositories/TaskRepository.h"

#include <QJsonDocument>

#include <memory>

/**
 * The task-list interactors over the real REST client against a local server, a freshly migrated
 * database and a position service that stands at the given device position.
 */
struct TaskListFixture
{
    static constexpr double deviceLatitude = 10.0;
    static constexpr double deviceLongitude = 20.0;

    /* The order of the members matters: the filter repository takes a pointer out of the client
       while it is constructed, and the interactors keep to raw pointers. Destruction runs in
       reverse, so the interactors go first and the client last. */
    RestClient client;
    QTemporaryDir cellFolder;
    TaskRepository tasks;
    FilterRepository filters;
    std::unique_ptr<GeoManager> geoManager;
    std::unique_ptr<ProgressTasksListInteractor> progress;
    std::unique_ptr<TasksExecutedRootInteractor> executed;

    explicit TaskListFixture(DatabaseManager *database)
        : tasks(database), filters(client.repository.get(), database)
    {
        DatabaseFixture::freshDatabase();
        /* The stamp has to be in the settings before GeoManager is created: with no live position
           source, this stored one is what gives the device its position. */
        REQUIRE_WRITTEN(settings()->setLastGeoStamp(GeoStamp(QDateTime::currentDateTime(), deviceLatitude, deviceLongitude, 5, 0)));
        GeoManagerOptions options;
        /* A null source keeps the position plugins of the host out of the test, so no real fix can
           replace the stored stamp. */
        options.sourceFactory = [](QObject *) -> QGeoPositionInfoSource * { return nullptr; };
        options.cellDataDir = cellFolder.path();
        geoManager = std::make_unique<GeoManager>(settings(), nullptr, options);
        progress = std::make_unique<ProgressTasksListInteractor>(client.repository.get(), &filters, &tasks,
                                                                 settings(), geoManager.get());
        executed = std::make_unique<TasksExecutedRootInteractor>(client.repository.get(), &filters, &tasks,
                                                                 geoManager.get());
    }

    SettingsStore *settings() { return client.transport.settings.store.get(); }
    TestHttpServer &server() { return client.transport.server; }

    void replyFilters(const QByteArray &body, int status = 200)
    {
        server().setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/actor/filters"), status, body);
    }
    void replyTasks(const QByteArray &body, int status = 200)
    {
        server().setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/actor/executions"), status, body);
    }

    /** The bodies of the task-list requests the server received, in order. */
    QList<QJsonObject> taskRequestBodies() const
    {
        /* Method and path are both compared, which leaves the filter requests out. A body that is
           not a JSON object still takes its place in the list, as an empty object. */
        QList<QJsonObject> bodies;
        for (const TestHttpServer::Request &request : client.transport.server.requests()) {
            if (request.method == QLatin1String("POST") && request.path == QLatin1String("/api/v1/actor/executions"))
                bodies.append(QJsonDocument::fromJson(request.body).object());
        }
        return bodies;
    }
};

inline QJsonObject jsonObject(const QByteArray &text)
{
    /* Text that does not parse gives an empty object and no error, so a typing slip in the
       expected JSON shows up as a failed comparison. */
    return QJsonDocument::fromJson(text).object();
}

/**
 * A filter set with two distance entries (4 first), the stage-type filter and three list filters
 * of which only "Важность" is kept locally: "фильтр " has a trailing blank, and the global "фильтр"
 * is of kind distance.
 */
inline QByteArray filterSetReply()
{
    /* Entry 9 comes without a value, and entries 12 and 14 without filter_attribute, so absent
       fields are read here too. */
    return R"({"filters":[
        {"id":4,"name":"Расстояние","type":"distance","filter_attribute":7,
         "value":{"distance":"10","lat":1.5,"lon":2.5}},
        {"id":9,"name":"Другое расстояние","type":"distance","filter_attribute":8},
        {"id":11,"name":"Важность","type":"list","filter_attribute":3,
         "value":{"items":[{"id":1,"name":"Высокая","position":1},{"id":2,"name":"Низкая","position":2}]}},
        {"id":12,"name":"фильтр ","type":"list","value":{"items":[{"id":5,"name":"x","position":1}]}},
        {"id":13,"name":"stage_type","type":"list","filter_attribute":5,
         "value":{"items":[{"id":21,"name":"Опросы","position":1},{"id":22,"name":"Прочее","position":2},
                           {"id":23,"name":"Задания","position":3}]}}],
      "global_filters":[
        {"id":14,"name":"фильтр","type":"distance","value":{"items":[{"id":6,"name":"y","position":1}]}}]})";
}
