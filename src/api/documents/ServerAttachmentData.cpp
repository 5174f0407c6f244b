/*
 * Reads the reply to an upload and turns it into an attachment item.
 */
#include "ServerAttachmentData.h"

#include "common/utils/JsonUtils.h"

ServerAttachmentData ServerAttachmentData::fromJson(const QJsonObject &json)
{
    // A missing, text or fractional id becomes 0, so 0 can also mean that no id came.
    return ServerAttachmentData(json.value(QLatin1String("id")).toInt(0),
                                json.value(QLatin1String("url")).toString(),
                                jsonWholeInt64(json.value(QLatin1String("size"))));
}

AttachmentItem makeAttachmentItem(const ServerAttachmentData &reply)
{
    AttachmentItem item;
    item.fileUrl = reply.url;
    item.serverId = reply.id;
    item.setSize(reply.size);
    return item;
}
