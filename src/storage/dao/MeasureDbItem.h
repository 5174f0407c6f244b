/*
 * Holds one measure row as a plain value that can be copied and compared field by field.
 */
#pragma once

#include <QString>

/** One stored measure of a task (table taskmeasuredbitem); dbId is the server's measure id. */
struct MeasureDbItem
{
    int dbId = 0;
    int taskId = 0;
    int entityId = 0;
    QString entityName;
    QString type;
    int entityValueId = 0;
    QString entityValueName;

    /* The default form leaves all ids 0 and all texts null. */
    MeasureDbItem() = default;
    MeasureDbItem(int dbId, int taskId, int entityId, const QString &entityName, const QString &type,
                  int entityValueId, const QString &entityValueName)
        : dbId(dbId), taskId(taskId), entityId(entityId), entityName(entityName), type(type),
          entityValueId(entityValueId), entityValueName(entityValueName)
    {
    }

    /* Every field counts, so two items with the same dbId but a different entityValueName are
       unequal. A null and an empty QString compare equal. A new field must be added here too. */
    bool operator==(const MeasureDbItem &other) const
    {
        return dbId == other.dbId && taskId == other.taskId && entityId == other.entityId
            && entityName == other.entityName && type == other.type
            && entityValueId == other.entityValueId && entityValueName == other.entityValueName;
    }
    bool operator!=(const MeasureDbItem &other) const { return !(*this == other); }
};
