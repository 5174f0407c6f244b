#include "PushMessageSettings.h"

#include "common/constants/SettingsKeys.h"

QByteArray PushMessageSettings::pushToken() const
{
    return value(SettingsKeys::pushMessageGroup, SettingsKeys::PushMessage::pushToken).toByteArray();
}

void PushMessageSettings::setPushToken(const QByteArray &token)
{
    setValue(SettingsKeys::pushMessageGroup, SettingsKeys::PushMessage::pushToken, token);
}
