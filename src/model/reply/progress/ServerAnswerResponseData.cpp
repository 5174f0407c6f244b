#include "ServerAnswerResponseData.h"

#include <QJsonValue>

ServerAnswerResponseData ServerAnswerResponseData::fromJson(const QJsonObject &json)
{
    return ServerAnswerResponseData(json.value(QLatin1String("success")).toBool(false));
}
