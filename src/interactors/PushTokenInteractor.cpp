/*
 * Passes push tokens to the settings store and makes itself reachable through one static pointer,
 * set by the constructor and cleared by the destructor.
 */
#include "PushTokenInteractor.h"

#include "storage/settings/SettingsStore.h"

namespace {
PushTokenInteractor *currentInstance = nullptr;
} // namespace

PushTokenInteractor::PushTokenInteractor(SettingsStore *settings)
    : m_settings(settings)
{
    currentInstance = this;
}

PushTokenInteractor::~PushTokenInteractor()
{
    // A later instance may have taken the pointer over; then it stays.
    if (currentInstance == this)
        currentInstance = nullptr;
}

PushTokenInteractor *PushTokenInteractor::instance()
{
    return currentInstance;
}

void PushTokenInteractor::setPushToken(const QByteArray &token)
{
    keptForRetry(m_settings->setPushToken(token), "setPushToken");
}
