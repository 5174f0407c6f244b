#pragma once

#include "storage/settings/SettingsGroup.h"

/**
 * The video conference of the last started task and the two hint flags (group
 * "lastStartedVksTaskId"). The hints are shown again after every start: building the group clears them.
 */
class VksSettings : public SettingsGroup
{
public:
    explicit VksSettings(const QString &filePath);

    QString lastStartedVksTaskId() const;
    [[nodiscard]] bool setLastStartedVksTaskId(const QString &id);
    bool isControlPersonAccepted() const;
    [[nodiscard]] bool setControlPersonAccepted(bool accepted);
    /** Removes the task id and the acceptance flag. */
    [[nodiscard]] bool clearLastStartedVksTask();

    bool isShowingFirstTip() const;
    [[nodiscard]] bool setShowingFirstTip(bool showing);
    bool isShowingSecondTip() const;
    [[nodiscard]] bool setShowingSecondTip(bool showing);
};
