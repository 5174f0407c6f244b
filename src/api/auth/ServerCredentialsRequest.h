#pragma once

#include <QString>
#include <QVariantMap>

/** The password sign-in body. Never logged. */
struct ServerCredentialsRequest
{
    QString email;
    QString password;

    ServerCredentialsRequest() = default;
    ServerCredentialsRequest(const QString &email, const QString &password)
        : email(email)
        , password(password)
    {
    }

    /** Both keys always, also when empty. */
    QVariantMap toVariant() const;
};
