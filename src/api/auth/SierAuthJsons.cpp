#include "api/auth/SierAuthJsons.h"

#include "app/utils/JsonUtils.h"

#include <QCryptographicHash>

QVariantMap SierAuthJsons::toVariant() const
{
    const QVariantMap objects{
        {QStringLiteral("userInfo"), userInfo.toVariantMap()},
        {QStringLiteral("organizationInfo"), organizationInfo.toVariantMap()},
        {QStringLiteral("esiaUserInfo"), esiaUserInfo.toVariantMap()},
        {QStringLiteral("esiaRoles"), esiaRoles.toVariantMap()},
    };
    // A missing, text or fractional account number counts as 0.
    const QByteArray hashed =
        (clientKey + QString::number(jsonWholeInt64(esiaUserInfo.value(QLatin1String("esia_oid"))))).toUtf8();
    QVariantMap body = objects;
    body.insert(QStringLiteral("provider"), QStringLiteral("sier"));
    body.insert(QStringLiteral("token"), QCryptographicHash::hash(hashed, QCryptographicHash::Sha256).toHex());
    body.insert(QStringLiteral("omniauth_callback"), objects);
    return body;
}
