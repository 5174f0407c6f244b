/*
 * Carries one value row of an entity, tied to its entity, component and execution by their ids,
 * and compares it by value over all eight fields.
 */
#pragma once

#include <QString>
#include <QVariant>

/** One value of an entity (table "entityvaluedata"). */
struct EntityValueData
{
    /** A number or a text, as the server sent it. */
    QVariant id;
    int entityId = 0;
    int componentId = 0;
    int executionId = 0;
    QString name;
    QString entityName;
    int position = 0;
    /** Preselected. */
    bool isChecked = false;

    /* Leaves id an invalid variant, whereas EntityValueItem starts with the int 0; code that turns
       one into the other has to mind the difference. */
    EntityValueData() = default;
    EntityValueData(const QVariant &id, int entityId, int componentId, int executionId, const QString &name,
                    const QString &entityName, int position, bool isChecked)
        : id(id)
        , entityId(entityId)
        , componentId(componentId)
        , executionId(executionId)
        , name(name)
        , entityName(entityName)
        , position(position)
        , isChecked(isChecked)
    {
    }

    bool operator==(const EntityValueData &other) const
    {
        /* The ids are compared as variants, so for a number against a text Qt's own conversion
           rules decide; the other fields compare exactly. */
        return id == other.id && entityId == other.entityId && componentId == other.componentId
            && executionId == other.executionId && name == other.name && entityName == other.entityName
            && position == other.position && isChecked == other.isChecked;
    }
    bool operator!=(const EntityValueData &other) const { return !(*this == other); }
};
