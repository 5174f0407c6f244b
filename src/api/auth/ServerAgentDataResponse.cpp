/*
 * Reads the user record and its list of start pages from JSON. Each field is read on its own with
 * a fallback, so one missing or wrongly typed value leaves the others intact and no error is
 * reported.
 */
#include "api/auth/ServerAgentDataResponse.h"

#include "common/constants/AccountKeys.h"

#include <QJsonArray>

ServerAgentDataResponse::ScreenResponse ServerAgentDataResponse::ScreenResponse::fromJson(const QJsonObject &json)
{
    ScreenResponse screen;
    // 0 stands for a missing, fractional or textual id, the same as the field's default.
    screen.id = json.value(ScreenKeys::id).toInt(0);
    screen.name = json.value(ScreenKeys::name).toString();
    screen.description = json.value(ScreenKeys::description).toString();
    screen.title = json.value(ScreenKeys::title).toString();
    screen.platform = json.value(ScreenKeys::platform).toString();
    return screen;
}

ServerAgentDataResponse ServerAgentDataResponse::fromJson(const QJsonObject &json)
{
    ServerAgentDataResponse agent;
    agent.email = json.value(AgentKeys::email).toString();
    agent.id = json.value(AgentKeys::id).toInt(0);
    agent.provider = json.value(AgentKeys::provider).toString();
    agent.uid = json.value(AgentKeys::uid).toString();
    agent.firstName = json.value(AgentKeys::firstName).toString();
    agent.lastName = json.value(AgentKeys::lastName).toString();
    agent.middleName = json.value(AgentKeys::middleName).toString();
    agent.photo = json.value(AgentKeys::photo).toString();
    // Elements are kept in array order and none is skipped, so the list is as long as the array; a
    // missing key gives an empty list.
    for (const QJsonValue &screen : json.value(AgentKeys::screens).toArray())
        agent.screens.append(ScreenResponse::fromJson(screen.toObject()));
    // Only a JSON true switches this on; null, 1 or "true" gives false.
    agent.requireSelfieAfterSignIn = json.value(AgentKeys::requireSelfieAfterSignIn).toBool(false);
    agent.accountType = json.value(AgentKeys::accountType).toString();
    return agent;
}
