/*
 * Carries one entity row with the component and execution it belongs to, compares it by value and
 * prints it for developers.
 */
#pragma once

#include <QString>

/** An entity that list components take their values from (table "entitydata"). */
struct EntityData
{
    /* The three ids start at -1, not at 0 as in EntityValueData, so a default row here does not
       match the entityId of a default value there. */
    int id = -1;
    int componentId = -1;
    int executionId = -1;
    QString name;

    EntityData() = default;
    EntityData(int id, int componentId, int executionId, const QString &name)
        : id(id)
        , componentId(componentId)
        , executionId(executionId)
        , name(name)
    {
    }

    /** Developer text: {id: 1, componentId: 2, executionId: 3, name: "..."}. */
    QString toString() const
    {
        /* A default row gives {id: -1, componentId: -1, executionId: -1, name: ""}. */
        return QStringLiteral("{id: ") + QString::number(id) + QStringLiteral(", componentId: ")
            + QString::number(componentId) + QStringLiteral(", executionId: ") + QString::number(executionId)
            + QStringLiteral(", name: \"") + name + QStringLiteral("\"}");
    }

    bool operator==(const EntityData &other) const
    {
        return id == other.id && componentId == other.componentId && executionId == other.executionId
            && name == other.name;
    }
    bool operator!=(const EntityData &other) const { return !(*this == other); }
};
