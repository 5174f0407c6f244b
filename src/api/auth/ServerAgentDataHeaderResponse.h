#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

/** The authentication triple every later request carries as headers. Never logged. */
struct ServerAgentDataHeaderResponse
{
    QByteArray client;
    QByteArray accessToken;
    QByteArray uid;

    ServerAgentDataHeaderResponse() = default;
    /** Keeps the UTF-8 bytes of each text. */
    ServerAgentDataHeaderResponse(const QString &client, const QString &accessToken, const QString &uid);

    /**
     * The "client", "access-token" and "uid" headers of a reply. Header names are compared without
     * regard to letter case, as HTTP defines them; a later header replaces an earlier one.
     */
    static ServerAgentDataHeaderResponse fromRawHeaders(const QList<QPair<QByteArray, QByteArray>> &headers);
    /** "client_id", "auth_token" and "uid" of the identity provider's page. */
    static ServerAgentDataHeaderResponse fromJson(const QJsonObject &json);
};
