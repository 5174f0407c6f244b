/*
 * Builds the relay sign-in body from four JSON objects and adds a token hashed from the client key
 * and the account number.
 */
#include "api/auth/SierAuthJsons.h"

#include "common/utils/JsonUtils.h"

#include <QCryptographicHash>

QVariantMap SierAuthJsons::toVariant() const
{
    const QVariantMap objects{
        {QStringLiteral("userInfo"), userInfo.toVariantMap()},
        {QStringLiteral("organizationInfo"), organizationInfo.toVariantMap()},
        {QStringLiteral("esiaUserInfo"), esiaUserInfo.toVariantMap()},
        {QStringLiteral("esiaRoles"), esiaRoles.toVariantMap()},
    };
    // The copy is taken before the extra keys go in, so the map nested under "omniauth_callback"
    // holds just the four objects, without provider or token.
    QVariantMap body = objects;
    body.insert(QStringLiteral("provider"), QStringLiteral("sier"));
    body.insert(QStringLiteral("token"), tokenFor(clientKey, esiaUserInfo));
    body.insert(QStringLiteral("omniauth_callback"), objects);
    return body;
}

// With the key "abc" and an esia_oid of 42 the hashed text is "abc42"; without a usable number it
// is "abc0".
QString SierAuthJsons::tokenFor(const QString &clientKey, const QJsonObject &esiaUserInfo)
{
    // A missing, text or fractional account number counts as 0.
    const QByteArray hashed =
        (clientKey + QString::number(jsonWholeInt64(esiaUserInfo.value(QLatin1String("esia_oid"))))).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(hashed, QCryptographicHash::Sha256).toHex());
}
