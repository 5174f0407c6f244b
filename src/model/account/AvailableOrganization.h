/*
 * A value record for one organisation, with equality over all its fields and not the id alone. A
 * default-built one has id 0 and no inn.
 */
#pragma once

#include <QString>

#include <boost/optional.hpp>

/** An organisation the user may act for (table AvailableOrganization). */
struct AvailableOrganization
{
    int id = 0;
    QString name;
    QString ogrn;
    /* Unset and set to an empty text are different states, and operator== tells them apart. */
    boost::optional<QString> inn;

    AvailableOrganization() = default;
    AvailableOrganization(int id, const QString &name, const QString &ogrn,
                          const boost::optional<QString> &inn)
        : id(id), name(name), ogrn(ogrn), inn(inn)
    {
    }

    bool operator==(const AvailableOrganization &other) const
    {
        return id == other.id && name == other.name && ogrn == other.ogrn && inn == other.inn;
    }
    bool operator!=(const AvailableOrganization &other) const { return !(*this == other); }
};
