/*
 * Reads a sign request and its nested lists from JSON; missing plain values fall back to 0 or a
 * null text.
 */
#include "ServerSignDocumentsResponse.h"

#include "common/utils/JsonRecordReaders.h"
#include "common/utils/JsonUtils.h"

#include <QJsonValue>

ServerSignDocumentsResponse ServerSignDocumentsResponse::fromJson(const QJsonObject &json)
{
    ServerSignDocumentsResponse response;
    response.actorId = json.value(QLatin1String("actor_id")).toInt(0);
    response.questionComponentId = json.value(QLatin1String("question_component_id")).toInt(0);
    response.id = json.value(QLatin1String("id")).toInt(0);
    // Kept as text, unlike the other ids: a JSON number under this key would give a null text.
    response.executionId = json.value(QLatin1String("execution_id")).toString();
    response.status = json.value(QLatin1String("status")).toString();
    response.documentFileIds = documentFileIdsFromJson(json.value(QLatin1String("document_file_ids")).toArray());
    // The key is tested first because toArray() gives an empty array for a missing key too. With
    // the test, {} leaves the requests absent, while "requests": null gives a present empty list.
    if (json.contains(QLatin1String("requests")))
        response.requests = signRequestStatusesFromJson(json.value(QLatin1String("requests")).toArray());
    return response;
}

QList<int> documentFileIdsFromJson(const QJsonArray &array)
{
    return jsonArrayToIntVector(array).toList();
}

QList<ServerSignRequestStatusData> signRequestStatusesFromJson(const QJsonArray &array)
{
    return jsonRecordList<ServerSignRequestStatusData>(array);
}
