/*
 * Reads a document's name and has jsonRecordList build its file records; a name that is not a
 * string becomes empty.
 */
#include "ServerActivityDocumentData.h"

#include "common/utils/JsonRecordReaders.h"

ServerActivityDocumentData ServerActivityDocumentData::fromJson(const QJsonObject &json)
{
    return ServerActivityDocumentData(json.value(QLatin1String("name")).toString(),
                                      jsonRecordList<ServerActivityFileData>(json.value(QLatin1String("files"))));
}
