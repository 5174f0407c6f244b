// Reply bodies as the transports read them: the object or array, the server's error text, and the
// shape written to the log.

#include "FuzzTarget.h"

#include "network/BaseNetworkManager.h"
#include "network/NetworkText.h"

TELVARION_FUZZ_TARGET(network_replies)
{
    const QJsonObject object = BaseNetworkManager::parseReplyBytes(input);
    (void)BaseNetworkManager::serverErrorText(object);
    (void)bodyTextForLog(object);
    (void)messageTextForLog(input);
    (void)presentHeaderValue(input);
}
