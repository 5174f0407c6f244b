/*
 * Maps the three passwords to the key names the request is sent with.
 */
#include "UpdatePasswordRequest.h"

QVariantMap UpdatePasswordRequest::toVariant() const
{
    return {{QStringLiteral("old_password"), oldPassword},
            {QStringLiteral("password"), password},
            {QStringLiteral("password_confirmation"), passwordConfirmation}};
}
