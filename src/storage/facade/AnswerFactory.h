#pragma once

#include "engine/answers/Answer.h"
#include "model/content/answers/AnsweredGeoPointItem.h"
#include "model/content/answers/TrackPoint.h"
#include "model/content/produced/ProducedChainItem.h"
#include "storage/dao/ExecutionDao.h"
#include "storage/facade/ComponentItemFactory.h"

#include <QList>
#include <QPair>
#include <QSharedPointer>
#include <QString>

class DatabaseManager;

/**
 * Builds the typed answer of a stored answer row, with what it reads besides the row: the entity
 * values of a choice, the points of a track or polygon, and the produced chains of a chain manager.
 */
class AnswerFactory
{
public:
    /** items builds the component items a produced chain is checked with; it builds answers here. */
    AnswerFactory(DatabaseManager *database, ComponentItemFactory *items);

    /** The typed answer of a stored row; throws std::invalid_argument "Unknown answer type" outside kinds 1 to 26. */
    QSharedPointer<Answer> createAnswer(const AnsweredComponentData &row, const ValidationItem &validation);

    /** In stored order. */
    QList<EntityValueData> getEntityValues(int executionId, int componentId) const;
    QList<EntityValueData> getEntityValuesBySId(const QString &sExecutionId, int componentId) const;
    QList<TrackPoint> getAnsweredTrackPoints(const ComponentIdItem &key) const;
    /** In the order they were saved. */
    QList<AnsweredGeoPointItem> getAnsweredGeoPoints(const ComponentIdItem &key) const;

private:
    using ComponentLookups = ComponentItemFactory::ComponentLookups;

    ExecutionDao *executionDao() const;
    QSharedPointer<Answer> rebuildChainManager(const AnsweredComponentData &row);
    ProducedChainItem rebuildProducedChain(const AnsweredComponentData &manager, const AnsweredChainData &instance,
                                           int index, const QList<AnsweredComponentData> &components,
                                           const ComponentLookups &lookups, const QList<LabelData> &labels,
                                           const QList<GroupByData> &groupBys);

    DatabaseManager *m_database;
    ComponentItemFactory *m_items;
    // The produced chain instances (chain, answered position) being rebuilt, outermost first: a chain
    // manager nested in its own produced chain would otherwise rebuild for ever.
    QList<QPair<int, int>> m_rebuildPath;
};
