/*
 * Copies one snapshot of the stored log headers onto a request, overwriting values it already has
 * under those names.
 */
#include "LogHeadersInterceptor.h"

#include "common/constants/NetworkConstants.h"
#include "network/NetworkText.h"
#include "storage/settings/SettingsStore.h"

#include <QNetworkRequest>

LogHeadersInterceptor::LogHeadersInterceptor(SettingsStore *settings)
    : m_settings(settings)
{
}

void LogHeadersInterceptor::intercept(QNetworkRequest &request)
{
    const LogHeaders headers = m_settings->logHeaders();
    // An unset value still goes out, as an empty header: a null one would make setRawHeader drop
    // it.
    request.setRawHeader(HeaderNames::appVersion, presentHeaderValue(headers.appVersion));
    request.setRawHeader(HeaderNames::authToken, presentHeaderValue(headers.authToken));
    request.setRawHeader(HeaderNames::platform, presentHeaderValue(headers.platform));
    request.setRawHeader(HeaderNames::userUid, presentHeaderValue(headers.userUid));
}
