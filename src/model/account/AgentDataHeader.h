/*
 * A plain value holding three texts that are set together and compared as a whole. A default-built
 * one has all three empty.
 */
#pragma once

#include <QString>

/** The authentication values kept after sign-in and sent with every authenticated request. */
struct AgentDataHeader
{
    QString client;
    QString accessToken;
    QString uid;

    AgentDataHeader() = default;
    /* All three parameters are of the same type, so only their order tells client, accessToken and
       uid apart. */
    AgentDataHeader(const QString &client, const QString &accessToken, const QString &uid)
        : client(client)
        , accessToken(accessToken)
        , uid(uid)
    {
    }

    bool operator==(const AgentDataHeader &other) const
    {
        return client == other.client && accessToken == other.accessToken && uid == other.uid;
    }
    bool operator!=(const AgentDataHeader &other) const { return !(*this == other); }
};
