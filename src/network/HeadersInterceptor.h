#pragma once

#include "network/IRequestInterceptor.h"

class SettingsStore;

/** Sets the device and platform headers of the platform server. Reads the settings at every request. */
class HeadersInterceptor final : public IRequestInterceptor
{
public:
    explicit HeadersInterceptor(SettingsStore *settings);

    void intercept(QNetworkRequest &request) override;

private:
    SettingsStore *m_settings;
};
