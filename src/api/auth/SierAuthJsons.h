#pragma once

#include <QJsonObject>
#include <QString>
#include <QVariantMap>

/** The sign-in through the identity relay: the identity provider's objects as they came. Never logged. */
struct SierAuthJsons
{
    /** The per-server client key; only hashed into "token". */
    QString clientKey;
    QJsonObject userInfo;
    QJsonObject organizationInfo;
    QJsonObject esiaUserInfo;
    QJsonObject esiaRoles;

    SierAuthJsons() = default;
    SierAuthJsons(const QString &clientKey, const QJsonObject &userInfo, const QJsonObject &organizationInfo,
                  const QJsonObject &esiaUserInfo, const QJsonObject &esiaRoles)
        : clientKey(clientKey)
        , userInfo(userInfo)
        , organizationInfo(organizationInfo)
        , esiaUserInfo(esiaUserInfo)
        , esiaRoles(esiaRoles)
    {
    }

    /**
     * The four objects at the top level and again under "omniauth_callback", the provider "sier" and
     * the "token": SHA-256 in hexadecimal of the client key followed by the account number.
     */
    QVariantMap toVariant() const;

    /** SHA-256 in hexadecimal of the client key followed by the account number of the identity objects. */
    static QString tokenFor(const QString &clientKey, const QJsonObject &esiaUserInfo);
};
