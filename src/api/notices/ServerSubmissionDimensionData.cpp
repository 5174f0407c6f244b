/*
 * Reads the name and value pairs of a submission; a missing or non-text entry becomes an empty
 * string, and jsonRecordList does the work for whole arrays.
 */
#include "ServerSubmissionDimensionData.h"

#include "common/utils/JsonRecordReaders.h"

ServerSubmissionDimensionData ServerSubmissionDimensionData::fromJson(const QJsonObject &json)
{
    return ServerSubmissionDimensionData(json.value(QLatin1String("name")).toString(),
                                         json.value(QLatin1String("value")).toString());
}

QList<ServerSubmissionDimensionData> ServerSubmissionDimensionData::listFromJson(const QJsonArray &array)
{
    return jsonRecordList<ServerSubmissionDimensionData>(array);
}
