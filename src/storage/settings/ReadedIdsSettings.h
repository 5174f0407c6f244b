#pragma once

#include "storage/settings/SettingsGroup.h"

#include <QList>

/** The ids of the items the user has read (the array "readedIds" of the user file). */
class ReadedIdsSettings : public SettingsGroup
{
public:
    using SettingsGroup::SettingsGroup;

    [[nodiscard]] bool addReadedId(int id);
    QList<int> readedIds() const;
};
