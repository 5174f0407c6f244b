#pragma once

#include "RequireWritten.h"
#include "model/account/AgentData.h"
#include "RequireWritten.h"
#include "storage/settings/SettingsStore.h"

/** Signs in the inspector "Иванов Иван Иванович" (settings group "agent", identity 100). */
inline void signInInspector(SettingsStore *settings)
{
    REQUIRE_WRITTEN(settings->setAgent(AgentData(QStringLiteral("ivanov@example.org"), 7, QStringLiteral("u7"), QStringLiteral("Иван"),
                                 QStringLiteral("Иванов"), QStringLiteral("Иванович"), {}, false,
                                 QStringLiteral("inspector"), 100)));
}
