/*
 * Carries a password change from its three texts to a key-value map; whether the new password
 * matches its confirmation is not checked here.
 */
#pragma once

#include <QString>
#include <QVariantMap>

/** The password change; never logged. */
struct UpdatePasswordRequest
{
    QString oldPassword;
    QString password;
    QString passwordConfirmation;

    UpdatePasswordRequest() = default;
    UpdatePasswordRequest(const QString &oldPassword, const QString &password, const QString &passwordConfirmation)
        : oldPassword(oldPassword), password(password), passwordConfirmation(passwordConfirmation)
    {
    }

    QVariantMap toVariant() const;
};
