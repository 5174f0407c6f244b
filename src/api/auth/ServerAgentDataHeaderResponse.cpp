/*
 * Collects the three authentication values from either reply headers or a JSON object. Both ways
 * end in the same byte fields, and a part that was not found stays empty.
 */
#include "api/auth/ServerAgentDataHeaderResponse.h"

ServerAgentDataHeaderResponse::ServerAgentDataHeaderResponse(const QString &client, const QString &accessToken,
                                                             const QString &uid)
    : client(client.toUtf8())
    , accessToken(accessToken.toUtf8())
    , uid(uid.toUtf8())
{
}

ServerAgentDataHeaderResponse ServerAgentDataHeaderResponse::fromRawHeaders(
    const QList<QPair<QByteArray, QByteArray>> &headers)
{
    // Starts empty, so the caller has to check for parts that no header supplied.
    ServerAgentDataHeaderResponse triple;
    for (const auto &header : headers) {
        // Lower-cases a copy of the name, so "Access-Token" matches; the literals below must stay
        // lower-case. Values are kept byte for byte.
        const QByteArray name = header.first.toLower();
        if (name == "client")
            triple.client = header.second;
        else if (name == "access-token")
            triple.accessToken = header.second;
        else if (name == "uid")
            triple.uid = header.second;
    }
    return triple;
}

// Two keys differ from the header names: "client_id" fills client and "auth_token" fills
// accessToken.
ServerAgentDataHeaderResponse ServerAgentDataHeaderResponse::fromJson(const QJsonObject &json)
{
    return ServerAgentDataHeaderResponse(json.value(QLatin1String("client_id")).toString(),
                                         json.value(QLatin1String("auth_token")).toString(),
                                         json.value(QLatin1String("uid")).toString());
}
