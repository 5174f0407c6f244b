#pragma once

#include <QJsonObject>
#include <QString>

#include <boost/optional.hpp>

/** A controlled person or organisation of an activity; each text is absent only when its key is missing. */
struct ServerSubjectData
{
    boost::optional<QString> name;
    boost::optional<QString> inn;
    boost::optional<QString> ogrn;
    boost::optional<QString> typeId;

    ServerSubjectData() = default;
    ServerSubjectData(const boost::optional<QString> &name, const boost::optional<QString> &inn,
                      const boost::optional<QString> &ogrn, const boost::optional<QString> &typeId)
        : name(name), inn(inn), ogrn(ogrn), typeId(typeId)
    {
    }

    static ServerSubjectData fromJson(const QJsonObject &json);

    bool operator==(const ServerSubjectData &other) const
    {
        return name == other.name && inn == other.inn && ogrn == other.ogrn && typeId == other.typeId;
    }
    bool operator!=(const ServerSubjectData &other) const { return !(*this == other); }
};
