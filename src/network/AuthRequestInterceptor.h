#pragma once

#include "network/IRequestInterceptor.h"

class SettingsStore;

/** Sets the stored sign-in values; a value that is not stored is left out. Reads the settings at every request. */
class AuthRequestInterceptor final : public IRequestInterceptor
{
public:
    explicit AuthRequestInterceptor(SettingsStore *settings);

    void intercept(QNetworkRequest &request) override;

private:
    SettingsStore *m_settings;
};
