// The task list reply and each task turned into the item the lists show.

#include "FuzzTarget.h"

#include "api/replies/TaskData.h"

TELVARION_FUZZ_TARGET(task_list)
{
    const QJsonDocument document = fuzzJson(input);
    QVector<TaskData> tasks;
    if (document.isArray())
        tasks = TaskData::listFromJson(document.array());
    else if (document.isObject())
        tasks.append(TaskData::fromJson(document.object()));
    for (const TaskData &task : qAsConst(tasks)) {
        const TaskItem item = toTaskItem(task);
        (void)item;
    }
}
