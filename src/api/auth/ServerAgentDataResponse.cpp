#include "api/auth/ServerAgentDataResponse.h"

#include <QJsonArray>

ServerAgentDataResponse::ScreenResponse ServerAgentDataResponse::ScreenResponse::fromJson(const QJsonObject &json)
{
    ScreenResponse screen;
    screen.id = json.value(QLatin1String("id")).toInt(0);
    screen.name = json.value(QLatin1String("name")).toString();
    screen.description = json.value(QLatin1String("description")).toString();
    screen.title = json.value(QLatin1String("title")).toString();
    screen.platform = json.value(QLatin1String("platform")).toString();
    return screen;
}

ServerAgentDataResponse ServerAgentDataResponse::fromJson(const QJsonObject &json)
{
    ServerAgentDataResponse agent;
    agent.email = json.value(QLatin1String("email")).toString();
    agent.id = json.value(QLatin1String("id")).toInt(0);
    agent.provider = json.value(QLatin1String("provider")).toString();
    agent.uid = json.value(QLatin1String("uid")).toString();
    agent.firstName = json.value(QLatin1String("first_name")).toString();
    agent.lastName = json.value(QLatin1String("last_name")).toString();
    agent.middleName = json.value(QLatin1String("middle_name")).toString();
    agent.photo = json.value(QLatin1String("photo")).toString();
    for (const QJsonValue &screen : json.value(QLatin1String("screens")).toArray())
        agent.screens.append(ScreenResponse::fromJson(screen.toObject()));
    agent.requireSelfieAfterSignIn = json.value(QLatin1String("require_selfie_after_sign_in")).toBool(false);
    agent.accountType = json.value(QLatin1String("account_type")).toString();
    return agent;
}
