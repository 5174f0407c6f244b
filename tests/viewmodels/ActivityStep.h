#pragma once

#include "RequireWritten.h"
#include "../interactors/TaskDetailsFixture.h"

#include "api/activities/ServerActivityEventsData.h"
#include "model/convert/VaskReserveDataConversion.h"
#include "storage/dao/TaskRecordMappers.h"
#include "storage/dao/VaskTaskDataConversion.h"
#include "viewmodels/progress/TaskProgressViewModel.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

/** A form of an event step of activity type 3, appeal "ap", as the activity's roads store and open it. */
namespace ActivityStep {

/** Where the step's answers go. */
const QString kStepPath = QStringLiteral("/api/v1/actor/activity_type/3/appeals/ap/steps/update");

/**
 * The reply of a step of appeal "ap" of activity type 3 with the type and guid given, its JSON changed by edit
 * when given, the appeal's event step "t1" stored as the activity's events road stores it; empty when the
 * reply file cannot be read.
 */
inline boost::optional<ServerVaskReserveData> reply(TaskDetailsFixture &fixture, const QString &type,
                                                    const QString &guid,
                                                    const std::function<void(QJsonObject &)> &edit = {})
{
    // The stored reply of a notice submission is a form like any other.
    const QByteArray json = noticeSubmissionReply();
    if (json.isEmpty())
        return boost::none;
    QJsonObject object = QJsonDocument::fromJson(json).object();
    if (edit)
        edit(object);
    ServerVaskReserveData reply = ServerVaskReserveData::fromJson(object);
    reply.type = type;
    reply.guid = guid;
    const ServerEventTaskData step(QStringLiteral("t1"), QStringLiteral("k-t1"), 100, boost::none,
                                   QStringLiteral("e1"), boost::none, boost::none, QStringLiteral("Step"),
                                   QStringLiteral("form"), boost::none, false, false, false);
    ServerActivityEventsData steps(ServerSubserviceProcessData(QStringLiteral("s"), QStringLiteral("sg"),
                                                               QStringLiteral("p"), QStringLiteral("ap"), {}, {step}),
                                   ServerEventData());
    REQUIRE_WRITTEN(fixture.facade->database.taskDao()->saveActivityEvents(3, QStringLiteral("ap"), steps));
    return reply;
}

/** The form of step "t1" stored as its event road stores it and opened on the page; gives its local execution id. */
inline int storeAndOpen(TaskDetailsFixture &fixture, TaskProgressViewModel &model, const ServerVaskReserveData &reply)
{
    ServerVaskEventTasksData event;
    event.activeTaskId = QStringLiteral("t1");
    REQUIRE_WRITTEN(fixture.storage()->saveEventTaskRows(event));
    const int executionId = fixture.storage()->localExecutionId(reply.guid, reply.standardEntityId);
    REQUIRE_WRITTEN(fixture.storage()->saveVaskReserveDataList({makeVaskReserveDataByGuid(reply, executionId)}));
    TaskItem task = toTaskItem(makeVaskTaskData(reply, VaskTaskEntryForm::EventStep));
    task.executionId = executionId;
    REQUIRE_WRITTEN(fixture.tasks->saveTask(task));
    model.loadVaskDataAndBuildChains(executionId, reply.guid, QStringLiteral("my"), reply.standardEntityId);
    return executionId;
}

} // namespace ActivityStep
