/*
 * Adds the stored sign-in values to an outgoing request as raw headers, one for each value that is
 * not empty.
 */
#include "AuthRequestInterceptor.h"

#include "common/constants/NetworkConstants.h"
#include "storage/settings/SettingsStore.h"

#include <QNetworkRequest>

// The pointer is kept, not owned, so the settings must outlive this object.
AuthRequestInterceptor::AuthRequestInterceptor(SettingsStore *settings)
    : m_settings(settings)
{
}

void AuthRequestInterceptor::intercept(QNetworkRequest &request)
{
    // One read supplies all three headers, so they come from the same call.
    const AgentDataHeader headers = m_settings->authHeaders();
    // An empty value leaves any header of that name already on the request untouched; a filled one
    // replaces it.
    const QPair<QByteArray, QString> values[] = {{HeaderNames::accessToken, headers.accessToken},
                                                 {HeaderNames::client, headers.client},
                                                 {HeaderNames::uid, headers.uid}};
    // A signed-out user has the keys stored empty; that counts as not stored.
    for (const auto &value : values)
        if (!value.second.isEmpty())
            request.setRawHeader(value.first, value.second.toUtf8());
}
