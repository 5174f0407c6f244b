/*
 * Converts the stored answers of one execution into a request body. requestChains walks the
 * chains, their questions and their component items; answerValue turns the answer of each sent
 * item into the value the server gets, with a null QVariant standing for no answer. A
 * chain-manager answer leads from answerValue through producedChainsValue back into requestChains,
 * so these three recurse. The walk in m_walk is shared by all levels of that recursion and is what
 * ends it when chains contain each other.
 */
#include "business/task_progress/progress/AnswersRequestWriter.h"

#include "api/answers/ServerGeoPointValue.h"
#include "api/answers/ServerPolygonValue.h"
#include "api/answers/ServerTrackValue.h"
#include "business/task_progress/progress/AnsweredChainLookups.h"
#include "business/task_progress/progress/ServerTimeTexts.h"
#include "engine/answers/AddressAnswer.h"
#include "engine/answers/ChainManagerAnswer.h"
#include "engine/answers/ComponentItem.h"
#include "engine/answers/attachments/BaseAttachmentAnswer.h"
#include "engine/answers/attachments/GalleryAnswer.h"
#include "engine/answers/attachments/PaperTemplatesAnswer.h"
#include "engine/answers/choice/BaseChoiceAnswer.h"
#include "engine/answers/geo/GeoAnswer.h"
#include "engine/answers/text/ConfirmAnswer.h"
#include "engine/answers/text/FloatAnswer.h"
#include "engine/answers/text/IntAnswer.h"
#include "storage/facade/LocalStorage.h"

#include <algorithm>

namespace {

// forceSend overrides everything else. Otherwise the item must be visible and either have
// permission 0 or be an autostart one: a visible item with permission 1 and no autostart is not
// sent, a hidden one with forceSend is.
bool isSent(const ComponentItem &item)
{
    return (item.isVisible && (item.permission == 0 || item.autostart)) || item.forceSend;
}

QString typeWord(int typeId)
{
    switch (typeId) {
    case Answer::Audio: return QStringLiteral("audio");
    case Answer::Gallery: return QStringLiteral("gallery");
    case Answer::FileDocument: return QStringLiteral("document");
    case Answer::Video: return QStringLiteral("video");
    case Answer::Date: return QStringLiteral("date");
    case Answer::Calendar: return QStringLiteral("date_time");
    case Answer::Time: return QStringLiteral("time");
    case Answer::Float: return QStringLiteral("float");
    case Answer::Int: return QStringLiteral("int");
    case Answer::Confirm: return QStringLiteral("confirm");
    case Answer::Geo: return QStringLiteral("geo");
    case Answer::MultiChoice: return QStringLiteral("check_box");
    case Answer::MultiChoicePhoto: return QStringLiteral("check_box_gallery");
    case Answer::SingleChoice: return QStringLiteral("list");
    case Answer::SingleChoicePhoto: return QStringLiteral("list_gallery");
    case Answer::String: return QStringLiteral("text");
    case Answer::QRCode: return QStringLiteral("qr_code");
    case Answer::GeneratorUin: return QStringLiteral("uin");
    case Answer::ExternalList: return QStringLiteral("external_list");
    case Answer::ExternalCheckBox: return QStringLiteral("external_check_box");
    case Answer::Address: return QStringLiteral("address");
    case Answer::Polygon: return QStringLiteral("polygon");
    case Answer::Track: return QStringLiteral("track");
    case Answer::WriteTrack: return QStringLiteral("record_track");
    case Answer::ChainManager: return QStringLiteral("chain_manager");
    default: return QStringLiteral("UNKNOWN");
    }
}

/** The optional number of a numeric answer; null when unset. */
template<typename NumberAnswer>
QVariant numberValue(const Answer *answer)
{
    // The cast gives null for a missing answer or one of another class, and both end as a null
    // value. The second test asks whether a number is set, not whether it is nonzero, so an answer
    // of 0 is still sent.
    const auto *number = dynamic_cast<const NumberAnswer *>(answer);
    return number && number->value ? QVariant(*number->value) : QVariant();
}

// The four lists run in parallel: entry i of each describes point i, so every point must append to
// all of them.
QVariant trackValue(const QList<TrackPoint> &points)
{
    // A single point makes no track, so it counts as no answer, just like an empty list.
    if (points.size() <= 1)
        return QVariant();
    QList<QList<double>> location;
    QList<float> speed;
    QList<float> accuracy;
    QList<qint64> timeline;
    for (const TrackPoint &point : points) {
        location.append({point.latitude, point.longitude});
        speed.append(point.speed);
        accuracy.append(point.accuracy);
        timeline.append(point.time);
    }
    return ServerTrackValue(location, speed, accuracy, timeline).toVariantMap();
}

// Unlike a track, a polygon is sent from its first point on. Locations and times are parallel
// lists here too.
QVariant polygonValue(const QList<AnsweredGeoPointItem> &points)
{
    if (points.isEmpty())
        return QVariant();
    QList<QList<double>> location;
    QList<qint64> timeline;
    for (const AnsweredGeoPointItem &point : points) {
        location.append({point.latitude, point.longitude});
        timeline.append(point.startTime);
    }
    return ServerPolygonValue(location, timeline).toVariantMap();
}

} // namespace

// The storage is borrowed: it must outlive the writer and is used without a null check.
AnswersRequestWriter::AnswersRequestWriter(LocalStorage *storage)
    : m_storage(storage)
{
}

// Selections and questions are read once for the whole execution and then filtered for each chain
// by id and answered position. A nested call for produced chains reads them again.
ServerAnswersRequest AnswersRequestWriter::requestChains(int executionId, const QList<AnsweredChainData> &chains)
{
    ServerAnswersRequest request;
    const QList<SelectedChainData> selectedChains = m_storage->getSelectedChains(executionId);
    const QList<AnsweredQuestionData> questions = m_storage->getAnsweredQuestions(executionId);
    for (const AnsweredChainData &answeredChain : chains) {
        // The step has to be a named local. It keeps this chain on the walk until the end of the
        // iteration, while answerValue may come back into this method for nested chains, and its
        // destructor takes the chain off on every way out of the iteration.
        const ChainWalk::Step step(m_walk, executionId, answeredChain.id, answeredChain.answeredPosition);
        if (!step.entered())
            continue;
        ServerAnswerChainData chain(answeredChain.id);
        chain.selectedChainId = selectedChainIdOf(selectedChains, answeredChain);
        for (const AnsweredQuestionData &answeredQuestion : questionsOfChain(questions, answeredChain)) {
            ServerAnswerQuestionData question(answeredQuestion.id);
            QList<AnsweredComponentData> rows;
            QList<ComponentItem> items = m_storage->getQuestionComponentItemsAndRows(
                executionId, answeredChain.id, answeredChain.answeredPosition, answeredQuestion.id, rows);
            // Items and rows are matched by index, so both lists must come in the same order. If
            // their lengths differ, the surplus of the longer one is left out: 5 items and 4 rows
            // give 4 pairs.
            const int pairs = std::min(items.size(), rows.size());
            // The page lists a question while one of its components is shown; hidden whole, it stays off the
            // body too, unless a component of it is sent whatever it shows.
            bool shown = false;
            for (int index = 0; index < pairs; ++index) {
                ComponentItem &item = items[index];
                const AnsweredComponentData &row = rows.at(index);
                // This has to come before the skip below, so that a visible component that is not
                // sent still counts as shown.
                shown = shown || item.isVisible;
                if (!isSent(item))
                    continue;
                ServerAnswerComponentData component = item.serverComponent();
                component.answer = answerValue(item);
                if (item.answer && item.answer->typeId() == Answer::Gallery) {
                    if (const auto *gallery = dynamic_cast<const GalleryAnswer *>(item.answer.data()))
                        component.suspect = gallery->photoChecks;
                    // The checks in the stored row replace those held by the answer, which stay
                    // only when storage returns no row for the key.
                    const QList<AnsweredComponentData> stored = m_storage->getAnsweredComponent(
                        item.key.executionId, item.key.chainId, item.key.answeredPosition, item.key.componentId);
                    if (!stored.isEmpty())
                        component.suspect = PhotoCheckData::listFromJsonString(stored.first().suspect);
                }
                // The identifier, validity and required flag come from the stored row, not from
                // the item.
                component.uuid = row.uuid;
                component.isValid = row.componentType.isValid();
                component.required = row.isRequired;
                question.components.append(component);
            }
            // A shown question with nothing to send goes out with an empty component list, for
            // instance when its only component is visible but has permission 1 and no autostart.
            if (shown || !question.components.isEmpty())
                chain.questions.append(question);
        }
        if (!chain.questions.isEmpty())
            request.questionChains.append(chain);
    }
    return request;
}

// Picks the conversion by the type id, then casts to the matching class; a failed cast gives null
// instead of an error. The item is not const because its type word is written here.
QVariant AnswersRequestWriter::answerValue(ComponentItem &item)
{
    const Answer *answer = item.answer.data();
    // With no answer the id is -1. The type word is written before the return for a missing
    // answer, so such an item gets one as well.
    const int typeId = answer ? answer->typeId() : -1;
    // Paper templates are sent without a word of their own.
    if (typeId != Answer::PaperTemplates)
        item.typeWord = typeWord(typeId);
    if (!answer)
        return QVariant();

    switch (typeId) {
    case Answer::Audio:
    case Answer::Gallery:
    case Answer::FileDocument:
    case Answer::Video: {
        const auto *files = dynamic_cast<const BaseAttachmentAnswer *>(answer);
        if (!files || files->isEmpty())
            return QVariant();
        // The answer holds local attachment ids, and the server ids come from the stored
        // attachments. The result can therefore be empty although the answer is not, and audio,
        // gallery and document answers then send that empty list.
        const QVariant ids = attachmentServerIds(item, files->attachmentIds);
        // A video whose files are gone sends nothing rather than an empty list.
        if (typeId == Answer::Video && ids.toList().isEmpty())
            return QVariant();
        return ids;
    }
    case Answer::Calendar:
        return answer->isEmpty() ? QVariant() : QVariant(ServerTimeTexts::dateTimeToServer(answer->stringAnswer()));
    case Answer::Time:
        return answer->isEmpty() ? QVariant() : QVariant(ServerTimeTexts::timeToServer(answer->stringAnswer()));
    // These texts go out as they are stored, while the date-time and time answers above are
    // converted from local time to UTC.
    case Answer::Date:
    case Answer::ExternalList:
    case Answer::ExternalCheckBox:
        return answer->isEmpty() ? QVariant() : QVariant(answer->stringAnswer());
    case Answer::Float:
        return numberValue<FloatAnswer>(answer);
    case Answer::Int:
        return numberValue<IntAnswer>(answer);
    case Answer::Confirm:
        return numberValue<ConfirmAnswer>(answer);
    // Only the check-in point is sent; an answer without one counts as no answer.
    case Answer::Geo: {
        const auto *geo = dynamic_cast<const GeoAnswer *>(answer);
        if (!geo || !geo->checkIn)
            return QVariant();
        return ServerGeoPointValue({geo->checkIn->latitude, geo->checkIn->longitude}).toVariantMap();
    }
    case Answer::MultiChoice:
    case Answer::MultiChoicePhoto:
    case Answer::SingleChoice:
    case Answer::SingleChoicePhoto: {
        const auto *choice = dynamic_cast<const BaseChoiceAnswer *>(answer);
        if (!choice || choice->isEmpty())
            return QVariant();
        // A single choice sends a bare id and a multiple choice the whole list: with 7 selected,
        // the first sends 7 and the second a list holding 7. Taking the first id relies on the
        // empty check above.
        if (typeId == Answer::SingleChoice || typeId == Answer::SingleChoicePhoto)
            return choice->selectedIds.first();
        return choice->selectedIds;
    }
    case Answer::String:
    case Answer::QRCode:
    case Answer::GeneratorUin: {
        // Text made only of spaces counts as no answer, and other text loses its outer spaces.
        const QString text = answer->stringAnswer().trimmed();
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case Answer::Address: {
        const auto *address = dynamic_cast<const AddressAnswer *>(answer);
        return address ? QVariant(address->addressMap()) : QVariant();
    }
    case Answer::PaperTemplates: {
        const auto *templates = dynamic_cast<const PaperTemplatesAnswer *>(answer);
        if (!templates || templates->isEmpty())
            return QVariant();
        return templates->shortJsonArray().toVariantList();
    }
    // For polygons and tracks the answer object only selects the case; the points are read from
    // storage by the item's key.
    case Answer::Polygon:
        return polygonValue(m_storage->getAnsweredGeoPoints(item.key));
    case Answer::Track:
    case Answer::WriteTrack:
        return trackValue(m_storage->getAnsweredTrackPoints(item.key));
    case Answer::ChainManager:
        return producedChainsValue(item);
    // A kind without a case here has a null answer, but requestChains still adds its component to
    // the question.
    default:
        return QVariant();
    }
}

// The order and number of the ids follow what storage returns, not the list passed in.
QVariant AnswersRequestWriter::attachmentServerIds(const ComponentItem &item, const QList<int> &attachmentIds) const
{
    QVariantList serverIds;
    for (const AttachmentItem &file : m_storage->getFileAttachmentsByIds(item.key.executionId, attachmentIds))
        serverIds.append(file.serverId);
    return serverIds;
}

// The chains produced by one manager share a chain id and differ in answered position, so
// positions 0, 1 and 2 of one id are fetched as three answered chains.
QVariant AnswersRequestWriter::producedChainsValue(const ComponentItem &item)
{
    const auto *manager = dynamic_cast<const ChainManagerAnswer *>(item.answer.data());
    if (!manager || manager->isEmpty())
        return QVariant();
    QList<int> positions;
    for (const ProducedChainItem &produced : manager->producedChains)
        positions.append(produced.answeredPosition);
    const QList<AnsweredChainData> chains =
        m_storage->getAnsweredChains(item.key.executionId, manager->producedChainId, positions);
    // The chain that holds this manager is still on the walk during this call, so a produced chain
    // equal to it is skipped. If all are skipped, the manager sends the map of a request without
    // chains, not null.
    return requestChains(item.key.executionId, chains).toVariantMap();
}
