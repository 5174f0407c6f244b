#pragma once

#include "engine/answers/ComponentItem.h"
#include "storage/dao/ExecutionDao.h"

#include <boost/optional.hpp>

#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QMultiMap>

class AnswerFactory;
class DatabaseManager;

/**
 * Builds the component items of stored answer rows: the row's fields, its parameters, permission
 * and entity, and its typed answer. The tables an item reads besides its row are read once for a
 * set of rows.
 */
class ComponentItemFactory
{
public:
    /** What the items of a set of rows read besides the rows, each table read once for all of them. */
    struct ComponentLookups
    {
        QHash<int, ComponentParamsData> params;
        /** By question id, as a question's permissions are read. */
        QHash<int, QMap<int, ComponentPermission>> permissions;
        QMap<int, EntityData> entities;
        QMultiMap<int, VaskEntityValueData> entityValues;
    };

    /** answers builds the typed answer of each item. */
    ComponentItemFactory(DatabaseManager *database, AnswerFactory *answers);

    /** One item per row, in order; a row whose answer cannot be built gives an item without answer. */
    QList<ComponentItem> toComponentItems(const QList<AnsweredComponentData> &rows);
    boost::optional<ComponentItem> getComponentItem(int executionId, int chainId, int answeredPosition,
                                                    int componentId);
    ComponentItem makeComponentItem(const AnsweredComponentData &row, const ComponentParamsData *params,
                                    const QMap<int, ComponentPermission> &permissions,
                                    const QMap<int, EntityData> &entities,
                                    const QMultiMap<int, VaskEntityValueData> &entityValues);
    ComponentLookups componentLookups(int executionId, const QList<AnsweredComponentData> &rows) const;

private:
    ExecutionDao *executionDao() const;
    QJsonValue resolvedComponentValue(int executionId, const QJsonValue &storedValue) const;

    DatabaseManager *m_database;
    AnswerFactory *m_answers;
};
