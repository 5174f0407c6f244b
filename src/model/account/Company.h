/*
 * A value record for one company. Equality covers every field, so two records with the same id
 * but, say, positions 1 and 2 are unequal.
 */
#pragma once

#include <QString>

/** The company of the user's profile (table Companies). */
struct Company
{
    int id = 0;
    QString name;
    int position = 0;
    QString searchName;
    int subjectId = 0;

    Company() = default;
    /* Three of the parameters are ints; swapping id, position and subjectId would still compile. */
    Company(int id, const QString &name, int position, const QString &searchName, int subjectId)
        : id(id), name(name), position(position), searchName(searchName), subjectId(subjectId)
    {
    }

    bool operator==(const Company &other) const
    {
        return id == other.id && name == other.name && position == other.position
            && searchName == other.searchName && subjectId == other.subjectId;
    }
    bool operator!=(const Company &other) const { return !(*this == other); }
};
