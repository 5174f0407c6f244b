/*
 * Declares the storage interface for what an execution's components hold: their parameters, the
 * entities, the entity values and the attachments of those values. The save functions take whole
 * lists or a reserve and report success as a bool, while the const getters return containers by
 * value. Rows are addressed by the local execution id, by the server-side text id, or by both, and
 * some lookups are narrowed further to components or to one value. The class declares no data
 * members, so an object of it carries nothing from one call to the next.
 */
#pragma once

#include "model/content/ComponentParamsData.h"
#include "model/content/ReserveData.h"
#include "model/content/VaskComponentParamsData.h"
#include "model/content/entities/AttachmentEntityData.h"
#include "model/content/entities/EntityData.h"
#include "model/content/entities/EntityValueData.h"
#include "model/content/entities/VaskEntityData.h"
#include "model/content/entities/VaskEntityValueData.h"

#include <boost/optional.hpp>

#include <QList>
#include <QMap>
#include <QMultiMap>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

/**
 * The parameters of the components of an execution, their entities, the values of the entities and
 * the attachments of the values.
 */
class ExecutionEntityTables
{
public:
    /* The two overloads differ only in the element type of the list. A bare {} fits both and does
       not compile, so an empty list has to be passed with its type named. */
    [[nodiscard]] bool saveComponentParams(const QList<VaskComponentParamsData> &params, bool replace);
    [[nodiscard]] bool saveComponentParams(const QList<ComponentParamsData> &params, bool replace);
    [[nodiscard]] bool saveEntities(const QList<VaskEntityData> &entities, bool replace);
    /* Takes the entities from a ReserveData instead of a list. There is no overload for a list of
       EntityData, the type getEntitiesByExecution returns. */
    [[nodiscard]] bool saveEntities(const ReserveData &reserve, bool replace);
    [[nodiscard]] bool saveEntityValues(const QList<VaskEntityValueData> &values, bool replace);
    [[nodiscard]] bool saveEntityValues(const QList<EntityValueData> &values, bool replace);
    [[nodiscard]] bool saveAttachmentEntities(const QList<AttachmentEntityData> &attachments, bool replace);

    QList<ComponentParamsData> getComponentParamsByExecution(int executionId) const;
    QList<ComponentParamsData> getComponentParamsByExecutionAndComponent(int executionId, int componentId) const;
    QList<ComponentParamsData> getComponentParamsForComponents(int executionId, const QList<int> &componentIds) const;
    QList<VaskComponentParamsData> getComponentParamsByExecutionAndSId(int executionId,
                                                                       const QString &sExecutionId) const;

    QList<EntityData> getEntitiesByExecution(int executionId) const;
    /* A QMap holds one entity per key, whereas the value lookups for components return a
       QMultiMap, where one key can carry several values. */
    QMap<int, EntityData> getEntitiesForComponents(int executionId, const QList<int> &componentIds) const;
    QMap<int, VaskEntityData> getEntitiesBySIdForComponents(const QString &sExecutionId,
                                                            const QList<int> &componentIds) const;
    QList<VaskEntityData> getEntitiesByExecutionAndSId(int executionId, const QString &sExecutionId) const;

    QList<EntityValueData> getEntityValuesByExecution(int executionId) const;
    /* Returns the Vask type although it is asked by the local id, unlike
       getEntityValuesByExecution. */
    QMultiMap<int, VaskEntityValueData> getEntityValuesForComponents(int executionId,
                                                                     const QList<int> &componentIds) const;
    QMultiMap<int, VaskEntityValueData> getEntityValuesBySIdForComponents(const QString &sExecutionId,
                                                                          const QList<int> &componentIds) const;
    QList<VaskEntityValueData> getEntityValuesByExecutionAndSId(int executionId, const QString &sExecutionId) const;

    QList<AttachmentEntityData> getAttachmentEntitiesByExecution(int executionId) const;
    QList<AttachmentEntityData> getAttachmentEntitiesByExecutionAndSId(int executionId,
                                                                       const QString &sExecutionId) const;
    /* The value id is a QVariant, so the signature does not fix whether it is a number or a text. */
    QList<AttachmentEntityData> getAttachmentEntitiesByComponentAndValue(int executionId, int componentId,
                                                                         const QVariant &entityValueId) const;
    QList<AttachmentEntityData> getAttachmentEntitiesByValueAndComponent(int executionId, int componentId,
                                                                         const QVariant &entityValueId) const;
};
