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

void VksSettings::setLastStartedVksTaskId(const QString &id)
{
    setValue(vksGroup, Keys::id, id);
}

bool VksSettings::isControlPersonAccepted() const
{
    return value(vksGroup, Keys::controlPersonAccepted, false).toBool();
}

void VksSettings::setControlPersonAccepted(bool accepted)
{
    setValue(vksGroup, Keys::controlPersonAccepted, accepted);
}

void VksSettings::clearLastStartedVksTask()
{
    auto settings = openGroup(vksGroup);
    settings->remove(Keys::id);
    settings->remove(Keys::controlPersonAccepted);
}

bool VksSettings::isShowingFirstTip() const
{
    return value(vksGroup, Keys::showingFirstTip, false).toBool();
}

void VksSettings::setShowingFirstTip(bool showing)
{
    setValue(vksGroup, Keys::showingFirstTip, showing);
}

bool VksSettings::isShowingSecondTip() const
{
    return value(vksGroup, Keys::showingSecondTip, false).toBool();
}

void VksSettings::setShowingSecondTip(bool showing)
{
    setValue(vksGroup, Keys::showingSecondTip, showing);
}
