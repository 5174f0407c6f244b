#pragma once

#include "model/account/AgentData.h"

#include <QString>

#include <boost/optional.hpp>

/** Another account's sign-in whose reset of the previous account's data has not ended yet. */
struct AccountSwitch
{
    enum class Phase {
        /** The previous account's data is being set aside; its database may still be the live one. */
        SettingAside = 1,
        /** The previous account's data is gone from its place; the new account's is being brought back. */
        BringingBack = 2,
    };

    Phase phase = Phase::SettingAside;
    /** The account whose data the phone held, as it was stored. */
    AgentData from;
    /** The shelf's names of both accounts. */
    QString fromKey;
    QString toKey;
};

/**
 * The switch under way, in a small file of its own beside the settings file: ending it removes the file
 * (or cuts it to nothing), which needs no space, so that a full disk cannot leave a switch recorded that has
 * ended.
 */
class AccountSwitchSettings
{
public:
    explicit AccountSwitchSettings(const QString &settingsFilePath);

    QString filePath() const { return m_filePath; }

    /** Whether the record was written whole; the record before stays otherwise. */
    [[nodiscard]] bool setAccountSwitch(const AccountSwitch &record);
    /** None when no switch is under way, or the record cannot be read. */
    boost::optional<AccountSwitch> accountSwitch() const;
    /** Whether no switch is recorded any more. */
    [[nodiscard]] bool clearAccountSwitch();

private:
    QString m_filePath;
};
