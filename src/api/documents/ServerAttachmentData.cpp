#include "ServerAttachmentData.h"

#include <QJsonValue>

#include <cmath>

namespace {

/** A JSON number with a whole value inside 64 bits; texts, fractions and anything else give 0. */
qint64 wholeInt64(const QJsonValue &value)
{
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    constexpr double limit = 9223372036854775808.0;
    if (!std::isfinite(number) || std::trunc(number) != number || number >= limit || number < -limit)
        return 0;
    return static_cast<qint64>(number);
}

} // namespace

ServerAttachmentData ServerAttachmentData::fromJson(const QJsonObject &json)
{
    return ServerAttachmentData(json.value(QLatin1String("id")).toInt(0),
                                json.value(QLatin1String("url")).toString(),
                                wholeInt64(json.value(QLatin1String("size"))));
}

AttachmentItem makeAttachmentItem(const ServerAttachmentData &reply)
{
    AttachmentItem item;
    item.fileUrl = reply.url;
    item.serverId = reply.id;
    item.setSize(reply.size);
    return item;
}
