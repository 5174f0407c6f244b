/*
 * Keeps one token as bytes: an absent key reads as an empty array, and an unchanged token is
 * written again.
 */
#include "PushMessageSettings.h"

#include "common/constants/SettingsKeys.h"

QByteArray PushMessageSettings::pushToken() const
{
    return value(SettingsKeys::pushMessageGroup, SettingsKeys::PushMessage::pushToken).toByteArray();
}

bool PushMessageSettings::setPushToken(const QByteArray &token)
{
    return setValue(SettingsKeys::pushMessageGroup, SettingsKeys::PushMessage::pushToken, token);
}
