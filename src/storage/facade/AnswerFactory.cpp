/*
 * Rebuilds typed answers from stored rows, the reverse of AnswerColumns::write. createAnswer picks
 * the class by component type and takes the value from the row, adding entity values, track points
 * or polygon points from the database where the kind needs them. A chain manager is rebuilt from
 * its produced chain instances, and the label texts of an instance come from createAnswer again,
 * so managers inside chains lead to recursion. m_rebuildPath holds the instances being rebuilt at
 * the moment and stops cycles and excessive depth; each entry must be removed when its instance is
 * done.
 */
#include "AnswerFactory.h"

#include "engine/answers/AddressAnswer.h"
#include "engine/answers/ChainManagerAnswer.h"
#include "engine/answers/attachments/AudioAnswer.h"
#include "engine/answers/attachments/FileDocumentAnswer.h"
#include "engine/answers/attachments/GalleryAnswer.h"
#include "engine/answers/attachments/PaperTemplatesAnswer.h"
#include "engine/answers/attachments/VideoAnswer.h"
#include "engine/answers/choice/ExternalCheckBoxAnswer.h"
#include "engine/answers/choice/ExternalListAnswer.h"
#include "engine/answers/choice/MultiChoiceAnswer.h"
#include "engine/answers/choice/MultiChoicePhotoAnswer.h"
#include "engine/answers/choice/SingleChoiceAnswer.h"
#include "engine/answers/choice/SingleChoicePhotoAnswer.h"
#include "engine/answers/geo/GeoAnswer.h"
#include "engine/answers/geo/PolygonAnswer.h"
#include "engine/answers/geo/TrackAnswer.h"
#include "engine/answers/geo/WriteTrackAnswer.h"
#include "engine/answers/text/CalendarAnswer.h"
#include "engine/answers/text/ConfirmAnswer.h"
#include "engine/answers/text/DateAnswer.h"
#include "engine/answers/text/FloatAnswer.h"
#include "engine/answers/text/GeneratorUinAnswer.h"
#include "engine/answers/text/IntAnswer.h"
#include "engine/answers/text/QRCodeAnswer.h"
#include "engine/answers/text/StringAnswer.h"
#include "engine/answers/text/TimeAnswer.h"
#include "storage/database/DatabaseManager.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// Deeper produced chains than this are an error of the content, not followed.
constexpr int maxProducedChainDepth = 64;

// The result has as many entries as the input: a value that does not convert becomes 0 and is not
// dropped, so the other entries keep their places.
QList<int> variantsToInts(const QVector<QVariant> &values)
{
    QList<int> ints;
    ints.reserve(values.size());
    for (const QVariant &value : values)
        ints.append(value.toInt());
    return ints;
}

// Cuts the fraction toward zero, so 7.9 gives 7 and -7.9 gives -7. NaN, infinity and numbers
// outside the int range, such as 2147483648, give no value. The check has to precede the cast,
// because converting such a double to int is undefined behaviour.
boost::optional<int> truncatedInt(const boost::optional<double> &value)
{
    if (!value || !std::isfinite(*value) || *value < std::numeric_limits<int>::min()
        || *value > std::numeric_limits<int>::max())
        return boost::none;
    return int(*value);
}

// Text that is not a JSON array yields an empty list. An element that is not an object still
// yields an item, with id 0, an empty url and size 0, because the lookups fall back to their
// defaults.
QList<PaperTemplateItem> paperTemplatesFromText(const QString &text)
{
    QList<PaperTemplateItem> templates;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    for (const QJsonValue &value : document.array()) {
        const QJsonObject object = value.toObject();
        const QJsonValue size = object.value(QStringLiteral("size"));
        // The size goes through a QVariant to reach 64 bits: 3000000000 bytes does not fit an int,
        // and toInt() alone would give 0. A missing size makes the conversion report failure, and
        // the fallback toInt() then gives 0.
        const QVariant wide = size.toVariant();
        bool ok = false;
        const qint64 bytes = wide.toLongLong(&ok);
        templates.append(PaperTemplateItem(object.value(QStringLiteral("id")).toInt(),
                                           object.value(QStringLiteral("url")).toString(), ok ? bytes : size.toInt(),
                                           false));
    }
    return templates;
}

// Anything but a JSON object, broken or empty text included, gives a default-constructed address
// instead of an error.
ServerAddressResponse addressFromText(const QString &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    return document.isObject() ? ServerAddressResponse::fromJson(document.object()) : ServerAddressResponse();
}

// A value that is not a map becomes an empty map and keeps its place in the list.
QList<QVariantMap> variantsToMaps(const QVector<QVariant> &values)
{
    QList<QVariantMap> maps;
    maps.reserve(values.size());
    for (const QVariant &value : values)
        maps.append(value.toMap());
    return maps;
}

// QMultiMap keeps the values of one key newest first: they are read back in stored order.
QList<EntityValueData> plainValues(QList<VaskEntityValueData> values)
{
    // The list was passed by value, so only this copy is reversed. Values inserted as 1, 2, 3
    // arrive as 3, 2, 1 and leave as 1, 2, 3.
    std::reverse(values.begin(), values.end());
    QList<EntityValueData> plain;
    plain.reserve(values.size());
    for (const VaskEntityValueData &value : values)
        plain.append(value);
    return plain;
}

// Gathers what the point readers below need to find their rows: execution, chain, position and
// component. The text id stays empty, as those queries do not use it.
ComponentIdItem keyOf(const AnsweredComponentData &row)
{
    return ComponentIdItem(row.id, row.chainId, row.answeredPosition, row.questionId, row.executionId, QString());
}

} // namespace

// Both pointers are stored and later used without a null check, so they must be valid whenever an
// answer is created.
AnswerFactory::AnswerFactory(DatabaseManager *database, ComponentItemFactory *items)
    : m_database(database)
    , m_items(items)
{
}

// The DAO is asked of the database manager on each call and not kept here.
ExecutionDao *AnswerFactory::executionDao() const
{
    return m_database->executionDao();
}

// Returns a new answer for the row's component type, or throws std::invalid_argument for a type
// without a case; it does not return null for an unknown type. The validation is handed to those
// answer classes that take one and is not applied here. A new component type needs a case here
// and, if its value lives in the row's columns, a matching one in AnswerColumns::write.
QSharedPointer<Answer> AnswerFactory::createAnswer(const AnsweredComponentData &row, const ValidationItem &validation)
{
    QSharedPointer<Answer> answer;
    switch (row.componentType.value()) {
    // The row holds only what was selected; the values to choose from are read from the database
    // by execution and component. The selection is passed on as stored, without a check that it
    // still occurs among those values.
    case ComponentType::ListSingleChoice:
        answer.reset(new SingleChoiceAnswer(row.listAnswer.toList(), getEntityValues(row.executionId, row.id),
                                            row.subChainsColors));
        break;
    // The column is a double shared by the numeric kinds, so it is narrowed here; a number that
    // does not fit an int reads as no answer.
    case ComponentType::InputInt:
        answer.reset(new IntAnswer(truncatedInt(row.numericAnswer), validation));
        break;
    case ComponentType::InputFloat:
        answer.reset(new FloatAnswer(row.numericAnswer, validation));
        break;
    case ComponentType::InputString:
        answer.reset(new StringAnswer(row.stringAnswer, validation));
        break;
    case ComponentType::ListMultipleChoice:
        answer.reset(new MultiChoiceAnswer(row.listAnswer.toList(), getEntityValues(row.executionId, row.id)));
        break;
    case ComponentType::Geo:
        answer.reset(new GeoAnswer(row.checkInAnswer));
        break;
    // Track points are kept apart from the row, so this case costs a query and uses the row only
    // for its key.
    case ComponentType::WriteTrack:
        answer.reset(new WriteTrackAnswer(getAnsweredTrackPoints(keyOf(row))));
        break;
    case ComponentType::Track:
        answer.reset(new TrackAnswer(getAnsweredTrackPoints(keyOf(row))));
        break;
    case ComponentType::Photo:
        answer.reset(new GalleryAnswer(variantsToInts(row.listAnswer), validation,
                                       PhotoCheckData::listFromJsonString(row.suspect)));
        break;
    case ComponentType::Video:
        answer.reset(new VideoAnswer(variantsToInts(row.listAnswer)));
        break;
    case ComponentType::Document:
        answer.reset(new FileDocumentAnswer(variantsToInts(row.listAnswer)));
        break;
    case ComponentType::Date:
        answer.reset(new DateAnswer(row.stringAnswer, validation));
        break;
    case ComponentType::DateTime:
        answer.reset(new CalendarAnswer(row.stringAnswer, validation));
        break;
    case ComponentType::Time:
        answer.reset(new TimeAnswer(row.stringAnswer));
        break;
    case ComponentType::Polygon:
        answer.reset(new PolygonAnswer(getAnsweredGeoPoints(keyOf(row))));
        break;
    // May come back into createAnswer for the components of the produced chains; see
    // rebuildChainManager for what bounds that.
    case ComponentType::ChainManager:
        answer = rebuildChainManager(row);
        break;
    case ComponentType::Audio:
        answer.reset(new AudioAnswer(variantsToInts(row.listAnswer), boost::none, validation, row.minDurationMSec,
                                     row.maxDurationMSec));
        break;
    case ComponentType::SingleChoicePhoto:
        answer.reset(
            new SingleChoicePhotoAnswer(row.listAnswer.toList(), getEntityValues(row.executionId, row.id)));
        break;
    case ComponentType::MultiChoicePhoto:
        answer.reset(new MultiChoicePhotoAnswer(row.listAnswer.toList(), getEntityValues(row.executionId, row.id)));
        break;
    case ComponentType::QrCode:
        answer.reset(new QRCodeAnswer(row.stringAnswer, validation));
        break;
    case ComponentType::PaperTemplates:
        answer.reset(new PaperTemplatesAnswer(paperTemplatesFromText(row.stringAnswer)));
        break;
    case ComponentType::Confirm:
        answer.reset(new ConfirmAnswer(truncatedInt(row.numericAnswer), validation));
        break;
    case ComponentType::Uin:
        answer.reset(new GeneratorUinAnswer(row.stringAnswer, validation));
        break;
    case ComponentType::ExternalList:
        answer.reset(new ExternalListAnswer(variantsToMaps(row.listAnswer)));
        break;
    case ComponentType::ExternalCheckBox:
        answer.reset(new ExternalCheckBoxAnswer(variantsToMaps(row.listAnswer)));
        break;
    case ComponentType::Address:
        answer.reset(new AddressAnswer(addressFromText(row.stringAnswer), validation));
        break;
    // Inside a produced chain this exception is caught while a label is built, so one unknown
    // component costs only its text. For a direct call it reaches the caller.
    default:
        throw std::invalid_argument("Unknown answer type");
    }
    // Saving the answer again must keep where it was given.
    answer->geoData = row.geoValue;
    return answer;
}

// Reads the chain id from numericAnswer and the positions of the instances from listAnswer, loads
// the stored instances and builds one ProducedChainItem for each that passes the checks below.
// Labels, group-bys and components are queried once per chain and shared by its instances, so the
// number of these queries does not grow with the number of positions.
QSharedPointer<Answer> AnswerFactory::rebuildChainManager(const AnsweredComponentData &row)
{
    const QList<int> positions = variantsToInts(row.listAnswer);
    // No chain id means the manager has produced nothing: the result carries -1, which write turns
    // back into an unset column. Returning here also avoids the queries below.
    if (!row.numericAnswer)
        return QSharedPointer<Answer>(new ChainManagerAnswer(-1, {}));
    const int chainId = int(*row.numericAnswer);
    const ExecutionDao *dao = executionDao();
    const QList<LabelData> labels = dao->getLabelsByChain(row.executionId, chainId);
    const QList<GroupByData> groupBys = dao->getGroupByByChain(row.executionId, chainId);
    const QList<AnsweredChainData> instances = dao->getAnsweredChainsAtPositions(row.executionId, chainId, positions);
    const QList<AnsweredComponentData> chainComponents =
        dao->getAnsweredComponentsByExecutionAndChain(row.executionId, chainId);
    // Every instance holds the same components: their parameters, permissions and entities are read
    // once for all, and each instance's rows are found by position.
    const ComponentLookups lookups = m_items->componentLookups(row.executionId, chainComponents);
    // Groups the rows by position once, so an instance does not have to search the whole chain.
    // With 3 components at each of positions 0 and 1, the six rows become two lists of three.
    QHash<int, QList<AnsweredComponentData>> componentsAt;
    for (const AnsweredComponentData &component : chainComponents)
        componentsAt[component.answeredPosition].append(component);

    QList<ProducedChainItem> produced;
    // The index also counts instances skipped by the checks below. rebuildProducedChain uses it to
    // find the checked flag, so skipping the first instance must not shift the flags of the later
    // ones.
    for (int index = 0; index < instances.size(); ++index) {
        const AnsweredChainData &instance = instances.at(index);
        const QPair<int, int> path(instance.id, instance.answeredPosition);
        // The path holds only the instances still open above this call. Suppose chain 5 at
        // position 0 has a label on a chain manager that again lists chain 5 at position 0:
        // building the label would return here without end. The pair is found on the path and left
        // out of the inner manager, while the outer one is still completed. The same instance may
        // be built again later, once its entry is gone.
        if (m_rebuildPath.contains(path)) {
            qWarning() << "Produced chain" << instance.id << "at position" << instance.answeredPosition
                       << "holds its own chain manager; not rebuilt again";
            continue;
        }
        // Catches long nesting in which no pair repeats. The check runs before the append, so 64
        // levels are built and an instance on the 65th is left out.
        if (m_rebuildPath.size() >= maxProducedChainDepth) {
            qWarning() << "Produced chains nested deeper than" << maxProducedChainDepth << "levels in execution"
                       << row.executionId << "; chain" << instance.id << "not rebuilt";
            continue;
        }
        // From here on every way out must remove the entry again, hence the removal both in the
        // catch block and after it. An entry left behind would make later rebuilds take this
        // instance for its own ancestor and skip it, and would use up one level of the depth
        // limit.
        m_rebuildPath.append(path);
        try {
            produced.append(rebuildProducedChain(row, instance, index, componentsAt.value(instance.answeredPosition),
                                                 lookups, labels, groupBys));
        } catch (...) {
            m_rebuildPath.removeLast();
            throw;
        }
        m_rebuildPath.removeLast();
    }
    return QSharedPointer<Answer>(new ChainManagerAnswer(chainId, produced));
}

// Builds one instance from data the caller has already loaded: validity from its components, texts
// for labels and group-bys, then colour, checked flag and images. components must hold only the
// rows of this instance's position, since nothing here filters by position. An instance without
// components counts as valid.
ProducedChainItem AnswerFactory::rebuildProducedChain(const AnsweredComponentData &manager,
                                                      const AnsweredChainData &instance, int index,
                                                      const QList<AnsweredComponentData> &components,
                                                      const ComponentLookups &lookups,
                                                      const QList<LabelData> &labels,
                                                      const QList<GroupByData> &groupBys)
{
    // The instance is valid while every component's item is; the first invalid one ends the checks.
    bool valid = true;
    for (int position = 0; valid && position < components.size(); ++position) {
        const AnsweredComponentData &component = components.at(position);
        // Parameters are optional: a component without an entry is passed on with a null pointer.
        // Otherwise the pointer leads into lookups, which the caller keeps alive during the call.
        const auto params = lookups.params.constFind(component.id);
        const ComponentItem item =
            m_items->makeComponentItem(component, params != lookups.params.constEnd() ? &*params : nullptr,
                                       lookups.permissions.value(component.questionId), lookups.entities,
                                       lookups.entityValues);
        valid = item.isValid();
    }

    // The text form of the instance's component a label or group-by names.
    const auto textOf = [&](int componentId) {
        // Takes the first row with the wanted id and a usable type, and gives an empty text if
        // there is none or its answer cannot be built. The failure is logged and kept here, so one
        // bad component does not cost the whole chain. If the component is itself a chain manager,
        // createAnswer goes one level deeper, which is where m_rebuildPath matters. An empty
        // validation is passed because only the text of the answer is used.
        for (const AnsweredComponentData &component : components) {
            const int kind = component.componentType.value();
            if (component.id != componentId || kind == 0 || kind == ComponentType::Unknown)
                continue;
            try {
                return createAnswer(component, ValidationItem())->stringAnswer();
            } catch (const std::exception &error) {
                qWarning() << "Label of component" << componentId << "not built:" << error.what();
            }
        }
        return QString();
    };
    QList<ProducedChainLabel> chainLabels;
    // A label whose text comes out empty is still added, with its prefix and postfix, so the list
    // has one entry per stored label.
    for (const LabelData &label : labels) {
        chainLabels.append(ProducedChainLabel(label.questionComponentId, label.prefix,
                                              textOf(label.questionComponentId), label.postfix, label.type));
    }
    QList<ProducedChainGroupBy> chainGroupBys;
    for (const GroupByData &groupBy : groupBys) {
        chainGroupBys.append(ProducedChainGroupBy(groupBy.questionComponentId, groupBy.prefix,
                                                  textOf(groupBy.questionComponentId), groupBy.postfix));
    }

    const int position = instance.answeredPosition;
    // The instance's own colour wins; the manager's row is asked only when it is empty, and by
    // position, not by index.
    const QString color = !instance.color.isEmpty() ? instance.color : manager.subChainsColors.value(position);
    // The flags are matched by the instance's place in the list, unlike the colours and images,
    // which go by position. With instances at positions 0, 2 and 5 and flags true, false, the one
    // at 2 is unchecked and the one at 5, having no flag, counts as checked.
    const bool checked = index < manager.isChainCheckedAnswer.size() ? manager.isChainCheckedAnswer.at(index) : true;
    return ProducedChainItem(instance.id, position, manager.executionId, chainLabels, chainGroupBys, valid, checked,
                             color, manager.subChainsImages.value(position),
                             manager.subChainsImagesCodes.value(position), manager.sExecutionId);
}


// The query takes a list of components, so a single one is wrapped in a list and its values are
// picked out of the result. A component without values gives an empty list.
QList<EntityValueData> AnswerFactory::getEntityValues(int executionId, int componentId) const
{
    return plainValues(executionDao()->getEntityValuesForComponents(executionId, {componentId}).values(componentId));
}

// Same as getEntityValues, but finds the execution by its text id.
QList<EntityValueData> AnswerFactory::getEntityValuesBySId(const QString &sExecutionId, int componentId) const
{
    return plainValues(
        executionDao()->getEntityValuesBySIdForComponents(sExecutionId, {componentId}).values(componentId));
}

// Points keep the order in which the DAO returns them; unlike the polygon points below, they are
// not sorted here.
QList<TrackPoint> AnswerFactory::getAnsweredTrackPoints(const ComponentIdItem &key) const
{
    QList<TrackPoint> points;
    for (const AnsweredTrackPointData &row :
         executionDao()->getAnsweredTrackPoints(key.executionId, key.chainId, key.answeredPosition, key.componentId))
        points.append(TrackPoint::fromRow(row));
    return points;
}

// The order of the points is part of the answer: joined in another order, the same corners give a
// different outline. The rows are therefore sorted by id before they are converted.
QList<AnsweredGeoPointItem> AnswerFactory::getAnsweredGeoPoints(const ComponentIdItem &key) const
{
    QList<AnsweredGeoPointData> rows =
        executionDao()->getAnsweredGeoPoints(key.executionId, key.chainId, key.answeredPosition, key.componentId);
    // Ids grow with every insert: their order is the order the points were saved in.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const AnsweredGeoPointData &a, const AnsweredGeoPointData &b) { return a.id < b.id; });
    QList<AnsweredGeoPointItem> points;
    for (const AnsweredGeoPointData &row : rows)
        points.append(AnsweredGeoPointItem::fromRow(row));
    return points;
}
