#pragma once

#include "model/content/entities/EntityValueItem.h"

#include <QList>
#include <QSharedPointer>
#include <QString>

/** The entity of a loaded choice component with the values it offers, in stored order. */
struct ComponentEntity
{
    /** 0 when the component has no entity. */
    int id = 0;
    QString name;
    /** Plain values, or photo values for the photo choice kinds. */
    QList<QSharedPointer<EntityValueItem>> values;

    ComponentEntity() = default;
    ComponentEntity(int id, const QString &name, const QList<QSharedPointer<EntityValueItem>> &values)
        : id(id)
        , name(name)
        , values(values)
    {
    }
};
