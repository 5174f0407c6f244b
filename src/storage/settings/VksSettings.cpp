/*
 * Keeps, in one settings group, the id of the last started task, its acceptance flag and two hint
 * flags. Getters and setters go through the value and setValue of the base class with the file
 * group named on each call, so no copy is held here. A flag missing from the file reads as false,
 * which is how the constructor resets both hints: it removes their keys.
 */
#include "VksSettings.h"

#include "common/constants/SettingsKeys.h"

namespace Keys = SettingsKeys::Vks;
using SettingsKeys::vksGroup;

VksSettings::VksSettings(const QString &filePath)
    : SettingsGroup(filePath)
{
    auto settings = openGroup(vksGroup);
    settings->remove(Keys::showingFirstTip);
    settings->remove(Keys::showingSecondTip);
}

QString VksSettings::lastStartedVksTaskId() const
{
    return value(vksGroup, Keys::id).toString();
}

bool VksSettings::setLastStartedVksTaskId(const QString &id)
{
    return setValue(vksGroup, Keys::id, id);
}

bool VksSettings::isControlPersonAccepted() const
{
    return value(vksGroup, Keys::controlPersonAccepted, false).toBool();
}

bool VksSettings::setControlPersonAccepted(bool accepted)
{
    return setValue(vksGroup, Keys::controlPersonAccepted, accepted);
}

bool VksSettings::clearLastStartedVksTask()
{
    // Both keys are removed through one opened group and stored by a single commit, so one result
    // answers for the pair.
    auto settings = openGroup(vksGroup);
    settings->remove(Keys::id);
    settings->remove(Keys::controlPersonAccepted);
    return settings.commit();
}

bool VksSettings::isShowingFirstTip() const
{
    return value(vksGroup, Keys::showingFirstTip, false).toBool();
}

bool VksSettings::setShowingFirstTip(bool showing)
{
    return setValue(vksGroup, Keys::showingFirstTip, showing);
}

bool VksSettings::isShowingSecondTip() const
{
    return value(vksGroup, Keys::showingSecondTip, false).toBool();
}

bool VksSettings::setShowingSecondTip(bool showing)
{
    return setValue(vksGroup, Keys::showingSecondTip, showing);
}
