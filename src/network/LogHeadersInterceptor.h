#pragma once

#include "network/IRequestInterceptor.h"

class SettingsStore;

/** Sets the headers of the log server. Reads the settings at every request. */
class LogHeadersInterceptor final : public IRequestInterceptor
{
public:
    explicit LogHeadersInterceptor(SettingsStore *settings);

    void intercept(QNetworkRequest &request) override;

private:
    SettingsStore *m_settings;
};
