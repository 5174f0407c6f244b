/*
 * Reads the documents that confirm a fix from JSON, singly or as a list, and compares them. Most
 * nullable keys pass through unlessNull, which applies a given reader to any value but null; the
 * other keys are read directly and fall back to empty, zero, false or invalid values.
 */
#include "ServerViolationDocumentData.h"

#include "api/injunctions/InjunctionJson.h"
#include "common/utils/JsonRecordReaders.h"

#include <QVariant>

namespace {

// Value is named by the caller, since the arguments do not reveal it. A missing key arrives as an
// undefined value, for which isNull is false, so it is still read: a null author gives none, an
// absent author a set, empty text.
template <typename Value, typename Reader>
boost::optional<Value> unlessNull(const QJsonValue &value, Reader read)
{
    if (value.isNull())
        return boost::none;
    return read(value);
}

// Wraps the member toString in a free function that unlessNull can call as its reader.
QString text(const QJsonValue &value)
{
    return value.toString();
}

} // namespace

ServerViolationDocumentData::FileData ServerViolationDocumentData::FileData::fromJson(const QJsonObject &json)
{
    FileData file;
    file.byteSize = json.value(QLatin1String("byte_size")).toInt();
    file.contentType = json.value(QLatin1String("content_type")).toString();
    file.filename = json.value(QLatin1String("filename")).toString();
    file.permalink = json.value(QLatin1String("permalink")).toString();
    return file;
}

ServerViolationDocumentData ServerViolationDocumentData::fromJson(const QJsonObject &json)
{
    const auto value = [&json](const char *key) { return json.value(QLatin1String(key)); };
    ServerViolationDocumentData data;
    data.id = value("id").toVariant().toString();
    data.violationId = value("violation_id").toString();
    data.erknmId = unlessNull<QString>(value("erknm_id"), text);
    data.author = unlessNull<QString>(value("author"), text);
    data.createdAt = injunctionDateTime(value("created_at"));
    data.status = value("status").toString();
    data.description = value("description").toString();
    // A value that is neither null nor an object is read as an empty object, so file is then set
    // with empty fields.
    data.file = unlessNull<FileData>(value("file"),
                                     [](const QJsonValue &file) { return FileData::fromJson(file.toObject()); });
    // Checked by type and not through unlessNull, so a missing key leaves the coordinates unset as
    // well.
    if (value("coordinates").isObject())
        data.coordinates = ServerGeometryData::fromJson(value("coordinates").toObject());
    data.fakeCoordinates = value("fake_coordinates").toBool();
    data.inspectionResult = unlessNull<QString>(value("inspection_result"), text);
    data.canBeDeleted = value("can_be_deleted").toBool();
    // A missing or unreadable time gives a set but invalid QDateTime, so users of these three
    // times need isValid besides the test for being set.
    data.sentAt = unlessNull<QDateTime>(value("sent_at"), injunctionDateTime);
    data.receivedAt = unlessNull<QDateTime>(value("received_at"), injunctionDateTime);
    data.rejectedAt = unlessNull<QDateTime>(value("rejected_at"), injunctionDateTime);
    return data;
}

QList<ServerViolationDocumentData> ServerViolationDocumentData::listFromJson(const QJsonArray &array)
{
    return jsonRecordList<ServerViolationDocumentData>(array);
}

// File, coordinates, times and the remaining members are not compared, so two equal documents can
// still differ there, for example in sentAt.
bool ServerViolationDocumentData::operator==(const ServerViolationDocumentData &other) const
{
    return id == other.id && violationId == other.violationId && status == other.status
        && erknmId == other.erknmId && description == other.description;
}
