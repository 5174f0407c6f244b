#pragma once

#include "api/dimensions/DimensionsRequest.h"
#include "model/content/answers/AnsweredComponentData.h"
#include "model/content/attachments/ComponentIdItem.h"
#include "model/params/blocks/ServerCollectionData.h"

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
    using ErrorCallback = std::function<void(const QString &message)>;
    using CollectionSuccess = std::function<void(const QList<VaskDimensionData> &, const PagingResponse &)>;

    CollectionQueries(LocalStorage *storage, ApiRepository *api, TaskProgress *taskProgress);

    /** What TaskProgressInteractor::getCollectionValues promises. */
    void getCollectionValues(const ServerCollectionData &collection, const QString &search, int page,
                             const ComponentIdItem &asking, const CollectionSuccess &onSuccess,
                             const ErrorCallback &onError);
    /** The collection values whose "_id" equals the id. */
    void findCollectionValue(const ServerCollectionData &collection, const QVariant &id,
                             const CollectionSuccess &onSuccess, const ErrorCallback &onError);
    /** Empties the stored answers whose collection filter takes its value from the changed source answer. */
    void clearCollectionDependents(const AnsweredComponentData &source);

private:
    boost::optional<DimensionsRequest> collectionRequest(const ServerCollectionData &collection,
                                                         const QString &search, int page,
                                                         const ComponentIdItem &asking,
                                                         const ErrorCallback &onError) const;
    boost::optional<QVariant> collectionFilterValue(const CollectionValue &source,
                                                    const ComponentIdItem &asking) const;
    QVariant chosenEntityField(const AnsweredComponentData &choice, const QString &field) const;

    LocalStorage *m_storage;
    ApiRepository *m_api;
    TaskProgress *m_taskProgress;
};
