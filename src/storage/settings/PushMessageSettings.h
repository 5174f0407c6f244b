#pragma once

#include "storage/settings/SettingsGroup.h"

/** The push registration token (group "pushMessage"). */
class PushMessageSettings : public SettingsGroup
{
public:
    using SettingsGroup::SettingsGroup;

    QByteArray pushToken() const;
    [[nodiscard]] bool setPushToken(const QByteArray &token);
};
