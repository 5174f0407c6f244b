/*
 * Converts the records of a filled-in form, from answered chains, questions and components to
 * track points, attachments, signers and sign requests, to database rows and back. Writers build a
 * map from column name to value, and readers fetch by the same names from a query already placed
 * on a row, so order does not matter but a renamed column must change on both sides. Lists and
 * maps are packed into single text columns, largely as JSON. Missing values are written as typed
 * NULLs, and each reader decides whether a NULL stays absent or becomes a default. No state is
 * kept between calls, and running the statements is left to the caller.
 */
#include "AnswerRows.h"

#include "common/utils/JsonUtils.h"
#include "common/utils/ListUtils.h"
#include "model/kinds/ShuffleType.h"
#include "storage/dao/DaoQueries.h"
#include "storage/dao/JsonTextColumns.h"
#include "storage/dao/RowValues.h"

using namespace RowValues;
using DaoQueries::optionalOrNull;
using DaoQueries::textOrNull;

namespace {

// Stored for a signer who belongs to an execution that has no sExecutionId, so the column is
// filled for such signers and NULL for those of an appeal.
const QString noServerId = QStringLiteral("-");

// -1 stands for "none" in these records; the column holds NULL.
QVariant idOrNull(int id)
{
    // A QVariant built from a type is null but still typed as an int; it does not hold the type's
    // number. Zero is an ordinary id here and is stored as 0.
    return id == -1 ? QVariant(QVariant::Int) : QVariant(id);
}

// Writes JSON booleans in list order, so a flag's index keeps its meaning when boolListOf reads
// the text back.
QString boolListText(const QList<bool> &flags)
{
    QJsonArray array;
    for (const bool flag : flags)
        array.append(flag);
    return jsonArrayToText(array);
}

QList<bool> boolListOf(const QSqlQuery &query, const char *column)
{
    QList<bool> flags;
    // Going through QVariant accepts a number as well as a JSON boolean: 1 reads as true, whereas
    // QJsonValue::toBool would give false for it.
    for (const QJsonValue &value : textToJsonArray(textOf(query, column)))
        flags.append(value.toVariant().toBool());
    return flags;
}

// The answer key and the place of a track or polygon point.
template<typename Point>
QVariantMap pointRow(const Point &point)
{
    // Leaves out the point's id, although both point readers take one from the row, and
    // sExecutionId, which the two writers get from different places. Point can be any type with
    // these seven members.
    return binds({
        {"executionId", point.executionId},
        {"chainId", point.chainId},
        {"answeredPosition", point.answeredPosition},
        {"questionId", point.questionId},
        {"componentId", point.componentId},
        {"latitude", point.latitude},
        {"longitude", point.longitude},
    });
}

// Every JSON number comes back as a double, whole or not.
QVector<QVariant> variantListOf(const QSqlQuery &query, const char *column)
{
    QVector<QVariant> values;
    for (const QJsonValue &value : textToJsonArray(textOf(query, column)))
        values.append(value.isDouble() ? QVariant(value.toDouble()) : value.toVariant());
    return values;
}

} // namespace

namespace AnswerRows {

// Adds five columns to a row that the caller has already begun. Insert replaces an equal key, so
// the row must not use accuracy, speed or status for something else; a component's own status is
// therefore under answerStatus.
void insertAnswerGeo(QVariantMap &row, const AnswerGeoData &geo)
{
    row.insert(QStringLiteral("geoValue"), jsonArrayToText(doubleVectorToJsonArray(geo.coordinates)));
    row.insert(QStringLiteral("timeline"), geo.timeline);
    // The float is widened to double for the column and narrowed again by toFloat on reading,
    // which loses nothing.
    row.insert(QStringLiteral("accuracy"), double(geo.accuracy));
    row.insert(QStringLiteral("speed"), double(geo.speed));
    row.insert(QStringLiteral("status"), geoStatusToString(geo.status));
}

AnswerGeoData answerGeoOf(const QSqlQuery &query)
{
    // Accuracy comes before speed in the constructor. Both are floats, so swapping them would
    // still compile.
    return AnswerGeoData(QVector<double>::fromList(jsonArrayToDoubleList(textToJsonArray(textOf(query, "geoValue")))),
                         int64Of(query, "timeline"), valueOf(query, "accuracy").toFloat(),
                         valueOf(query, "speed").toFloat(), geoStatusFromString(textOf(query, "status")));
}

// A chain without a numeric execution id is stored with 0, not NULL, and the reader passes that 0
// on. The shuffle type is wrapped in ShuffleType to be written as text, so the column does not
// depend on the enum's numbers.
QVariantMap answeredChainRow(const AnsweredChainData &chain)
{
    return binds({
        {"id", chain.id},
        {"answeredPosition", chain.answeredPosition},
        {"position", chain.position},
        {"executionId", chain.executionId.value_or(0)},
        {"name", chain.name},
        {"viewType", chain.viewType},
        {"color", chain.color},
        {"shuffleType", ShuffleType(chain.shuffleType).toString()},
        {"sExecutionId", textOrNull(chain.sExecutionId)},
    });
}

AnsweredChainData answeredChainFromRow(const QSqlQuery &query)
{
    // The ShuffleType made from the text is unwrapped with value(), since the record holds the
    // bare value that answeredChainRow wrapped.
    return AnsweredChainData(intOf(query, "id"), intOf(query, "answeredPosition"), intOf(query, "position"),
                             intOf(query, "executionId"), textOf(query, "name"), textOf(query, "viewType"),
                             textOf(query, "color"), ShuffleType::fromString(textOf(query, "shuffleType")).value(),
                             textOf(query, "sExecutionId"));
}

// The question's id, chainId, answeredPosition and executionId appear again in the rows of its
// components and points, there with the id under questionId. A change to how one of them is stored
// has to be made in those rows too.
QVariantMap answeredQuestionRow(const AnsweredQuestionData &question)
{
    return binds({
        {"id", question.id},
        {"chainId", question.chainId},
        {"answeredPosition", question.answeredPosition},
        {"executionId", question.executionId},
        {"title", question.title},
        {"description", question.description},
        {"validComponents", question.validComponents},
        {"position", question.position},
        {"sExecutionId", textOrNull(question.sExecutionId)},
    });
}

AnsweredQuestionData answeredQuestionFromRow(const QSqlQuery &query)
{
    // The first four arguments are all ints, so a changed order would compile and attach the
    // question to the wrong chain or execution.
    return AnsweredQuestionData(intOf(query, "id"), intOf(query, "chainId"), intOf(query, "answeredPosition"),
                                intOf(query, "executionId"), textOf(query, "title"), textOf(query, "description"),
                                boolOf(query, "validComponents"), intOf(query, "position"),
                                textOf(query, "sExecutionId"));
}

// Packs the whole component into one row. Latitude, longitude and radius belong to the check-in
// answer; the position where the answer was given is in geoValue. Most lists and maps become JSON
// text, but code is joined by commas and must be read with splitByComma.
QVariantMap answeredComponentRow(const AnsweredComponentData &component)
{
    // One optional check-in fills four columns, so they are written together or are all NULL.
    const boost::optional<CheckInAnswer> &checkIn = component.checkInAnswer;
    QVariantMap row = binds({
        {"id", component.id},
        {"chainId", component.chainId},
        {"answeredPosition", component.answeredPosition},
        {"questionId", component.questionId},
        {"executionId", component.executionId},
        {"header", component.header},
        {"isRequired", component.isRequired},
        {"componentType", component.componentType.toString()},
        {"startTime", component.startTime},
        {"endTime", component.endTime},
        {"numericAnswer", optionalOrNull(component.numericAnswer, QVariant::Double)},
        {"stringAnswer", component.stringAnswer},
        {"listAnswer", jsonArrayToText(QJsonArray::fromVariantList(component.listAnswer.toList()))},
        {"enabledElements", jsonArrayToText(intVectorToJsonArray(component.enabledElements.toVector()))},
        {"isChainCheckedAnswer", boolListText(component.isChainCheckedAnswer)},
        {"isManual", checkIn ? QVariant(checkIn->isManual) : QVariant(QVariant::Bool)},
        {"latitude", checkIn ? QVariant(checkIn->latitude) : QVariant(QVariant::Double)},
        {"longitude", checkIn ? QVariant(checkIn->longitude) : QVariant(QVariant::Double)},
        {"radius", checkIn ? QVariant(double(checkIn->radius)) : QVariant(QVariant::Double)},
        {"isPreAnswered", component.isPreAnswered},
        {"position", component.position},
        {"isVisible", component.isVisible},
        {"isNeedGeo", component.isNeedGeo},
        {"answerStatus", component.answerStatus},
        {"minDurationMSec", component.minDurationMSec},
        {"maxDurationMSec", component.maxDurationMSec},
        {"subChainsColors", intStringMapToText(component.subChainsColors)},
        {"subChainsImages", intStringMapToText(component.subChainsImages)},
        {"subChainsImagesCodes", intStringMapToText(component.subChainsImagesCodes)},
        {"suspect", component.suspect},
        {"code", joinByComma(component.code)},
        {"sExecutionId", textOrNull(component.sExecutionId)},
        {"uuid", component.uuid},
    });
    // Comes after the map is built, because it adds the five geo columns to that row.
    insertAnswerGeo(row, component.geoValue);
    return row;
}

// Fills a default-constructed component field by field, so a column that is added to the writer
// but forgotten here leaves its field at the default without a compile error.
AnsweredComponentData answeredComponentFromRow(const QSqlQuery &query)
{
    AnsweredComponentData component;
    component.id = intOf(query, "id");
    component.chainId = intOf(query, "chainId");
    component.answeredPosition = intOf(query, "answeredPosition");
    component.questionId = intOf(query, "questionId");
    component.executionId = intOf(query, "executionId");
    component.header = textOf(query, "header");
    component.isRequired = boolOf(query, "isRequired");
    component.componentType = ComponentType::fromString(textOf(query, "componentType"));
    component.startTime = int64Of(query, "startTime");
    component.endTime = int64Of(query, "endTime");
    // A NULL stays absent, which keeps an unanswered number apart from an answer of 0.
    component.numericAnswer = optionalOf<double>(query, "numericAnswer");
    component.stringAnswer = textOf(query, "stringAnswer");
    component.listAnswer = variantListOf(query, "listAnswer");
    // The JSON helpers work on vectors while the component holds a list, hence the conversion here
    // and the opposite one in the writer.
    component.enabledElements = jsonArrayToIntVector(textToJsonArray(textOf(query, "enabledElements"))).toList();
    component.isChainCheckedAnswer = boolListOf(query, "isChainCheckedAnswer");
    const QVariant isManual = valueOf(query, "isManual");
    const QVariant latitude = valueOf(query, "latitude");
    const QVariant longitude = valueOf(query, "longitude");
    const QVariant radius = valueOf(query, "radius");
    // The test is for NULL, not for zero: a latitude of 0 or a false isManual still counts as
    // present. If even one of the four is NULL, the component has no check-in answer.
    if (!isManual.isNull() && !latitude.isNull() && !longitude.isNull() && !radius.isNull())
        component.checkInAnswer = CheckInAnswer(isManual.toBool(), latitude.toDouble(), longitude.toDouble(),
                                                radius.toFloat());
    component.isPreAnswered = boolOf(query, "isPreAnswered");
    component.position = intOf(query, "position");
    component.isVisible = boolOf(query, "isVisible");
    component.isNeedGeo = boolOf(query, "isNeedGeo");
    component.answerStatus = textOf(query, "answerStatus");
    // Reads the five columns that insertAnswerGeo added; they are separate from the check-in
    // columns above.
    component.geoValue = answerGeoOf(query);
    component.minDurationMSec = int64Of(query, "minDurationMSec");
    component.maxDurationMSec = int64Of(query, "maxDurationMSec");
    component.subChainsColors = textToIntStringMap(textOf(query, "subChainsColors"));
    component.subChainsImages = textToIntStringMap(textOf(query, "subChainsImages"));
    component.subChainsImagesCodes = textToIntStringMap(textOf(query, "subChainsImagesCodes"));
    component.suspect = textOf(query, "suspect");
    component.code = splitByComma(textOf(query, "code"));
    component.sExecutionId = textOf(query, "sExecutionId");
    component.uuid = textOf(query, "uuid");
    return component;
}

QVariantMap trackPointRow(const AnsweredTrackPointData &point)
{
    // Starts from the columns shared with geoPointRow and adds those that only a track point has.
    // Speed and accuracy are widened to double, as in insertAnswerGeo.
    QVariantMap row = pointRow(point);
    row.insert(QStringLiteral("time"), point.time);
    row.insert(QStringLiteral("speed"), double(point.speed));
    row.insert(QStringLiteral("accuracy"), double(point.accuracy));
    row.insert(QStringLiteral("isMatched"), point.isMatched);
    row.insert(QStringLiteral("sExecutionId"), textOrNull(point.sExecutionId));
    return row;
}

// The stored sExecutionId is not read back: the point gets an empty one. A caller that writes such
// a point again has to set it first.
AnsweredTrackPointData trackPointFromRow(const QSqlQuery &query)
{
    return AnsweredTrackPointData(intOf(query, "id"), intOf(query, "executionId"), intOf(query, "chainId"),
                                  intOf(query, "answeredPosition"), intOf(query, "questionId"),
                                  intOf(query, "componentId"), valueOf(query, "latitude").toDouble(),
                                  valueOf(query, "longitude").toDouble(), int64Of(query, "time"),
                                  valueOf(query, "speed").toFloat(), valueOf(query, "accuracy").toFloat(),
                                  boolOf(query, "isMatched"), QString());
}

// Takes sExecutionId as an argument because the point record does not supply one; trackPointRow
// takes it from its point.
QVariantMap geoPointRow(const AnsweredGeoPointData &point, const QString &sExecutionId)
{
    QVariantMap row = pointRow(point);
    row.insert(QStringLiteral("position"), point.position);
    row.insert(QStringLiteral("startTime"), point.startTime);
    row.insert(QStringLiteral("endTime"), point.endTime);
    row.insert(QStringLiteral("sExecutionId"), textOrNull(sExecutionId));
    return row;
}

// The point comes back without its sExecutionId, so the caller must remember which execution it
// asked for.
AnsweredGeoPointData geoPointFromRow(const QSqlQuery &query)
{
    return AnsweredGeoPointData(intOf(query, "id"), intOf(query, "executionId"), intOf(query, "chainId"),
                                intOf(query, "answeredPosition"), intOf(query, "questionId"),
                                intOf(query, "componentId"), valueOf(query, "latitude").toDouble(),
                                valueOf(query, "longitude").toDouble(), intOf(query, "position"),
                                int64Of(query, "startTime"), int64Of(query, "endTime"));
}

QVariantMap fileAttachmentRow(const FileAttachmentData &attachment)
{
    // Both indexes used below need two values, so a list that is empty or holds one number gives
    // NULL for latitude and longitude alike. For 37.6 and 55.7 the longitude becomes 37.6 and the
    // latitude 55.7.
    const bool hasPoint = attachment.coordinates.size() > 1;
    return binds({
        {"id", attachment.id},
        {"componentId", attachment.componentId},
        {"fileUrl", attachment.fileUrl},
        {"serverUrl", attachment.serverUrl},
        {"type", attachment.type.toString()},
        {"serverId", attachment.serverId},
        {"executionId", attachment.executionId},
        {"uploaded", attachment.uploaded},
        {"fromServer", attachment.fromServer},
        // Coordinates are held longitude first.
        {"latitude", hasPoint ? QVariant(attachment.coordinates.at(1)) : QVariant(QVariant::Double)},
        {"longitude", hasPoint ? QVariant(attachment.coordinates.at(0)) : QVariant(QVariant::Double)},
        {"creationDateTime", attachment.creationDateTime.isValid()
                                 ? QVariant(attachment.creationDateTime.toMSecsSinceEpoch())
                                 : QVariant(QVariant::LongLong)},
        {"sExecutionId", textOrNull(attachment.sExecutionId)},
    });
}

FileAttachmentData fileAttachmentFromRow(const QSqlQuery &query)
{
    const QVariant latitude = valueOf(query, "latitude");
    const QVariant longitude = valueOf(query, "longitude");
    const QVariant created = valueOf(query, "creationDateTime");
    // These stay empty and invalid unless all three columns are filled. A row with a position but
    // a NULL time thus comes back without either, and writing that record again stores NULL in all
    // three.
    QList<double> coordinates;
    QDateTime creationDateTime;
    // Position and time are kept and given back only together.
    if (!latitude.isNull() && !longitude.isNull() && !created.isNull()) {
        // Put back longitude first, the order that fileAttachmentRow expects.
        coordinates = {longitude.toDouble(), latitude.toDouble()};
        // The column holds milliseconds since the epoch, so the instant survives a change of time
        // zone although the result is expressed in local time.
        creationDateTime = QDateTime::fromMSecsSinceEpoch(created.toLongLong());
    }
    return FileAttachmentData(intOf(query, "id"), intOf(query, "componentId"), textOf(query, "fileUrl"),
                              textOf(query, "serverUrl"), ComponentType::fromString(textOf(query, "type")),
                              intOf(query, "serverId"), intOf(query, "executionId"), boolOf(query, "uploaded"),
                              boolOf(query, "fromServer"), coordinates, creationDateTime,
                              textOf(query, "sExecutionId"));
}

// Gives the value under which a signer's row is stored, for lookups as well as for writing:
// comparing the column with a raw empty id would miss rows stored with the dash. A dash that was
// read back maps to itself.
QString signerServerId(const DocumentSignerDbItem &signer)
{
    return signer.sExecutionId.isEmpty() ? noServerId : signer.sExecutionId;
}

QVariantMap signerRow(const DocumentSignerDbItem &signer)
{
    // An execution id of -1 marks a signer of an appeal, and both execution columns are then NULL.
    // With execution id 15 and an empty sExecutionId the row gets 15 and the dash instead.
    const bool ofAppeal = signer.executionId == -1;
    return binds({
        {"docSeries", signer.docSeries},
        {"docNumber", signer.docNumber},
        {"esiaOid", signer.esiaOid},
        {"fullName", signer.fullName},
        {"signType", signer.signType},
        {"searchRequestId", signer.searchRequestId},
        {"searchStatus", signer.searchStatus},
        {"executionId", ofAppeal ? QVariant(QVariant::Int) : QVariant(signer.executionId)},
        {"sExecutionId", ofAppeal ? QVariant(QVariant::String) : QVariant(signerServerId(signer))},
        {"appealId", textOrNull(signer.appealId)},
        {"snils", signer.snils},
        {"addedManually", signer.addedManually},
    });
}

DocumentSignerDbItem signerFromRow(const QSqlQuery &query)
{
    const QString appealId = textOf(query, "appealId");
    // The appeal id alone decides which constructor is used. A row that has one is read as an
    // appeal's signer, and whatever its execution columns hold is dropped.
    if (!appealId.isEmpty()) {
        return DocumentSignerDbItem(intOf(query, "docSeries"), intOf(query, "docNumber"), intOf(query, "esiaOid"),
                                    textOf(query, "fullName"), textOf(query, "signType"),
                                    intOf(query, "searchRequestId"), intOf(query, "searchStatus"), appealId,
                                    textOf(query, "snils"), boolOf(query, "addedManually"));
    }
    return DocumentSignerDbItem(intOf(query, "docSeries"), intOf(query, "docNumber"), intOf(query, "esiaOid"),
                                textOf(query, "fullName"), textOf(query, "signType"), intOf(query, "searchRequestId"),
                                intOf(query, "searchStatus"), intOf(query, "executionId"),
                                textOf(query, "sExecutionId"), textOf(query, "snils"), boolOf(query, "addedManually"));
}

// One table serves requests for a component and for a journal, and the ids that a request does not
// use are -1 in the record and NULL in the row. The document ids are not part of this row;
// documentIdsText makes their text separately.
QVariantMap signRequestRow(const SignRequestDbItem &request)
{
    return binds({
        {"id", request.id},
        {"executionId", idOrNull(request.executionId)},
        {"appealId", textOrNull(request.appealId)},
        {"journalId", idOrNull(request.journalId)},
        {"componentId", idOrNull(request.componentId)},
        {"chainId", idOrNull(request.chainId)},
        {"answeredPosition", idOrNull(request.answeredPosition)},
        {"questionId", idOrNull(request.questionId)},
        {"status", request.status},
    });
}

// Keeps order and duplicates: the ids 3 and 7 become a JSON array of those two numbers, and no ids
// give an empty array.
QString documentIdsText(const QList<int> &ids)
{
    QJsonArray array;
    for (int id : ids)
        array.append(id);
    return compactJson(array);
}

QList<int> documentIdsFromText(const QString &text)
{
    QList<int> ids;
    // Text that does not parse gives an empty array and so no ids. An element that is not a whole
    // number becomes 0 instead of being skipped.
    for (const QJsonValue &value : QJsonDocument::fromJson(text.toUtf8()).array())
        ids << value.toInt();
    return ids;
}

// The query must also supply a documentFileIds column, which signRequestRow does not write. The
// constructor takes questionId before answeredPosition, the reverse of the order used for the
// points above.
SignRequestDbItem componentSignRequestFromRow(const QSqlQuery &query)
{
    SignRequestDbItem request(intOf(query, "id"), textOf(query, "status"), intOf(query, "executionId"),
                              intOf(query, "componentId"), intOf(query, "chainId"), intOf(query, "questionId"),
                              intOf(query, "answeredPosition"));
    // No documents row: a request an older release stored.
    const QVariant documents = valueOf(query, "documentFileIds");
    // A NULL leaves the list as the constructor set it, while a stored empty array assigns an
    // empty list.
    if (!documents.isNull())
        request.documentFileIds = documentIdsFromText(documents.toString());
    return request;
}

// Reads only what a journal's request uses; the component, chain and question columns are ignored,
// so the caller must pick this reader or the one above by the kind of request.
SignRequestDbItem journalSignRequestFromRow(const QSqlQuery &query)
{
    return SignRequestDbItem(intOf(query, "id"), textOf(query, "status"), textOf(query, "appealId"),
                             intOf(query, "journalId"));
}

// The row needs only the component's key and its text answer, so a narrow select is enough. The
// last part of the key is left empty, not read from the row.
QuickInputItem quickInputFromRow(const QSqlQuery &query)
{
    return QuickInputItem(ComponentIdItem(intOf(query, "componentId"), intOf(query, "chainId"),
                                          intOf(query, "answeredPosition"), intOf(query, "questionId"),
                                          intOf(query, "executionId"), QString()),
                          textOf(query, "stringAnswer"));
}

} // namespace AnswerRows
