/*
 * A value record for one subject, compared over all five fields. The same id with a changed
 * position or searchName is therefore a different value.
 */
#pragma once

#include <QString>

/** The federal subject of the user's profile (table Subjects). */
struct Subject
{
    int id = 0;
    QString name;
    int position = 0;
    QString fullName;
    QString searchName;

    Subject() = default;
    /* Here position comes between name and fullName, and the last two texts can be swapped without
       a compile error. */
    Subject(int id, const QString &name, int position, const QString &fullName, const QString &searchName)
        : id(id), name(name), position(position), fullName(fullName), searchName(searchName)
    {
    }

    bool operator==(const Subject &other) const
    {
        return id == other.id && name == other.name && position == other.position
            && fullName == other.fullName && searchName == other.searchName;
    }
    bool operator!=(const Subject &other) const { return !(*this == other); }
};
