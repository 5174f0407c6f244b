/*
 * Reads a task's acceptance block from JSON and compares such blocks. Parsing does not fail: a
 * missing or wrongly typed plain value falls back to a default, and the file entries are handed to
 * ServerAcceptanceFileData.
 */
#include "ServerAcceptanceData.h"

#include "common/utils/JsonUtils.h"

#include <QJsonArray>
#include <QJsonValue>

ServerAcceptanceData::ServerAcceptanceData(const QString &acceptanceType, bool isAccepted,
                                           int acceptedCount, int rejectedCount,
                                           qint64 moderatedAt,
                                           const QList<ServerAcceptanceFileData> &files)
    : acceptanceType(acceptanceType)
    , isAccepted(isAccepted)
    , acceptedCount(acceptedCount)
    , rejectedCount(rejectedCount)
    , moderatedAt(moderatedAt)
    , files(files)
{
}

// The keys mix two spellings, "isAccepted" beside "accepted_count", and must match exactly. A
// number 1 for isAccepted is not a JSON bool and reads as false. The moderation time goes through
// a 64-bit helper because toInt() yields only an int.
ServerAcceptanceData ServerAcceptanceData::fromJson(const QJsonObject &json)
{
    return ServerAcceptanceData(
        json.value(QLatin1String("acceptance_type")).toString(),
        json.value(QLatin1String("isAccepted")).toBool(false),
        json.value(QLatin1String("accepted_count")).toInt(0),
        json.value(QLatin1String("rejected_count")).toInt(0),
        jsonTruncatedInt64(json.value(QLatin1String("moderated_at"))),
        ServerAcceptanceFileData::listFromJson(json.value(QLatin1String("files")).toArray()));
}

bool ServerAcceptanceData::operator==(const ServerAcceptanceData &other) const
{
    return acceptanceType == other.acceptanceType && isAccepted == other.isAccepted
        && acceptedCount == other.acceptedCount && rejectedCount == other.rejectedCount
        && moderatedAt == other.moderatedAt && files == other.files;
}
