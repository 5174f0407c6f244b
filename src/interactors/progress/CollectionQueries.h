#pragma once

#include "api/dimensions/DimensionsRequest.h"
#include "model/content/answers/AnsweredComponentData.h"
#include "model/content/attachments/ComponentIdItem.h"
#include "model/params/blocks/ServerCollectionData.h"
#include "network/NetworkCallbacks.h"

#include <boost/optional.hpp>

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

class ApiRepository;
class LocalStorage;
class TaskProgress;
struct PagingResponse;
struct VaskDimensionData;

/**
 * The queries of external lists: a page of a collection's values, with the filters that take their value
 * from another component's stored answer, and the answers emptied when that answer changes.
 */
class CollectionQueries
{
public:
    using ErrorCallback = ::ErrorCallback;
    using CollectionSuccess = std::function<void(const QList<VaskDimensionData> &, const PagingResponse &)>;

    CollectionQueries(LocalStorage *storage, ApiRepository *api, TaskProgress *taskProgress);

    /** What TaskProgressInteractor::getCollectionValues promises. */
    void getCollectionValues(const ServerCollectionData &collection, const QString &search, int page,
                             const ComponentIdItem &asking, const CollectionSuccess &onSuccess,
                             const ErrorCallback &onError);
    /**
     * The collection values whose "_id" equals the id, filtered as the asking component's search is (its
     * own execution's answers, whatever execution is loaded).
     */
    void findCollectionValue(const ServerCollectionData &collection, const QVariant &id, const ComponentIdItem &asking,
                             const CollectionSuccess &onSuccess, const ErrorCallback &onError);
    /**
     * After a stored answer went from before (none: the component had no row) to after: when its chosen
     * values changed, the stored answers whose collection filter reads it there were chosen from what it
     * offered before, and are emptied. The rows emptied; none when they could not be written.
     */
    boost::optional<QList<AnsweredComponentData>> sourceChanged(const boost::optional<AnsweredComponentData> &before,
                                               const AnsweredComponentData &after);

private:
    /**
     * Empties the stored answers whose collection filter takes its value from the source answer; those rows,
     * or none when they could not be written.
     */
    boost::optional<QList<AnsweredComponentData>> clearCollectionDependents(const AnsweredComponentData &source);
    boost::optional<DimensionsRequest> collectionRequest(const ServerCollectionData &collection,
                                                         const QString &search, int page,
                                                         const ComponentIdItem &asking,
                                                         const ErrorCallback &onError) const;
    /**
     * The row of a filter's source that a chain instance reads: its own repetition's, else the one of the
     * chain instance whose chain manager produced it (and so up the managers), else the source's only row,
     * else the main chain's.
     */
    const AnsweredComponentData *filterSourceRow(const QList<AnsweredComponentData> &rows, int executionId,
                                                 int chainId, int answeredPosition) const;
    boost::optional<QVariant> collectionFilterValue(const CollectionValue &source,
                                                    const ComponentIdItem &asking) const;
    QVariant chosenEntityField(const AnsweredComponentData &choice, const QString &field) const;

    LocalStorage *m_storage;
    ApiRepository *m_api;
    TaskProgress *m_taskProgress;
};
