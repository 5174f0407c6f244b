/*
 * Copies the server's sign-in replies field by field into the app's account models, without
 * checking the values on the way.
 */
#include "api/auth/SignInConversion.h"

AgentData toAgentData(const ServerAgentDataResponse &agent)
{
    QList<ScreenData> screens;
    screens.reserve(agent.screens.size());
    for (const ServerAgentDataResponse::ScreenResponse &screen : agent.screens)
        screens.append(toScreenData(screen));
    // The arguments are matched by position, so their order has to follow the AgentData
    // constructor.
    return AgentData(agent.email, agent.id, agent.uid, agent.firstName, agent.lastName, agent.middleName, screens,
                     agent.requireSelfieAfterSignIn, agent.accountType, 0);
}

ScreenData toScreenData(const ServerAgentDataResponse::ScreenResponse &screen)
{
    return ScreenData(screen.id, screen.name, screen.description, screen.title, screen.platform);
}

AgentDataHeader toAgentDataHeader(const ServerAgentDataHeaderResponse &header)
{
    // Header values are decoded from UTF-8 bytes here, so the model holds texts.
    return AgentDataHeader(QString::fromUtf8(header.client), QString::fromUtf8(header.accessToken),
                           QString::fromUtf8(header.uid));
}
