#include "ServerControlActionData.h"

#include "common/utils/JsonUtils.h"

#include <QJsonValue>

namespace {

QDateTime dateFromJson(const QJsonObject &json, const QString &key)
{
    if (!json.contains(key))
        return QDateTime();
    return QDateTime::fromMSecsSinceEpoch(jsonInt64Value(json, key));
}

} // namespace

ServerControlActionData ServerControlActionData::fromJson(const QJsonObject &json)
{
    return ServerControlActionData(json.value(QLatin1String("name")).toString(),
                                   json.value(QLatin1String("vask_id")).toString(),
                                   json.value(QLatin1String("code")).toString(),
                                   dateFromJson(json, QStringLiteral("begin_date")),
                                   dateFromJson(json, QStringLiteral("end_date")),
                                   json.value(QLatin1String("is_done")).toBool(false),
                                   json.value(QLatin1String("is_remote")).toBool(false),
                                   json.value(QLatin1String("category_name")).toString());
}
