/*
 * Builds the server queries behind external lists and empties stored answers once the answer that
 * filtered them changes. Both searches go through collectionRequest, which resolves each filter to
 * a literal or to a value read from a stored answer. The reverse path starts at sourceChanged and
 * looks for the answers that read the changed row. Both paths choose the source row through
 * filterSourceRow, so the search and the emptying agree on which repetition an answer depends on.
 */
#include "CollectionQueries.h"

#include "business/task_progress/progress/TaskProgress.h"
#include "interactors/progress/ProgressText.h"
#include "network/ApiRepository.h"
#include "storage/facade/LocalStorage.h"

#include <QDebug>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>

using ProgressText::text;

namespace {

// Chain managers whose produced chains hold chain managers again are followed this deep at most.
constexpr int maxChainManagerDepth = 64;

// Compares the position alone, so the list is expected to hold one component's rows. The pointer
// leads into the caller's list and is valid only while that list lives unchanged.
const AnsweredComponentData *rowAt(const QList<AnsweredComponentData> &rows, int answeredPosition)
{
    const auto found = std::find_if(rows.cbegin(), rows.cend(), [answeredPosition](const AnsweredComponentData &row) {
        return row.answeredPosition == answeredPosition;
    });
    return found == rows.cend() ? nullptr : &*found;
}

/** Whether the chain manager's answer lists the chain instance among those it produced. */
bool produces(const AnsweredComponentData &manager, int chainId, int answeredPosition)
{
    // The numeric answer is the produced chain's id and the list answer its positions: 7 with [0,
    // 2] produced chain 7 at position 2, but not at position 1.
    if (!manager.numericAnswer || int(*manager.numericAnswer) != chainId)
        return false;
    return std::any_of(manager.listAnswer.cbegin(), manager.listAnswer.cend(),
                       [answeredPosition](const QVariant &position) { return position.toInt() == answeredPosition; });
}

} // namespace

CollectionQueries::CollectionQueries(LocalStorage *storage, ApiRepository *api, TaskProgress *taskProgress)
    : m_storage(storage)
    , m_api(api)
    , m_taskProgress(taskProgress)
{
}

void CollectionQueries::getCollectionValues(const ServerCollectionData &collection, const QString &search,
                                                 int page, const ComponentIdItem &asking,
                                                 const CollectionSuccess &onSuccess, const ErrorCallback &onError)
{
    const boost::optional<DimensionsRequest> request = collectionRequest(collection, search, page, asking, onError);
    if (request)
        m_api->getVaskDimensionsWithFilter(*request, onSuccess, onError);
}

void CollectionQueries::findCollectionValue(const ServerCollectionData &collection, const QVariant &id,
                                            const ComponentIdItem &asking, const CollectionSuccess &onSuccess,
                                            const ErrorCallback &onError)
{
    boost::optional<DimensionsRequest> request = collectionRequest(collection, QString(), 0, asking, onError);
    if (!request)
        return;
    // The id condition joins the asking component's own filters instead of replacing them.
    request->filters.append(DimensionFilter(QStringLiteral("_id"), QStringLiteral("eq"), id));
    m_api->getVaskDimensionsWithFilter(*request, onSuccess, onError);
}

boost::optional<DimensionsRequest> CollectionQueries::collectionRequest(const ServerCollectionData &collection,
                                                                             const QString &search, int page,
                                                                             const ComponentIdItem &asking,
                                                                             const ErrorCallback &onError) const
{
    if (collection.name.isEmpty()) {
        onError(NetworkFailure(text("Пустое имя коллекции элементов"), NetworkFailure::Unaddressable));
        return boost::none;
    }
    DimensionsRequest request(collection.name, search, page, collection.fields);
    for (const CollectionFilter &filter : collection.filters) {
        // A literal value wins over a collectionValue; a filter with neither still goes out, with
        // a null value.
        if (!filter.value.isNull() || !filter.collectionValue) {
            request.filters.append(DimensionFilter(filter.field, filter.filterOperator, filter.value));
            continue;
        }
        // None and a null QVariant differ here: none drops the filter, so the search runs wider,
        // while null is sent as the filter's value.
        const boost::optional<QVariant> value = collectionFilterValue(*filter.collectionValue, asking);
        if (value)
            request.filters.append(DimensionFilter(filter.field, filter.filterOperator, *value));
    }
    return request;
}

const AnsweredComponentData *CollectionQueries::filterSourceRow(const QList<AnsweredComponentData> &rows,
                                                                int executionId, int chainId,
                                                                int answeredPosition) const
{
    if (const AnsweredComponentData *same = rowAt(rows, answeredPosition))
        return same;
    // The source repeats with a chain that holds, directly or further up, the manager that produced the asking
    // chain: the repetition read is the one that manager stands in. Managers are read only here, so that a
    // search whose source is in its own chain reads the source's rows alone.
    boost::optional<QList<ComponentParamsData>> params;
    // The instance whose producer is sought, one level up per turn. Say the asking row is in chain
    // 5 at position 2, and a manager in chain 3 at position 1 answered 5 with [0, 2]: the source's
    // row at position 1 is returned, or, without one, the producer of chain 3 at position 1 is
    // sought next.
    int chain = chainId;
    int position = answeredPosition;
    for (int depth = 0; depth < maxChainManagerDepth; ++depth) {
        if (!params)
            params = m_storage->getExecutionComponentParams(executionId);
        boost::optional<AnsweredComponentData> parent;
        for (const ComponentParamsData &manager : qAsConst(*params)) {
            if (parent || manager.producedChainId != chain)
                continue;
            for (const AnsweredComponentData &row : m_storage->getComponentAnswers(executionId, manager.componentId)) {
                if (produces(row, chain, position)) {
                    // Copied, because the list this row belongs to is gone once the inner loop
                    // ends.
                    parent = row;
                    break;
                }
            }
        }
        // A manager standing in the very instance it produced would give the same chain and
        // position again, so the climb stops. Longer circles are ended by the depth limit.
        if (!parent || (parent->chainId == chain && parent->answeredPosition == position))
            break;
        if (const AnsweredComponentData *found = rowAt(rows, parent->answeredPosition))
            return found;
        chain = parent->chainId;
        position = parent->answeredPosition;
    }
    // A source outside the asking chain's line is its only answer, or the main chain's.
    return rows.size() == 1 ? &rows.first() : rowAt(rows, 0);
}

// Gives none when the source has no matching row or an unsupported type, a null value when its
// answer is empty or the chosen entity is not found, and otherwise the value to filter by.
boost::optional<QVariant> CollectionQueries::collectionFilterValue(const CollectionValue &source,
                                                                        const ComponentIdItem &asking) const
{
    // Only the named component's rows are read: the search runs on the GUI thread.
    const QList<AnsweredComponentData> rows =
        m_storage->getComponentAnswers(asking.executionId, source.questionComponentId);
    const AnsweredComponentData *answer =
        filterSourceRow(rows, asking.executionId, asking.chainId, asking.answeredPosition);
    if (!answer) {
        qWarning().noquote() << QStringLiteral("Component with id = %1 not founded, collection_value is empty")
                                    .arg(source.questionComponentId);
        return boost::none;
    }
    // The kind comes first: a text component's list answer is always empty, so it would go out as null.
    const int kind = answer->componentType.value();
    if (kind != ComponentType::ListSingleChoice && kind != ComponentType::ExternalList
        && kind != ComponentType::ExternalCheckBox) {
        qWarning().noquote() << QStringLiteral("Component type %1 not supported by filter, collection_value is empty")
                                    .arg(answer->componentType.toString());
        return boost::none;
    }
    if (answer->listAnswer.isEmpty()) {
        qWarning() << "Component answer is empty, collection_value is empty" << answer->id;
        return QVariant();
    }
    if (kind == ComponentType::ListSingleChoice)
        return chosenEntityField(*answer, source.collectionField);
    // Both external kinds give a list, even for one chosen entry. An entry without the field adds
    // an invalid QVariant, so the list stays as long as the answer.
    QVariantList values;
    for (const QVariant &entry : answer->listAnswer)
        values.append(entry.toMap().value(source.collectionField));
    return QVariant(values);
}

// Takes the chosen id from the answer and reads the field from the stored entity with that id. The
// caller must have checked that listAnswer is not empty, since first() is called on it.
QVariant CollectionQueries::chosenEntityField(const AnsweredComponentData &choice, const QString &field) const
{
    // The choice's own execution holds the entity values it was made from.
    const QMultiMap<int, VaskEntityValueData> stored =
        choice.sExecutionId.isEmpty()
            ? m_storage->getEntityValuesForComponents(choice.executionId, {choice.id})
            : m_storage->getEntityValuesBySIdForComponents(choice.sExecutionId, {choice.id});
    // QMultiMap::values gives the latest inserted first; reversing restores insertion order, so
    // with a repeated id the search below finds the one inserted first.
    QList<VaskEntityValueData> values = stored.values(choice.id);
    std::reverse(values.begin(), values.end());
    const QVariant chosenId = choice.listAnswer.first();
    const auto chosen = std::find_if(values.cbegin(), values.cend(), [&chosenId](const VaskEntityValueData &value) {
        return value.id == chosenId;
    });
    if (chosen == values.cend() || !chosen->complexValue)
        return QVariant();

    QJsonObject object = chosen->complexValue->toJson();
    QJsonValue value;
    // Walks a dotted path: for "a.b" over {"a": {"b": 5}} the first part moves into the inner
    // object and the second yields 5. A missing part gives an undefined value, which ends the walk
    // and becomes an invalid QVariant.
    for (const QString &part : field.split(QLatin1Char('.'))) {
        value = object.value(part);
        if (!value.isObject())
            break;
        object = value.toObject();
    }
    return value.toVariant();
}

boost::optional<QList<AnsweredComponentData>> CollectionQueries::sourceChanged(
    const boost::optional<AnsweredComponentData> &before, const AnsweredComponentData &after)
{
    // A row that did not exist counts as an empty answer: none to [] is no change, while none to
    // [3] is one. The empty list returned here means that nothing had to be emptied, unlike none,
    // which means a failed write.
    if (before ? before->listAnswer == after.listAnswer : after.listAnswer.isEmpty())
        return QList<AnsweredComponentData>();
    return clearCollectionDependents(after);
}

boost::optional<QList<AnsweredComponentData>> CollectionQueries::clearCollectionDependents(
    const AnsweredComponentData &source)
{
    const QList<AnsweredComponentData> sourceRows = m_storage->getComponentAnswers(source.executionId, source.id);
    QList<AnsweredComponentData> cleared;
    for (const ComponentParamsData &params : m_storage->getExecutionComponentParams(source.executionId)) {
        // The source is skipped even if its filter names itself, or its fresh answer would be
        // emptied at once.
        if (!params.collectionData || params.componentId == source.id)
            continue;
        const QList<CollectionFilter> &filters = params.collectionData->filters;
        // The same condition under which collectionRequest reads a stored answer, so the two must
        // change together; a filter with a literal value does not depend on the source.
        const bool named = std::any_of(filters.cbegin(), filters.cend(), [&source](const CollectionFilter &filter) {
            return filter.value.isNull() && filter.collectionValue
                && filter.collectionValue->questionComponentId == source.id;
        });
        if (!named)
            continue;
        for (AnsweredComponentData row : m_storage->getComponentAnswers(source.executionId, params.componentId)) {
            const AnsweredComponentData *read =
                filterSourceRow(sourceRows, source.executionId, row.chainId, row.answeredPosition);
            // Only rows that resolve to the changed repetition are emptied: after a change at
            // position 1, a dependent row that reads the source's row at position 0 keeps its
            // answer.
            if (row.listAnswer.isEmpty() || !read || read->chainId != source.chainId
                || read->answeredPosition != source.answeredPosition)
                continue;
            row.listAnswer.clear();
            cleared.append(row);
        }
    }
    if (cleared.isEmpty())
        return cleared;
    qInfo() << "The answers filtered by component" << source.id << "are emptied after its change:" << cleared.size();
    if (!m_storage->saveAnsweredComponents(cleared)) {
        qWarning() << "The answers filtered by component" << source.id << "were not emptied";
        return boost::none;
    }
    return cleared;
}
