/*
 * Turns the two sign-in fields into the request's key-value body, unchecked.
 */
#include "api/auth/ServerCredentialsRequest.h"

QVariantMap ServerCredentialsRequest::toVariant() const
{
    return {{QStringLiteral("email"), email}, {QStringLiteral("password"), password}};
}
