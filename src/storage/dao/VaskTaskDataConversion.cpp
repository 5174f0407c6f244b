/*
 * Builds a task row from a platform reply: the shared fields are copied first, then the form
 * decides which id of the reply identifies the row and which source it gets.
 */
#include "VaskTaskDataConversion.h"

#include "common/constants/TaskKinds.h"

TaskDbItem makeVaskTaskData(const ServerVaskReserveData &reply, VaskTaskEntryForm form)
{
    TaskDbItem task;
    task.name = reply.name;
    task.required = reply.required;
    task.canPerform = reply.canPerform;
    task.standardEntityId = reply.standardEntityId;
    task.plannedStartTime = 0;
    task.plannedFinishTime = 0;
    task.distance = 0.0;
    if (form == VaskTaskEntryForm::Submission) {
        task.sExecutionId = reply.execution.sId;
        task.taskSource = TaskSources::notices;
    } else {
        // Only this form fills the type and the document id; a submission leaves both at their
        // defaults.
        task.sExecutionId = reply.guid;
        task.vaskType = reply.type;
        task.docId = reply.docId;
        task.taskSource = TaskSources::vaskActivities;
    }
    return task;
}
