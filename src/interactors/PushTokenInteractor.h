#pragma once

#include <QByteArray>

class SettingsStore;

/** The one place, reachable from anywhere, that stores the push registration token. */
class PushTokenInteractor
{
public:
    explicit PushTokenInteractor(SettingsStore *settings);
    ~PushTokenInteractor();
    PushTokenInteractor(const PushTokenInteractor &) = delete;
    PushTokenInteractor &operator=(const PushTokenInteractor &) = delete;

    /** The living interactor, or null before it is built and after it is gone. */
    static PushTokenInteractor *instance();

    void setPushToken(const QByteArray &token);

private:
    SettingsStore *m_settings;
};
