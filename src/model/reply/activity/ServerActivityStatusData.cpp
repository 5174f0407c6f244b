#include "ServerActivityStatusData.h"

#include <QJsonValue>

ServerActivityStatusData ServerActivityStatusData::fromJson(const QJsonObject &json)
{
    return ServerActivityStatusData(json.value(QLatin1String("code")).toString(),
                                    json.value(QLatin1String("guid")).toString(),
                                    json.value(QLatin1String("name")).toString());
}
