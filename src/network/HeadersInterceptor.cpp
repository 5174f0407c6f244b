/*
 * Stamps a request with six headers: four from constants, two from the settings store.
 */
#include "HeadersInterceptor.h"

#include "common/constants/NetworkConstants.h"
#include "network/NetworkText.h"
#include "storage/settings/SettingsStore.h"

#include <QNetworkRequest>

// The store is not owned; it must be non-null and outlive this object.
HeadersInterceptor::HeadersInterceptor(SettingsStore *settings)
    : m_settings(settings)
{
}

void HeadersInterceptor::intercept(QNetworkRequest &request)
{
    // setRawHeader replaces an earlier value, so headers that prepareRequest applies afterwards
    // win over these.
    request.setRawHeader(HeaderNames::accept, HeaderValues::acceptJson);
    request.setRawHeader(HeaderNames::appBuildNumber, HeaderValues::appBuildNumber);
    request.setRawHeader(HeaderNames::appVersion, presentHeaderValue(HeaderValues::appVersion));
    request.setRawHeader(HeaderNames::platform, HeaderValues::platformName);
    request.setRawHeader(HeaderNames::pushToken, presentHeaderValue(m_settings->pushToken()));
    request.setRawHeader(HeaderNames::uniqueToken, presentHeaderValue(m_settings->uniqueDeviceId()));
}
