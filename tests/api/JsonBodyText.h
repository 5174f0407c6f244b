#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariant>
#include <QVariantMap>

// How the REST client sees a body and a reply, for comparing them as compact JSON text.

/** The body as the REST client serialises it, in compact form (keys sorted). */
inline QByteArray bodyText(const QVariantMap &body)
{
    return QJsonDocument::fromVariant(body).toJson(QJsonDocument::Compact);
}

inline QJsonObject replyObject(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}
