#pragma once

#include "model/account/ScreenData.h"

#include <QList>
#include <QString>

/** The signed-in user. */
struct AgentData
{
    QString email;
    int id = 0;
    /** Empty when read back from the settings. */
    QString uid;
    QString firstName;
    QString lastName;
    QString middleName;
    QList<ScreenData> screens;
    bool requireSelfieAfterSignIn = false;
    QString accountType;
    /** The user's identifier at the state identity provider. */
    int esiaOid = 0;

    AgentData() = default;
    AgentData(const QString &email, int id, const QString &uid, const QString &firstName, const QString &lastName,
              const QString &middleName, const QList<ScreenData> &screens, bool requireSelfieAfterSignIn,
              const QString &accountType, int esiaOid);

    bool operator==(const AgentData &other) const;
    bool operator!=(const AgentData &other) const { return !(*this == other); }
};
