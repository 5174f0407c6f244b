/*
 * Turns stored answer rows into component items by joining each row with its parameters,
 * permission, entity and entity values, then asking the answer factory for the typed answer.
 * toComponentItems reads those tables for the rows of one question and hands them to
 * makeComponentItem row by row; getComponentItem sends a single row down the same path.
 * componentLookups reads the same tables for rows that may span several questions, grouped so that
 * they can be passed to makeComponentItem. The factory keeps no rows between calls, so each call
 * queries the database again.
 */
#include "ComponentItemFactory.h"

#include "engine/evaluator/leaves/ExpressionAnswer.h"
#include "model/content/entities/EntityValuePhotoItem.h"
#include "model/params/blocks/ConfirmParams.h"
#include "storage/database/DatabaseManager.h"
#include "storage/facade/AnswerFactory.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>

ComponentItemFactory::ComponentItemFactory(DatabaseManager *database, AnswerFactory *answers)
    : m_database(database)
    , m_answers(answers)
{
}

ExecutionDao *ComponentItemFactory::executionDao() const
{
    return m_database->executionDao();
}

// Turns a stored validation reference into a plain JSON value. The stored value is expected to be
// a string of JSON text; anything that is not a string, or whose text is neither an object nor an
// array, comes out as null. An object gives a value only if it names a component. For [{"value":
// 5}, {"question_component_id": 7}], where the answer of component 7 evaluates to 9, the result is
// [5, 9].
QJsonValue ComponentItemFactory::resolvedComponentValue(int executionId, const QJsonValue &storedValue) const
{
    const QJsonDocument document = QJsonDocument::fromJson(storedValue.toString().toUtf8());
    const auto answerValue = [&](const QJsonValue &componentId) -> QJsonValue {
        const QList<AnsweredComponentData> rows =
            executionDao()->getAnsweredComponentsByExecutionAndId(executionId, componentId.toInt());
        // A component without a stored row gives null, so inside an array it still takes up a
        // place.
        if (rows.isEmpty())
            return QJsonValue(QJsonValue::Null);
        // An answer that cannot be evaluated becomes null here, because makeComponentItem calls
        // this method outside its own try block.
        try {
            return QJsonValue::fromVariant(ExpressionAnswer(rows.first()).evaluate());
        } catch (const std::exception &error) {
            qWarning() << "Answer of component" << componentId.toInt() << "is no value:" << error.what();
            return QJsonValue(QJsonValue::Null);
        }
    };
    const QString componentKey = QStringLiteral("question_component_id");
    if (document.isObject()) {
        const QJsonObject object = document.object();
        return object.contains(componentKey) ? answerValue(object.value(componentKey)) : QJsonValue(QJsonValue::Null);
    }
    if (document.isArray()) {
        QJsonArray values;
        for (const QJsonValue &element : document.array()) {
            const QJsonObject object = element.toObject();
            // A component reference wins when an element has both keys. An element with neither,
            // or one that is no object, is dropped, so later values move up.
            if (object.contains(componentKey))
                values.append(answerValue(object.value(componentKey)));
            else if (object.contains(QStringLiteral("value")))
                values.append(object.value(QStringLiteral("value")));
        }
        return values;
    }
    return QJsonValue(QJsonValue::Null);
}

// The maps are searched by component id, so permissions must be the map read for this row's
// question, which is one entry of ComponentLookups::permissions. A null params means that the
// component has no stored parameters; the pointer is not kept after the call.
ComponentItem ComponentItemFactory::makeComponentItem(const AnsweredComponentData &row,
                                                      const ComponentParamsData *params,
                                                      const QMap<int, ComponentPermission> &permissions,
                                                      const QMap<int, EntityData> &entities,
                                                      const QMultiMap<int, VaskEntityValueData> &entityValues)
{
    ComponentItem item;
    item.key = ComponentIdItem(row.id, row.chainId, row.answeredPosition, row.questionId, row.executionId,
                               row.sExecutionId);
    item.header = row.header;
    item.isRequired = row.isRequired;
    item.isVisible = row.isVisible;
    item.startTime = row.startTime;
    item.endTime = row.endTime;
    item.position = row.position;
    item.isNeedGeo = row.isNeedGeo;
    item.geoValue = row.geoValue;
    item.answerStatus = row.answerStatus;
    item.enabledElements = row.enabledElements;
    item.code = row.code;
    // A component absent from the map gets the value of a default-constructed ComponentPermission.
    item.permission = permissions.value(row.id).value();

    const auto entity = entities.constFind(row.id);
    if (entity != entities.constEnd()) {
        const int kind = row.componentType.value();
        const bool withPhotos = kind == ComponentType::SingleChoicePhoto || kind == ComponentType::MultiChoicePhoto;
        QList<QSharedPointer<EntityValueItem>> values;
        // QMultiMap keeps the values of one key newest first: read them back in stored order.
        QList<VaskEntityValueData> stored = entityValues.values(row.id);
        std::reverse(stored.begin(), stored.end());
        for (const VaskEntityValueData &value : stored) {
            // Either source is enough to check a value: its own stored flag, or its id in the
            // row's list answer.
            const bool checked = value.isChecked || row.listAnswer.contains(value.id);
            // Attachments are queried once per value, and only for the two photo kinds.
            if (withPhotos) {
                QStringList images;
                for (const AttachmentEntityData &attachment :
                     executionDao()->getAttachmentEntitiesByValueAndComponent(row.executionId, row.id, value.id))
                    images.append(attachment.url);
                values.append(QSharedPointer<EntityValueItem>(
                    new EntityValuePhotoItem(value.id, value.name, value.position, checked, false, images)));
            } else {
                values.append(QSharedPointer<EntityValueItem>(
                    new EntityValueItem(value.id, value.name, value.position, checked, false)));
            }
        }
        item.entity = ComponentEntity(entity->id, entity->name, values);
    }

    // This block has to run before the answer is built, because createAnswer takes the validation
    // set here. Without params the validation stays at its default and only the gallery flag is
    // set.
    if (params) {
        item.validation = ValidationItem(params->validationType, params->validationValue, params->errorMessage,
                                         resolvedComponentValue(row.executionId, params->validationComponentValue));
        item.inputType = params->inputType;
        item.fixedSize = params->fixedSize;
        item.isLocationManualInput = params->isLocationManualInput;
        item.dateFilters = params->dateFilters;
        item.hintText = params->hintText;
        item.placeholder = params->placeholder;
        item.hasInputDimension = params->hasInputDimension;
        item.inputDimensionValue = params->inputDimensionValue;
        item.isSourceGallery = params->isSourceGallery;
        if (!params->warning.isEmpty())
            item.warning = ComponentWarningData::fromJson(params->warning);
        item.confirmType = ConfirmParams::fromJson(params->confirm).type;
        item.addressParams = AddressParams::fromJson(params->address);
        item.kbk = params->kbk;
        item.urn = params->urn;
        item.collection = params->collectionData;
        item.isSignRequired = params->isSignRequired;
        item.noConfirm = params->noConfirm;
        item.autostart = params->autostart;
        item.distanceFilter = params->distanceFilter;
        item.forceSend = params->forceSend;
        if (params->printSettings)
            item.printSettings = DocumentFileSettings::fromParams(*params->printSettings);
        item.colorSettings = params->colorSettings;
    } else {
        item.isSourceGallery = true;
    }

    // One unreadable row must not take the whole question down: it stays, without an answer.
    try {
        item.answer = m_answers->createAnswer(row, item.validation);
    } catch (const std::exception &error) {
        qWarning() << "No answer for component" << row.id << "of execution" << row.executionId << ":"
                   << error.what();
    }
    return item;
}

// Reads the tables for rows that may belong to different questions. The rows must share the given
// execution and the chain of the first row, as the queries use only those. For rows of components
// 4, 5 and 4 again, all of question 2, the ids collected are 4 and 5, and permissions are read
// once, for question 2.
ComponentItemFactory::ComponentLookups
ComponentItemFactory::componentLookups(int executionId, const QList<AnsweredComponentData> &rows) const
{
    ComponentLookups lookups;
    if (rows.isEmpty())
        return lookups;
    QList<int> componentIds;
    QHash<int, QList<int>> idsByQuestion;
    QSet<int> seen;
    for (const AnsweredComponentData &row : rows) {
        if (seen.contains(row.id))
            continue;
        seen.insert(row.id);
        componentIds.append(row.id);
        idsByQuestion[row.questionId].append(row.id);
    }
    const ExecutionDao *dao = executionDao();
    for (const ComponentParamsData &params : dao->getComponentParamsForComponents(executionId, componentIds)) {
        // The first parameters found for a component are kept, which matches the search in
        // toComponentItems; a bare insert would leave the last ones instead.
        if (!lookups.params.contains(params.componentId))
            lookups.params.insert(params.componentId, params);
    }
    const int chainId = rows.first().chainId;
    // Permissions are read for one question at a time, so each question gets its own call with
    // just its own component ids.
    for (auto question = idsByQuestion.cbegin(); question != idsByQuestion.cend(); ++question) {
        lookups.permissions.insert(question.key(),
                                   dao->getComponentPermissions(executionId, chainId, question.key(), question.value()));
    }
    lookups.entities = dao->getEntitiesForComponents(executionId, componentIds);
    lookups.entityValues = dao->getEntityValuesForComponents(executionId, componentIds);
    return lookups;
}

// The rows must share execution, chain and question: the queries take all three from the first
// row, so a row of another question would be matched against permissions read for the first one's.
// A component id that occurs twice still gives two items.
QList<ComponentItem> ComponentItemFactory::toComponentItems(const QList<AnsweredComponentData> &rows)
{
    QList<ComponentItem> items;
    if (rows.isEmpty())
        return items;
    const AnsweredComponentData &first = rows.first();
    QList<int> componentIds;
    componentIds.reserve(rows.size());
    for (const AnsweredComponentData &row : rows)
        componentIds.append(row.id);
    const ExecutionDao *dao = executionDao();
    const QList<ComponentParamsData> params = dao->getComponentParamsForComponents(first.executionId, componentIds);
    const QMap<int, ComponentPermission> permissions =
        dao->getComponentPermissions(first.executionId, first.chainId, first.questionId, componentIds);
    const QMap<int, EntityData> entities = dao->getEntitiesForComponents(first.executionId, componentIds);
    const QMultiMap<int, VaskEntityValueData> entityValues =
        dao->getEntityValuesForComponents(first.executionId, componentIds);

    items.reserve(rows.size());
    for (const AnsweredComponentData &row : rows) {
        const auto found = std::find_if(params.cbegin(), params.cend(), [&](const ComponentParamsData &candidate) {
            return candidate.componentId == row.id;
        });
        // The pointer leads into the local params list, which outlives the call. A component
        // without parameters passes null.
        items.append(makeComponentItem(row, found != params.cend() ? &*found : nullptr, permissions, entities,
                                       entityValues));
    }
    return items;
}

// None means that no row matches. A row whose answer cannot be built still gives an item, since it
// goes through toComponentItems, and of several matching rows the first is used.
boost::optional<ComponentItem> ComponentItemFactory::getComponentItem(int executionId, int chainId,
                                                                      int answeredPosition, int componentId)
{
    const QList<AnsweredComponentData> rows =
        executionDao()->getAnsweredComponentsByAnsweredChainAndId(executionId, chainId, answeredPosition, componentId);
    if (rows.isEmpty())
        return boost::none;
    return toComponentItems({rows.first()}).value(0);
}
